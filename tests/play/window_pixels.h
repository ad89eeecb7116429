// A window's pixels as the X server holds them, read without sending it
// any event: what a person sees while touching nothing.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <string>
#include <vector>

namespace demon_test {

// Every pixel of the window with the X id (as xdotool prints it), row by
// row as 0xRRGGBB; empty when it cannot be read.
inline std::vector<uint32_t> WindowPixels(const std::string& id) {
  std::vector<uint32_t> pixels;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return pixels;
  const Window window = std::stoul(id, nullptr, 0);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) != 0) {
    XImage* image =
        XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image != nullptr) {
      for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
          pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
      XDestroyImage(image);
    }
  }
  XCloseDisplay(display);
  return pixels;
}

}  // namespace demon_test
