#!/bin/sh
# Remakes po/demon.pot from the texts in the code and merges it into every
# po/LANG.po, so translators see what is new (untranslated) or changed
# (fuzzy). Run it after adding or changing a message; docs/translating.md.
set -eu
cd "$(dirname "$0")/.."
. scripts/catalog-sources.sh
kordun_extract_messages po/demon.pot
for language in $(grep -v '^#' po/LINGUAS); do
  msgmerge --quiet --update --backup=none --no-wrap --add-location=file po/"$language".po po/demon.pot
done
# msgmerge writes the template's header fields into each catalog; the date
# left out of the template, none comes back (see kordun_extract_messages).
for language in $(grep -v '^#' po/LINGUAS); do
  sed -i '/^"POT-Creation-Date: /d' po/"$language".po
done
