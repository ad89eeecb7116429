// The numbers in the page's files as demon writes them into its own
// (host/output/number_format), rather than a copy of that code in the page.
#include <cstdint>
#include <string>

#include "host/output/number_format.h"

extern "C" {

// The shortest text that reads back as value, or as the single nearest it
// when single is not 0. Valid until the next call.
const char* kordun_shortest_text(double value, int32_t single) {
  static std::string text;
  text = single != 0 ? demon::ShortestText(static_cast<float>(value)) : demon::ShortestText(value);
  return text.c_str();
}

}  // extern "C"
