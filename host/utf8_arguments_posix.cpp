#include "host/utf8_arguments.h"

namespace demon {

// Paths are bytes here, passed on as the user typed them.
Utf8Arguments::Utf8Arguments(int argc, const char* const* argv) : texts_(argv, argv + argc) {
  for (const std::string& text : texts_) pointers_.push_back(text.c_str());
  pointers_.push_back(nullptr);
}

}  // namespace demon
