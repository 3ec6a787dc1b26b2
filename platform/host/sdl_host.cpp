#include "platform/host/sdl_host.h"

#include <SDL.h>
#include <png.h>
#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/unicode.h"
#include "platform/host/sdl_x11.h"
#include "platform/input.h"
#include "platform/screenshot.h"
#include "platform/surface.h"

namespace platform::host {

namespace {

// The largest scale, up to the requested one, at which the window fits the
// display it opens on.
int ScaleForDisplay(int requested, int screenWidth, int screenHeight) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return requested;
  int fits = std::min(usable.w / screenWidth, usable.h / screenHeight);
  return std::clamp(fits, 1, requested);
}

// The host is the program's only user of SDL: once the window is gone SDL is
// shut down whole, which also lets go of its desktop-bus connection.
void QuitVideo() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

}  // namespace

std::unique_ptr<SdlHost> SdlHost::Open(const std::string& title, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    QuitVideo();
    return nullptr;
  }
  // When the desktop cannot be reached SDL falls back to drawing off screen,
  // where nobody would see the window or could touch it; only an explicit
  // SDL_VIDEODRIVER may ask for that.
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(requested && *requested)) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    error = std::string("no X11 or Wayland display can be reached (DISPLAY=") + (display ? display : "") +
            ", WAYLAND_DISPLAY=" + (wayland ? wayland : "") + ")";
    QuitVideo();
    return nullptr;
  }
  // On X11 the window's own shared-memory image takes the pixels as they
  // are; SDL would otherwise load a whole GL stack just to copy them.
  if (driver == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const Surface& screen = Screen();
  int scale = ScaleForDisplay(RequestedScale(), screen.width, screen.height);
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        screen.width * scale, screen.height * scale, SDL_WINDOW_RESIZABLE);
  if (!window) {
    error = SDL_GetError();
    QuitVideo();
    return nullptr;
  }
  if (driver == "x11") CatchDisplayLoss();
  std::unique_ptr<SdlHost> host(new SdlHost(window));
  host->Relayout();
  return host;
}

SdlHost::SdlHost(SDL_Window* window) : window_(window), x11Fd_(X11ConnectionFd(window)) {}

SdlHost::~SdlHost() {
  SDL_DestroyWindow(window_);
  QuitVideo();
}

void SdlHost::Relayout() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  const Surface& screen = Screen();
  viewport_ = Viewport::Fit(surface->w, surface->h, screen.width, screen.height);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  pending_ = {0, 0, screen.width, screen.height};
}

void SdlHost::SetTextInput(bool on) {
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

void SdlHost::BringToFront() {
  SDL_RestoreWindow(window_);
  SDL_RaiseWindow(window_);
}

bool SdlHost::SetIcon(const void* png, size_t size) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png || !png_image_begin_read_from_memory(&image, png, size)) return false;
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return false;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), int(image.width), int(image.height), 32,
                                                         int(PNG_IMAGE_ROW_STRIDE(image)), SDL_PIXELFORMAT_RGBA32);
  if (!icon) return false;
  SDL_SetWindowIcon(window_, icon);  // copied by SDL: the pixels may go
  SDL_FreeSurface(icon);
  return true;
}

void SdlHost::Present(const RECT& dirty) {
  if (dirty.left >= dirty.right || dirty.top >= dirty.bottom) return;
  if (pending_.left >= pending_.right || pending_.top >= pending_.bottom) {
    pending_ = dirty;
  } else {
    pending_ = {std::min(pending_.left, dirty.left), std::min(pending_.top, dirty.top),
                std::max(pending_.right, dirty.right), std::max(pending_.bottom, dirty.bottom)};
  }
}

