# Where demon's messages are and how they are marked; sourced by
# scripts/update-catalogs.sh and the catalog check (tests/catalogs).

# Writes the template of every message to $1: the host's sources with the
# module's bridge to the page's policies (C++), then the page's modules
# (JavaScript, marked as cmake/Catalogs.cmake's KORDUN_PAGE_XGETTEXT_OPTIONS say).
kordun_extract_messages() {
  { find host -name '*.cpp' -o -name '*.h'; echo web/policy_bridge.cpp; } | LC_ALL=C sort |
    xgettext --files-from=- --output="$1" --language=C++ --from-code=UTF-8 \
      --keyword= --keyword=Tr --keyword=TrC:1c,2 --keyword=TrN:1,2 --keyword=N_ \
      --add-comments=TRANSLATORS: --add-location=file --no-wrap \
      --package-name=demon \
      --copyright-holder= --foreign-user
  # xgettext leaves the charset for each catalog to name; the template says UTF-8.
  sed -i 's/charset=CHARSET/charset=UTF-8/' "$1"
  find web -maxdepth 1 -name '*.mjs' | LC_ALL=C sort |
    xgettext --files-from=- --output="$1" --join-existing --language=JavaScript --from-code=UTF-8 \
      --keyword= --keyword=N_ --keyword=NP_:1,2 --add-comments=TRANSLATORS: --add-location=file \
      --no-wrap --package-name=demon
  # The date of each extraction would differ on every branch that remakes
  # the template and turn every merge of the catalogs into a conflict.
  sed -i '/^"POT-Creation-Date: /d' "$1"
}
