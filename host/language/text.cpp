#include "host/language/text.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

#include "host/language/catalog_table.h"
#include "host/language/user_language.h"

namespace demon {
namespace {

// The catalog in use; null for English. Chosen from the user's language at
// the first text unless UseLanguage chose before.
struct Chosen {
  bool decided = false;
  const catalog::Language* language = nullptr;
};
Chosen chosen;

// "pt_BR.UTF-8@euro" and "pt-BR" both give the language "pt" and the
// region "br", in lower case.
struct Tag {
  std::string language;
  std::string region;
};

Tag ParseTag(std::string_view text) {
  Tag tag;
  std::string* part = &tag.language;
  for (const char c : text) {
    if (c == '.' || c == '@') break;
    if (c == '_' || c == '-') {
      if (part == &tag.region) break;
      part = &tag.region;
      continue;
    }
    part->push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return tag;
}

// The catalog for a tag: the language and region's own where there is one
// ("pt-BR"), else the language's ("pt").
const catalog::Language* CatalogFor(std::string_view text) {
  const Tag tag = ParseTag(text);
  const catalog::Language* match = nullptr;
  for (const catalog::Language& language : catalog::Languages()) {
    const Tag code = ParseTag(language.code);
    if (code.language != tag.language) continue;
    if (code.region == tag.region) return &language;
    if (code.region.empty()) match = &language;
  }
  return match;
}

const catalog::Language* Current() {
  if (!chosen.decided) {
    chosen.language = CatalogFor(UserLanguageTag());
    chosen.decided = true;
  }
  return chosen.language;
}

const catalog::Entry* Find(std::string_view key) {
  const catalog::Language* language = Current();
  if (language == nullptr) return nullptr;
  const auto entries = language->entries;
  const auto found =
      std::lower_bound(entries.begin(), entries.end(), key,
                       [](const catalog::Entry& e, std::string_view k) { return e.key < k; });
  if (found == entries.end() || found->key != key) return nullptr;
  return &*found;
}

// The form'th of the entry's '\0'-separated forms.
const char* Form(const catalog::Entry& entry, int form) {
  form = std::clamp(form, 0, entry.formCount - 1);
  const char* text = entry.forms.data();
  for (int i = 0; i < form; ++i) text += std::strlen(text) + 1;
  return text;
}

}  // namespace

bool UseLanguage(std::string_view tag) {
  chosen.language = CatalogFor(tag);
  chosen.decided = true;
  return chosen.language != nullptr || ParseTag(tag).language == "en";
}

std::string_view LanguageCode() {
  const catalog::Language* language = Current();
  return language == nullptr ? std::string_view("en") : language->code;
}

std::string LanguageList() {
  std::string list = "en";
  for (const catalog::Language& language : catalog::Languages())
    list += ", " + std::string(language.code);
  return list;
}

const char* Tr(const char* english) {
  const catalog::Entry* entry = Find(english);
  return entry == nullptr ? english : Form(*entry, 0);
}

const char* TrC(const char* context, const char* english) {
  std::string key = context;
  key += '\4';
  key += english;
  const catalog::Entry* entry = Find(key);
  return entry == nullptr ? english : Form(*entry, 0);
}

const char* TrN(const char* singular, const char* plural, unsigned long n) {
  const catalog::Entry* entry = Find(singular);
  if (entry == nullptr) return n == 1 ? singular : plural;
  return Form(*entry, Current()->plural(n));
}

std::string Format(std::string_view pattern, std::initializer_list<Field> fields) {
  std::string text;
  text.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
      text += '{';
      ++i;
      continue;
    }
    const std::size_t close = c == '{' ? pattern.find('}', i) : std::string_view::npos;
    if (close != std::string_view::npos) {
      const std::string_view name = pattern.substr(i + 1, close - i - 1);
      const auto field = std::find_if(fields.begin(), fields.end(),
                                      [&](const Field& f) { return f.name == name; });
      if (field != fields.end()) {
        text += field->value;
        i = close;
        continue;
      }
    }
    text += c;
  }
  return text;
}

std::string LocalNumber(std::string text) {
  // TRANSLATORS: the character between a number's whole part and its
  // fraction, as in 2586.42; a comma in most of Europe.
  const char* separator = TrC("decimal separator", ".");
  const std::size_t point = text.find('.');
  if (point != std::string::npos) text.replace(point, 1, separator);
  return text;
}

}  // namespace demon