void SdlHost::Flush() {
  const RECT dirty = pending_;
  pending_ = {};
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  const Surface& screen = Screen();
  const int s = viewport_.scale;
  // The part of the dirty rectangle that is on the screen and in the window.
  const int left = std::max<int>(dirty.left, 0);
  const int top = std::max<int>(dirty.top, 0);
  const int right = std::min<int>({dirty.right, screen.width, (surface->w - viewport_.left) / s});
  const int bottom = std::min<int>({dirty.bottom, screen.height, (surface->h - viewport_.top) / s});
  if (left >= right || top >= bottom) return;

  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  // The usual window format takes our pixels as they are; any other gets each
  // one mapped.
  const bool sameFormat = surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                          surface->format->format == SDL_PIXELFORMAT_ARGB8888;
  for (int y = top; y < bottom; ++y) {
    const std::uint32_t* from = screen.Row(y) + left;
    for (int dy = 0; dy < s; ++dy) {
      auto* row = reinterpret_cast<std::uint8_t*>(surface->pixels) +
                  static_cast<size_t>(viewport_.top + y * s + dy) * static_cast<size_t>(surface->pitch);
      auto* to = reinterpret_cast<std::uint32_t*>(row) + viewport_.left + left * s;
      if (sameFormat && surface->format->BytesPerPixel == 4) {
        for (int x = 0; x < right - left; ++x)
          for (int dx = 0; dx < s; ++dx) *to++ = from[x] | 0xFF000000u;
      } else {
        const int bpp = surface->format->BytesPerPixel;
        auto* bytes = row + static_cast<size_t>(viewport_.left + left * s) * static_cast<size_t>(bpp);
        for (int x = 0; x < right - left; ++x) {
          std::uint32_t p = from[x];
          std::uint32_t mapped = SDL_MapRGB(surface->format, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
          for (int dx = 0; dx < s; ++dx, bytes += bpp) std::memcpy(bytes, &mapped, static_cast<size_t>(bpp));
        }
      }
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_Rect area{viewport_.left + left * s, viewport_.top + top * s, (right - left) * s, (bottom - top) * s};
  SDL_UpdateWindowSurfaceRects(window_, &area, 1);
  presented_ = true;
}

void SdlHost::WaitForInput(int timeout_ms) {
  // The program waits only when everything it had to paint is painted: the
  // moment to show it, and to take the screenshot LUNETTA_SCREENSHOT asks for.
  Flush();
  if (presented_) TakeRequestedScreenshot();
  SDL_Event event;
  bool got = SDL_PollEvent(&event);  // also takes in what the connection holds
  if (!got && timeout_ms != 0) {
    if (x11Fd_ >= 0) {
      pollfd ready{x11Fd_, POLLIN, 0};
      ::poll(&ready, 1, timeout_ms);
      got = SDL_PollEvent(&event);
    } else {
      got = timeout_ms < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout_ms);
    }
  }
  for (; got; got = SDL_PollEvent(&event)) Handle(&event);
}

void SdlHost::Handle(const void* sdlEvent) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  switch (e.type) {
    case SDL_QUIT:
      input::Quit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        Relayout();
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
        const Surface& screen = Screen();
        Present({0, 0, screen.width, screen.height});
        Flush();
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) {
        POINT p = viewport_.ToScreen(e.button.x, e.button.y);
        const Surface& screen = Screen();
        // The border around the scaled screen is not part of the device.
        if (p.x < 0 || p.y < 0 || p.x >= screen.width || p.y >= screen.height) break;
        stylusDown_ = true;
        input::StylusDown(p.x, p.y);
      }
      break;
    case SDL_MOUSEMOTION:
      // A stylus is only seen while it touches the screen.
      if (stylusDown_) {
        POINT p = viewport_.ToScreen(e.motion.x, e.motion.y);
        input::StylusMove(p.x, p.y);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && stylusDown_) {
        stylusDown_ = false;
        POINT p = viewport_.ToScreen(e.button.x, e.button.y);
        input::StylusUp(p.x, p.y);
      }
      break;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_PRINTSCREEN) {
        SaveScreenshotOnRequest();
      } else if (UINT vk = VirtualKeyFromSdl(e.key.keysym.sym)) {
        // Backspace, Tab, Enter and Escape become characters in TranslateMessage.
        input::KeyDown(vk);
      }
      break;
    case SDL_KEYUP:
      if (UINT vk = VirtualKeyFromSdl(e.key.keysym.sym)) input::KeyUp(vk);
      break;
    case SDL_TEXTINPUT:
      for (char16_t c : ToUtf16(e.text.text)) input::Char(c);
      break;
    default:
      break;
  }
}

}  // namespace platform::host
