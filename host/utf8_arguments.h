// The command line as UTF-8 on every system. Windows hands a narrow main()
// its arguments in the ANSI code page, which loses every character outside
// it (a Cyrillic folder under a Western locale); there they are taken from
// the UTF-16 command line instead.
#pragma once

#include <string>
#include <vector>

namespace demon {

class Utf8Arguments {
 public:
  // argc and argv as main() received them; used as they are outside Windows.
  Utf8Arguments(int argc, const char* const* argv);

  int count() const { return static_cast<int>(pointers_.size()) - 1; }
  // argv-style: count() arguments, then a null pointer.
  const char* const* values() const { return pointers_.data(); }

 private:
  std::vector<std::string> texts_;     // the arguments, UTF-8
  std::vector<const char*> pointers_;  // into texts_, null-terminated
};

}  // namespace demon
