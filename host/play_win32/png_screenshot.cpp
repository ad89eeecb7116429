#include "host/play_win32/png_screenshot.h"

#include "host/language/text.h"

#include <wincodec.h>

#include <vector>

namespace demon::win32 {
namespace {

// Releases a COM interface when it goes out of scope.
template <typename Interface>
class Held {
 public:
  Held() = default;
  ~Held() {
    if (pointer_ != nullptr) pointer_->Release();
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  Interface** Out() { return &pointer_; }
  Interface* operator->() const { return pointer_; }
  Interface* Get() const { return pointer_; }

 private:
  Interface* pointer_ = nullptr;
};

// COM for this thread while the picture is encoded.
class ComUse {
 public:
  ComUse() : started_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComUse() {
    if (started_) CoUninitialize();
  }
  ComUse(const ComUse&) = delete;
  ComUse& operator=(const ComUse&) = delete;

 private:
  bool started_;
};

bool Failed(HRESULT result, const char* step, std::string& error) {
  if (SUCCEEDED(result)) return false;
  char code[16];
  std::snprintf(code, sizeof code, "%08lx", static_cast<unsigned long>(result));
  error =
      Format(Tr("cannot make the PNG ({step}: error 0x{code})"), {{"step", step}, {"code", code}});
  return true;
}

}  // namespace

bool SavePng(HDC dc, int width, int height, AtomicFile& file, std::string& error) {
  // The pixels, top row first, three bytes each in blue-green-red order,
  // rows padded to four bytes as DIBs are.
  const int stride = (width * 3 + 3) & ~3;
  std::vector<BYTE> pixels(static_cast<std::size_t>(stride) * height);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  const auto bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
  if (GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS) !=
      height) {
    error = Tr("cannot read the window's picture");
    return false;
  }

  const ComUse com;
  Held<IWICImagingFactory> factory;
  Held<IStream> stream;
  Held<IWICBitmapEncoder> encoder;
  Held<IWICBitmapFrameEncode> frame;
  Held<IPropertyBag2> properties;
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  if (Failed(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Out())),
             "imaging component", error) ||
      Failed(CreateStreamOnHGlobal(nullptr, TRUE, stream.Out()), "memory stream", error) ||
      Failed(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Out()), "encoder",
             error) ||
      Failed(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache), "encoder", error) ||
      Failed(encoder->CreateNewFrame(frame.Out(), properties.Out()), "frame", error) ||
      Failed(frame->Initialize(properties.Get()), "frame", error) ||
      Failed(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height)), "size", error) ||
      Failed(frame->SetPixelFormat(&format), "pixel format", error))
    return false;
  if (format != GUID_WICPixelFormat24bppBGR) {
    error = Tr("cannot make the PNG (the encoder takes no 24-bit pixels)");
    return false;
  }
  if (Failed(frame->WritePixels(static_cast<UINT>(height), static_cast<UINT>(stride),
                                static_cast<UINT>(pixels.size()), pixels.data()),
             "pixels", error) ||
      Failed(frame->Commit(), "frame", error) || Failed(encoder->Commit(), "encoder", error))
    return false;

  HGLOBAL memory = nullptr;
  STATSTG facts{};
  if (Failed(GetHGlobalFromStream(stream.Get(), &memory), "memory stream", error) ||
      Failed(stream->Stat(&facts, STATFLAG_NONAME), "memory stream", error))
    return false;
  const auto* bytes = static_cast<const char*>(GlobalLock(memory));
  if (bytes == nullptr) {
    error = Tr("cannot make the PNG (memory)");
    return false;
  }
  const std::string png(bytes, static_cast<std::size_t>(facts.cbSize.QuadPart));
  GlobalUnlock(memory);
  return file.Commit(png, error);
}

}  // namespace demon::win32
