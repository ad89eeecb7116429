#!/bin/sh
# The catalog check: every message in the code is in po/demon.pot and
# translated in every po/LANG.po (none missing, none fuzzy, the same fields
# and printf conversions), and no text reaches the user past the catalogs.
# Usage: check_catalogs.sh SOURCE_DIR WORK_DIR
set -eu
source_dir=$1
work=$2
mkdir -p "$work"
cd "$source_dir"
. scripts/catalog-sources.sh
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

kordun_extract_messages "$work/fresh.pot"
# msgcmp REF DEF: every message of DEF must be in REF (translated, unless
# --use-untranslated).
msgcmp --use-untranslated po/demon.pot "$work/fresh.pot" ||
  fail "po/demon.pot lacks messages of the code: run scripts/update-catalogs.sh"
msgcmp --use-untranslated "$work/fresh.pot" po/demon.pot ||
  fail "po/demon.pot holds messages the code no longer has: run scripts/update-catalogs.sh"
# printf would write a fraction with '.' in every language: a figure in a
# message is a field, filled in with the language's separator (LocalNumber).
if grep -E '^msgid(_plural)? ".*%[-+#0]*[0-9]*(\.[0-9]+)?[fFgGeEaA]' "$work/fresh.pot"; then
  fail "messages above print a fraction with printf: make the figure a {field} (docs/translating.md)"
fi

for language in $(grep -v '^#' po/LINGUAS); do
  po=po/$language.po
  [ -f "$po" ] || { fail "po/LINGUAS names $language, but $po is missing"; continue; }
  grep -q "^\"Language: $language\\\\n\"" "$po" || fail "$po: its Language header is not $language"
  grep -q '^"Plural-Forms: nplurals=' "$po" || fail "$po: no Plural-Forms header"
  msgfmt --check -o "$work/$language.mo" "$po" || { fail "$po does not compile"; continue; }
  # Every message of the code translated; fuzzy entries count as missing.
  msgcmp "$po" "$work/fresh.pot" || fail "$po misses translations (see above)"
  python3 tests/catalogs/same_fields.py "$language" "$work/$language.mo" || fail "$po: fields differ"
done

python3 tests/catalogs/no_bypass.py host web/policy_bridge.cpp web/*.mjs || fail "texts bypass the catalogs"

[ "$failed" = 0 ] && echo "every catalog is complete, and every text goes through them"
exit "$failed"
