// Sets the user's decimal separator in the regional settings for a test,
// and puts the old one back however the test ends.
#pragma once

#include <windows.h>

namespace kordun_test {

class UserSeparator {
 public:
  explicit UserSeparator(const wchar_t* separator) {
    savedOk_ = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved_, 4) > 0;
    set_ = SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator) != 0;
  }
  ~UserSeparator() {
    if (savedOk_) SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved_);
  }
  UserSeparator(const UserSeparator&) = delete;
  UserSeparator& operator=(const UserSeparator&) = delete;
  bool Set() const { return set_; }

 private:
  wchar_t saved_[4] = {};
  bool savedOk_ = false;
  bool set_ = false;
};

}  // namespace kordun_test
