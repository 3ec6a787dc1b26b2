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
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/screenshot.h"
#include "platform/surface.h"

namespace platform::host {

namespace {

// The handheld's screen at 96 DPI: a new window is its size at the logical
// DPI's scale, and never smaller than its square at that scale, which keeps
// the menu bar whole.
constexpr int HANDHELD_WIDTH = 240, HANDHELD_HEIGHT = 320, MINIMUM_SIDE = 240;

// The desktop's own scale: GDK_SCALE, else its Xft.dpi, else what SDL
// reports for the display; 1 when none says.
int DesktopScale() {
  if (const char* gdk = std::getenv("GDK_SCALE"); gdk && *gdk) {
    int scale = std::atoi(gdk);
    if (scale >= 1 && scale <= 16) return scale;
  }
  if (int xft = XftScale()) return std::min(xft, 16);
  float dpi = 0;
  if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0) {
    return std::clamp(static_cast<int>(dpi / 96 + 0.5f), 1, 16);
  }
  return 1;
}

// The logical DPI's scale: LUNETTA_SCALE, else twice the desktop's, which
// opens a high-resolution handheld's 480 x 640 window on a 96-DPI desktop -
// as large as the window that showed the 240 x 320 screen doubled before, but
// drawn at its own pixels - and is made smaller until that window fits the
// desktop's usable area.
int ChooseScale(const SDL_Rect* usable) {
  if (int requested = RequestedScale()) return requested;
  int scale = std::min(2 * DesktopScale(), 16);
  while (usable && scale > 1 && (HANDHELD_WIDTH * scale > usable->w || HANDHELD_HEIGHT * scale > usable->h)) --scale;
  return scale;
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
  SDL_Rect usable{};
  const bool haveUsable = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
  const int scale = ChooseScale(haveUsable ? &usable : nullptr);
  SetLogicalDpi(96 * scale);
  int width = Screen().width, height = Screen().height;
  if (!ScreenSizeFixed()) {
    width = HANDHELD_WIDTH * scale;
    height = HANDHELD_HEIGHT * scale;
    if (haveUsable) {
      width = std::min(width, usable.w);
      height = std::min(height, usable.h);
    }
    ResizeScreen(width, height);
  }
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE);
  if (!window) {
    error = SDL_GetError();
    QuitVideo();
    return nullptr;
  }
  const int minimum = std::min({MINIMUM_SIDE * scale, width, height});
  SDL_SetWindowMinimumSize(window, minimum, minimum);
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
  int width = screen.width, height = screen.height;
  // The window is the screen, unless LUNETTA_SCREEN fixed it; the window
  // manager gives the screen the new size before it takes the next message.
  if (!ScreenSizeFixed()) {
    width = surface->w;
    height = surface->h;
    if (width != screen.width || height != screen.height) input::ScreenSize(width, height);
  }
  viewport_ = Viewport::Fit(surface->w, surface->h, width, height);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  pending_ = {0, 0, width, height};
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
  // The part of the dirty rectangle that is on the screen and in the window
  // (a screen not yet resized to a smaller window reaches past it).
  const int left = std::max<int>(dirty.left, 0);
  const int top = std::max<int>(dirty.top, 0);
  const int right = std::min<int>({dirty.right, screen.width, surface->w - viewport_.left});
  const int bottom = std::min<int>({dirty.bottom, screen.height, surface->h - viewport_.top});
  if (left >= right || top >= bottom) return;

  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  // The usual window format takes our pixels as they are; any other gets each
  // one mapped.
  const bool sameFormat = (surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                           surface->format->format == SDL_PIXELFORMAT_ARGB8888) &&
                          surface->format->BytesPerPixel == 4;
  const int bpp = surface->format->BytesPerPixel;
  for (int y = top; y < bottom; ++y) {
    const std::uint32_t* from = screen.Row(y) + left;
    auto* row = reinterpret_cast<std::uint8_t*>(surface->pixels) +
                static_cast<size_t>(viewport_.top + y) * static_cast<size_t>(surface->pitch);
    if (sameFormat) {
      auto* to = reinterpret_cast<std::uint32_t*>(row) + viewport_.left + left;
      for (int x = 0; x < right - left; ++x) to[x] = from[x] | 0xFF000000u;
    } else {
      auto* bytes = row + static_cast<size_t>(viewport_.left + left) * static_cast<size_t>(bpp);
      for (int x = 0; x < right - left; ++x, bytes += bpp) {
        std::uint32_t p = from[x];
        std::uint32_t mapped = SDL_MapRGB(surface->format, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        std::memcpy(bytes, &mapped, static_cast<size_t>(bpp));
      }
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_Rect area{viewport_.left + left, viewport_.top + top, right - left, bottom - top};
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
