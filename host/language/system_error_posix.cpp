#include <locale.h>
#include <string.h>

#include "host/language/system_error.h"
#include "host/language/text.h"
#include "host/language/user_language.h"

namespace demon {

std::string SystemErrorText(int error) {
  if (const char* common = CommonErrorText(error)) return common;
  // The C library's messages come in the locale's language; the user's
  // locale is used where it speaks the chosen language (the process's own
  // locale is never changed), and "C", which is English, otherwise.
  const std::string user = UserLanguageTag();
  const bool same = user.size() >= 2 && LanguageCode().substr(0, 2) == user.substr(0, 2);
  locale_t locale = newlocale(LC_MESSAGES_MASK, same ? "" : "C", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return strerror(error);
  std::string text = strerror_l(error, locale);
  freelocale(locale);
  return text;
}

}  // namespace demon
