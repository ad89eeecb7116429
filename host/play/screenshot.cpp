#include "host/play/screenshot.h"

#include <stb_image_write.h>

#include <vector>

#include "host/language/text.h"

namespace demon::play {
namespace {

void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                             static_cast<std::size_t>(size));
}

}  // namespace

bool SaveScreenshot(SDL_Renderer* renderer, AtomicFile& file, std::string& error) {
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
    error = Format(Tr("cannot tell the window's size: {reason}"), {{"reason", SDL_GetError()}});
    return false;
  }
  const int pitch = width * 3;
  std::vector<unsigned char> pixels(static_cast<std::size_t>(pitch) *
                                    static_cast<std::size_t>(height));
  // RGB24 is red, green, blue byte by byte, as stb_image_write takes them.
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, pixels.data(), pitch) != 0) {
    error = Format(Tr("cannot read the window's pixels: {reason}"), {{"reason", SDL_GetError()}});
    return false;
  }
  std::string png;
  if (stbi_write_png_to_func(Append, &png, width, height, 3, pixels.data(), pitch) == 0) {
    error = Tr("cannot encode the screenshot as PNG");
    return false;
  }
  return file.Commit(png, error);
}

}  // namespace demon::play
