// The language demon speaks to its user: Russian where the locale asks for
// it, English otherwise. The library's own report is not affected.
#pragma once

namespace demon {

enum class Language { English, Russian };

// Russian when LC_ALL, else LC_MESSAGES, else LANG starts with "ru" (the
// first of them that is set and not empty decides); English otherwise.
Language UserLanguage();

}  // namespace demon
