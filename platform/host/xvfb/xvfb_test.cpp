// SPDX-License-Identifier: GPL-3.0-or-later
// The one test of a real window: host_demo runs on an Xvfb server of its own,
// and what the X server shows is read back pixel by pixel, clicked and typed
// into. Every wait is bounded, and the server is always stopped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros (None, Bool, Status...) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The programs run at 192 DPI: the window is the handheld's screen at twice
// its size, drawn pixel for pixel.
constexpr int SCALE = 2;
constexpr int SCREEN_W = 240 * SCALE;
constexpr int SCREEN_H = 320 * SCALE;
constexpr const char* TITLE = "Lunetta Xvfb check";

std::optional<std::string> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    std::string candidate = dir + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A child process that is killed, if still running, when this goes away.
class Child {
 public:
  // `setup` runs in the child before exec (environment, descriptors).
  Child(const std::vector<std::string>& argv, const fs::path& log, const std::function<void()>& setup) {
    pid_ = ::fork();
    if (pid_ != 0) return;
    int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      ::dup2(out, 1);
      ::dup2(out, 2);
    }
    setup();
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  // Asked to end first, so that a server removes its lock and socket files.
  ~Child() {
    if (pid_ <= 0 || status_) return;
    ::kill(pid_, SIGTERM);
    if (!WaitExit(2s)) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Started() const { return pid_ > 0; }
  // The exit status once it has ended within `limit`.
  std::optional<int> WaitExit(std::chrono::milliseconds limit) {
    for (auto end = Clock::now() + limit; !status_ && Clock::now() < end; std::this_thread::sleep_for(20ms)) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    }
    return status_;
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// 0x00RRGGBB pixels of a window as the X server shows it.
struct Capture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  // The screen pixel there, nothing outside the window.
  std::optional<std::uint32_t> Screen(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
    return At(x, y);
  }
};

int ShiftOf(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

Capture Grab(Display* display, Window window, int width, int height) {
  Capture c;
  XImage* image = XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
  if (!image) return c;
  c.width = width;
  c.height = height;
  c.pixels.resize(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned long p = XGetPixel(image, x, y);
      auto channel = [&](unsigned long mask) { return std::uint32_t((p & mask) >> ShiftOf(mask)) & 0xFF; };
      c.pixels[size_t(y) * size_t(width) + size_t(x)] =
          channel(image->red_mask) << 16 | channel(image->green_mask) << 8 | channel(image->blue_mask);
    }
  }
  XDestroyImage(image);
  return c;
}

std::optional<Window> FindWindow(Display* display, const char* title) {
  Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return std::nullopt;
  std::optional<Window> found;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    XWindowAttributes attributes;
    if (XFetchName(display, children[i], &name) && name && std::string(name) == title &&
        XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
      found = children[i];
    if (name) XFree(name);
  }
  if (children) XFree(children);
  return found;
}

// Reads an RGB PNG into 0x00RRGGBB pixels.
std::optional<Capture> ReadPng(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return std::nullopt;
  Capture c;
  c.width = int(image.width);
  c.height = int(image.height);
  for (size_t i = 0; i + 2 < bytes.size(); i += 3)
    c.pixels.push_back(std::uint32_t(bytes[i]) << 16 | std::uint32_t(bytes[i + 1]) << 8 | bytes[i + 2]);
  return c;
}

class XvfbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lunetta-xvfb-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "root");
  }
  void TearDown() override {
    if (display_) XCloseDisplay(display_);
    demo_.reset();
    xvfb_.reset();  // killed, whatever happened
    if (HasFailure()) {
      std::printf("--- Xvfb said:\n%s\n--- host_demo said:\n%s\n", ReadFile(dir_ / "xvfb.log").c_str(),
                  ReadFile(dir_ / "demo.log").c_str());
    }
    fs::remove_all(dir_);
  }

  // Starts a server on a display number it chooses itself, so that parallel
  // runs never collide. Nothing when it did not come up.
  std::optional<std::string> StartXvfb(const std::string& program) {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    xvfb_ = std::make_unique<Child>(
        std::vector<std::string>{program, "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x800x24",
                                 "-nolisten", "tcp"},
        dir_ / "xvfb.log", [&] { ::close(fds[0]); });
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    for (auto end = Clock::now() + 20s; Clock::now() < end;) {
      if (::poll(&p, 1, 100) <= 0) continue;
      char c;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    if (number.empty()) return std::nullopt;
    return ":" + number;
  }

  // host_demo with a clean environment that `setup` adds to.
  std::unique_ptr<Child> StartDemo(const std::function<void()>& setup, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args{HOST_DEMO, "--title", TITLE};
    args.insert(args.end(), more.begin(), more.end());
    return std::make_unique<Child>(args, dir_ / "demo.log", [&] {
      for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "LUNETTA_HEADLESS", "LUNETTA_SCREEN",
                               "LUNETTA_SCALE", "LUNETTA_SCREENSHOT"})
        ::unsetenv(name);
      ::setenv("LUNETTA_ROOT", (dir_ / "root").c_str(), 1);
      // No desktop bus: the test stays out of the user's session, and SDL
      // cannot start one of its own (which it would never shut down).
      const std::string noBus = "unix:path=" + (dir_ / "no-bus").string();
      ::setenv("DBUS_SESSION_BUS_ADDRESS", noBus.c_str(), 1);
      ::setenv("DBUS_SYSTEM_BUS_ADDRESS", noBus.c_str(), 1);
      setup();
    });
  }

  // Grabs the window until `ready` holds for what it shows, for at most `limit`.
  Capture WaitFor(const std::function<bool(const Capture&)>& ready, std::chrono::milliseconds limit = 30s) {
    Capture c;
    for (auto end = Clock::now() + limit; Clock::now() < end; std::this_thread::sleep_for(50ms)) {
      XWindowAttributes attributes;
      if (!XGetWindowAttributes(display_, window_, &attributes)) continue;
      c = Grab(display_, window_, attributes.width, attributes.height);
      if (!c.pixels.empty() && ready(c)) break;
    }
    return c;
  }

  // Moves the pointer there for real, then presses and releases the left button.
  void Tap(int x, int y) {
    const int wx = x, wy = y;
    XWarpPointer(display_, None, window_, 0, 0, 0, 0, wx, wy);
    for (int type : {ButtonPress, ButtonRelease}) {
      XEvent e{};
      e.xbutton.type = type;
      e.xbutton.display = display_;
      e.xbutton.window = window_;
      e.xbutton.root = DefaultRootWindow(display_);
      e.xbutton.time = CurrentTime;
      e.xbutton.x = wx;
      e.xbutton.y = wy;
      e.xbutton.button = Button1;
      e.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
      e.xbutton.same_screen = True;
      XSendEvent(display_, window_, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
    }
    XFlush(display_);
  }

  void Type(KeySym key) {
    for (int type : {KeyPress, KeyRelease}) {
      XEvent e{};
      e.xkey.type = type;
      e.xkey.display = display_;
      e.xkey.window = window_;
      e.xkey.root = DefaultRootWindow(display_);
      e.xkey.time = CurrentTime;
      e.xkey.keycode = XKeysymToKeycode(display_, key);
      e.xkey.same_screen = True;
      XSendEvent(display_, window_, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
    }
    XFlush(display_);
  }

  fs::path dir_;
  std::unique_ptr<Child> xvfb_, demo_;
  Display* display_ = nullptr;
  Window window_ = 0;
};

constexpr std::uint32_t WHITE = 0xFFFFFF, RED = 0xFF0000, BLUE = 0x0000FF, GREEN = 0x00A000;

TEST_F(XvfbTest, WithoutADisplayTheProgramSaysSoAndEnds) {
  struct Case {
    const char* display;
    const char* said;
  } const cases[] = {
      {nullptr, "no display: set DISPLAY or WAYLAND_DISPLAY, or run under xvfb-run\n"},
      {":12345", "cannot open a window on the display"},  // no server there
  };
  for (const auto& c : cases) {
    demo_ = StartDemo([&] {
      if (c.display) ::setenv("DISPLAY", c.display, 1);
    });
    auto status = demo_->WaitExit(20s);
    ASSERT_TRUE(status) << "host_demo did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "status " << *status;
    EXPECT_NE(ReadFile(dir_ / "demo.log").find(c.said), std::string::npos) << ReadFile(dir_ / "demo.log");
  }
}

TEST_F(XvfbTest, RealWindowShowsTheScreenAndTakesStylusAndKeys) {
  auto xvfb = FindProgram("Xvfb");
  if (!xvfb) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
  auto name = StartXvfb(*xvfb);
  ASSERT_TRUE(name) << "Xvfb did not start";
  display_ = XOpenDisplay(name->c_str());
  ASSERT_NE(display_, nullptr) << "cannot connect to Xvfb on " << *name;

  const fs::path shot = dir_ / "shot.png";
  demo_ = StartDemo([&] {
    ::setenv("DISPLAY", name->c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("LUNETTA_SCALE", std::to_string(SCALE).c_str(), 1);
    ::setenv("LUNETTA_SCREENSHOT", shot.c_str(), 1);
  });
  ASSERT_TRUE(demo_->Started());

  for (auto end = Clock::now() + 30s; !window_ && Clock::now() < end; std::this_thread::sleep_for(50ms)) {
    if (auto w = FindWindow(display_, TITLE)) window_ = *w;
    ASSERT_FALSE(demo_->WaitExit(0ms)) << "host_demo ended early";
  }
  ASSERT_NE(window_, 0u) << "no window titled " << TITLE;
  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(display_, window_, &attributes));
  EXPECT_EQ(attributes.width, SCREEN_W);
  EXPECT_EQ(attributes.height, SCREEN_H);

  // The drawing, pixel for pixel; FillRect stops short of right and bottom.
  struct Probe {
    int x, y;
    std::uint32_t colour;
  } const probes[] = {{5, 5, WHITE},    {10, 10, RED},    {109, 59, RED},    {110, 59, WHITE}, {109, 60, WHITE},
                      {20, 80, BLUE},   {219, 119, BLUE}, {220, 120, WHITE}, {239, 319, WHITE}};
  auto drawn = [&](const Capture& c) {
    for (const auto& p : probes)
      if (c.Screen(p.x, p.y) != p.colour) return false;
    return true;
  };
  Capture first = WaitFor(drawn);
  for (const auto& p : probes)
    EXPECT_EQ(first.Screen(p.x, p.y), std::optional<std::uint32_t>(p.colour)) << p.x << "," << p.y;

  // The screenshot the program took once it was idle is what the X server shows.
  for (auto end = Clock::now() + 30s; !fs::exists(shot) && Clock::now() < end;) std::this_thread::sleep_for(50ms);
  auto png = ReadPng(shot);
  ASSERT_TRUE(png) << "no screenshot at " << shot;
  ASSERT_EQ(png->width, SCREEN_W);
  ASSERT_EQ(png->height, SCREEN_H);
  int differing = 0;
  for (int y = 0; y < SCREEN_H; ++y)
    for (int x = 0; x < SCREEN_W; ++x) differing += first.Screen(x, y) != png->At(x, y);
  EXPECT_EQ(differing, 0) << "screen pixels that differ between the window and the screenshot";

  // A tap becomes a stylus press at that screen pixel.
  Tap(150, 250);
  Capture tapped = WaitFor([](const Capture& c) { return c.Screen(150, 250) == GREEN; });
  EXPECT_EQ(tapped.Screen(150, 250), std::optional<std::uint32_t>(GREEN));
  EXPECT_EQ(tapped.Screen(147, 247), std::optional<std::uint32_t>(GREEN));
  EXPECT_EQ(tapped.Screen(153, 253), std::optional<std::uint32_t>(WHITE));

  // Typed letters reach the focused window as characters and are drawn.
  XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
  Type(XK_h);
  Type(XK_i);
  auto hasText = [](const Capture& c) {
    for (int y = 140; y < 170; ++y)
      for (int x = 10; x < 230; ++x)
        if (c.Screen(x, y) != WHITE) return true;
    return false;
  };
  EXPECT_TRUE(hasText(WaitFor(hasText))) << "no text drawn after typing";

  // Escape destroys the window and the program ends cleanly.
  Type(XK_Escape);
  auto status = demo_->WaitExit(30s);
  ASSERT_TRUE(status) << "host_demo did not end after Escape";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
}

TEST_F(XvfbTest, ADialogTakesTypingATickAndItsOkInTheNavigationBar) {
  auto xvfb = FindProgram("Xvfb");
  if (!xvfb) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
  auto name = StartXvfb(*xvfb);
  ASSERT_TRUE(name) << "Xvfb did not start";
  display_ = XOpenDisplay(name->c_str());
  ASSERT_NE(display_, nullptr) << "cannot connect to Xvfb on " << *name;
  demo_ = StartDemo(
      [&] {
        ::setenv("DISPLAY", name->c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("LUNETTA_SCALE", std::to_string(SCALE).c_str(), 1);
      },
      {"--notes"});
  ASSERT_TRUE(demo_->Started());
  for (auto end = Clock::now() + 30s; !window_ && Clock::now() < end; std::this_thread::sleep_for(50ms)) {
    if (auto w = FindWindow(display_, TITLE)) window_ = *w;
    ASSERT_FALSE(demo_->WaitExit(0ms)) << "host_demo ended early: " << ReadFile(dir_ / "demo.log");
  }
  ASSERT_NE(window_, 0u) << "no window titled " << TITLE;

  // The program's resources gave the window its icon: the rose on a round
  // tile, whose corners stay transparent on the desktop.
  Atom icon = XInternAtom(display_, "_NET_WM_ICON", False), type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(display_, window_, icon, 0, 2 + 64 * 64, False, AnyPropertyType, &type, &format,
                               &count, &after, &data),
            Success);
  std::vector<unsigned long> argb(reinterpret_cast<unsigned long*>(data),
                                  reinterpret_cast<unsigned long*>(data) + (format == 32 ? count : 0));
  if (data) XFree(data);
  ASSERT_EQ(argb.size(), 2u + 64 * 64) << "no 64-pixel window icon";
  EXPECT_EQ(argb[0], 64u);
  EXPECT_EQ(argb[1], 64u);
  auto alpha = [&](int x, int y) { return (argb[2 + size_t(y) * 64 + size_t(x)] >> 24) & 0xFF; };  // 32 bits in a long
  EXPECT_EQ(alpha(0, 0), 0u) << "top left corner not transparent";
  EXPECT_EQ(alpha(32, 32), 255u) << "middle not opaque";

  // The navigation bar shows the dialog's OK button at its right end: white on the bar's blue.
  constexpr int OK_X = SCREEN_W - 18 * SCALE, OK_Y = 13 * SCALE;
  auto okShown = [&](const Capture& c) {
    return c.Screen(2, 2) == 0x000080 && c.Screen(OK_X - 15 * SCALE, OK_Y) == WHITE;
  };
  EXPECT_TRUE(okShown(WaitFor(okShown))) << "no navigation bar with an OK button";

  // A wider window is a wider screen: the navigation bar and the full-screen
  // dialog are laid out again, the OK button at the new right end, and
  // nothing of the old one stays behind.
  constexpr int WIDER = SCREEN_W + 160, WIDER_OK_X = WIDER - 18 * SCALE;
  XResizeWindow(display_, window_, WIDER, SCREEN_H);
  XFlush(display_);
  auto okMoved = [&](const Capture& c) {
    return c.width == WIDER && c.Screen(WIDER_OK_X - 15 * SCALE, OK_Y) == WHITE &&
           c.Screen(OK_X - 15 * SCALE, OK_Y) == 0x000080 && c.Screen(WIDER - 2, SCREEN_H / 2) == WHITE;
  };
  EXPECT_TRUE(okMoved(WaitFor(okMoved))) << "the window was not laid out again at its new width";

  // The focus starts on the first tab stop, the PMS box: Space ticks it; two
  // tabs on, past Cramps, the note takes the typing.
  XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
  for (KeySym key : {XK_space, XK_Tab, XK_Tab, XK_h, XK_i}) {
    Type(key);
    std::this_thread::sleep_for(50ms);
  }
  std::this_thread::sleep_for(300ms);
  Tap(WIDER_OK_X, OK_Y);
  auto status = demo_->WaitExit(30s);
  ASSERT_TRUE(status) << "the dialog did not end on its OK: " << ReadFile(dir_ / "demo.log");
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
  EXPECT_NE(ReadFile(dir_ / "demo.log").find("notes: result=1 pms=1 cramps=0 text=hi"), std::string::npos)
      << ReadFile(dir_ / "demo.log");
}

}  // namespace
