// The message catalogs as the build compiles them from po/*.po into a table
// (cmake/catalog_table.py): one sorted list of translations per language.
#pragma once

#include <span>
#include <string_view>

namespace demon::catalog {

// One translated message. key is the English msgid, or "context\4msgid";
// forms holds the translation's plural forms, each ended by '\0'.
struct Entry {
  std::string_view key;
  std::string_view forms;
  int formCount;
};

struct Language {
  std::string_view code;           // BCP 47, as the PO file is named: "ru", "de"
  int pluralCount;                 // nplurals of the Plural-Forms header
  int (*plural)(unsigned long n);  // the form for n, from the same header
  std::span<const Entry> entries;  // sorted by key
};

// Every language with a catalog; English, the source language, has none.
std::span<const Language> Languages();

}  // namespace demon::catalog
