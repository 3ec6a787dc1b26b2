/*
 * Google Test cases that drive the window manager's message loop only through its public calls and
 * check the order and content of what comes out. The cases cover posted and thread messages,
 * timers with and without a procedure, WM_QUIT ending nested loops, accelerators,
 * TranslateMessage, and WM_PAINT order among parents, children and stacked siblings. Each case
 * makes windows, feeds input or invalidations, then either reads messages one by one or pumps the
 * queue and inspects the recorded log through Only. Reset runs before and after every case, so
 * windows, hooks and the log never carry over from one case to the next.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/input.h"
#include "platform/test_windows.h"
#include "platform/window.h"

using namespace wmtest;

namespace {

class MessageTest : public ::testing::Test {
 protected:
  // Resetting on both ends means a case that fails midway still leaves a clean state for the next
  // case.
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
};

TEST_F(MessageTest, PostedMessagesComeFirstThenPaintsThenTimers) {
  HWND w = Make(nullptr, 0, 0, 50, 50);
  // The window's first paint is pumped away here, so the only WM_PAINT left below is the one
  // InvalidateRect asks for.
  Pump();
  SetTimer(w, 9, 1, nullptr);
  InvalidateRect(w, nullptr, TRUE);
  PostMessageW(w, WM_USER + 1, 0, 0);
  PostMessageW(nullptr, WM_USER + 2, 5, 0);
  // After 3 ms the 1 ms timer is already due, yet it must still come last: the order tested is
  // priority, not arrival time.
  std::this_thread::sleep_for(std::chrono::milliseconds(3));

  MSG msg;
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_USER + 1u);
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_USER + 2u);
  EXPECT_EQ(msg.hwnd, nullptr) << "a thread message";
  // A thread message has no window, so dispatching it reaches no procedure and yields 0.
  EXPECT_EQ(DispatchMessageW(&msg), 0);
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_PAINT);
  EXPECT_EQ(msg.hwnd, w);
  DispatchMessageW(&msg);  // the default validates
  // Had the paint not been validated, this call would return WM_PAINT again instead of the timer.
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_EQ(msg.wParam, 9u);
}

TEST_F(MessageTest, TimersRepeatUntilKilledAndCallTheirProcedure) {
  HWND w = Make(nullptr, 0, 0, 10, 10);
  SetTimer(w, 1, 5, nullptr);
  auto start = std::chrono::steady_clock::now();
  MSG msg;
  int ticks = 0;
  // Three ticks of a 5 ms timer cannot arrive in under 15 ms, which the check after the loop
  // relies on.
  while (ticks < 3 && GetMessageW(&msg, nullptr, 0, 0)) {
    if (msg.message == WM_TIMER && msg.hwnd == w) ++ticks;
    DispatchMessageW(&msg);
  }
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(15))
      << "GetMessageW waited for each tick";
  EXPECT_TRUE(KillTimer(w, 1));
  // The second kill fails because id 1 is already gone.
  EXPECT_FALSE(KillTimer(w, 1));

  // The lambda must not capture to convert to a timer procedure pointer, so its results travel
  // through statics.
  static int called = 0;
  static HWND calledFor = nullptr;
  UINT_PTR id = SetTimer(nullptr, 0, 1, [](HWND window, UINT message, UINT_PTR, DWORD) {
    ++called;
    calledFor = window;
    EXPECT_EQ(message, WM_TIMER);
  });
  ASSERT_NE(id, 0u);
  // The counter is cleared again after SetTimer, so only calls made during the loop are counted.
  called = 0;
  do {
    GetMessageW(&msg, nullptr, 0, 0);
    DispatchMessageW(&msg);
  } while (msg.message != WM_TIMER);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(calledFor, nullptr);
  KillTimer(nullptr, id);
}

TEST_F(MessageTest, QuitEndsANestedLoopAndTheLoopAroundIt) {
  HWND w = Make(nullptr, 0, 0, 10, 10);
  int innerResult = -5;
  // The hook handles only WM_USER, and inside it runs a second GetMessageW loop, nested in the
  // outer one below.
  Hooks()[w] = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_USER) return std::nullopt;
    PostMessageW(w, WM_USER + 1, 0, 0);
    MSG msg;
    while ((innerResult = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
      // The quit is posted from within the inner loop, so both loops must end on the same WM_QUIT
      // carrying 3.
      if (msg.message == WM_USER + 1) PostQuitMessage(3);
      DispatchMessageW(&msg);
    }
    return 0;
  };
  PostMessageW(w, WM_USER, 0, 0);
  MSG msg;
  int outer = 0;
  BOOL result;
  while ((result = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
    ++outer;
    DispatchMessageW(&msg);
  }
  EXPECT_EQ(innerResult, 0);
  EXPECT_EQ(result, 0) << "the outer loop saw the quit too";
  EXPECT_EQ(msg.wParam, 3u);
  // The outer loop dispatched only WM_USER; the inner loop consumed WM_USER + 1 and saw the quit
  // first.
  EXPECT_EQ(outer, 1);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the outermost loop used it up";
}

TEST_F(MessageTest, AcceleratorsSendTheirCommandToTheGivenWindow) {
  // Ctrl+A maps to command 40003 and Ctrl+Q to command 1; only the first is pressed below.
  static const ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'A', 40003}, {FVIRTKEY | FCONTROL, 'Q', 1}};
  platform::RegisterAcceleratorResource({3, keys, 2});
  HACCEL table = LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(3));
  ASSERT_TRUE(table);
  // Only resource 3 was registered, so loading 4 finds nothing.
  EXPECT_EQ(LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(4)), nullptr);

  HWND frame = Make(nullptr, 0, 0, 100, 100, WS_VISIBLE);
  HWND edit = Make(frame, 0, 0, 50, 20, WS_VISIBLE);
  SetFocus(edit);
  Pump();
  Log().clear();
  // A usual loop: a message the accelerator table consumes is neither translated nor dispatched.
  auto type = [&] {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!TranslateAcceleratorW(msg.hwnd, table, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
  };
  platform::input::KeyDown('A');  // no Ctrl: typed, not a command
  platform::input::KeyUp('A');
  type();
  EXPECT_TRUE(Only(WM_COMMAND).empty());
  platform::input::KeyDown(VK_CONTROL);
  platform::input::KeyDown('A');
  platform::input::KeyUp('A');
  platform::input::KeyUp(VK_CONTROL);
  type();
  std::vector<Logged> commands = Only(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].window, edit) << "addressed to the window the key went to";
  // The high word 1 marks a command that comes from an accelerator rather than a menu.
  EXPECT_EQ(commands[0].wParam, MAKEWPARAM(40003, 1));
  // Both keys have been released by now, and Ctrl's state reads 0.
  EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
}

TEST_F(MessageTest, TranslateMessageTypesControlCharacters) {
  HWND w = Make(nullptr, 0, 0, 10, 10);
  SetFocus(w);
  Pump();
  Log().clear();
  platform::input::KeyDown(VK_BACK);
  // Backspace has no key-up here; its WM_CHAR of 8 must still be queued ahead of the 'x'.
  platform::input::Char(u'x');
  Pump();
  std::vector<Logged> chars = Only(WM_CHAR);
  ASSERT_EQ(chars.size(), 2u);
  EXPECT_EQ(chars[0].wParam, 8u) << "Backspace's character comes right after its key";
  EXPECT_EQ(chars[1].wParam, u'x');
}

TEST_F(MessageTest, PaintGoesToParentsBeforeChildrenAndLowerBeforeUpper) {
  HWND top = Make(nullptr, 0, 0, 100, 100);
  HWND low = Make(top, 0, 0, 60, 60, WS_VISIBLE, 1);
  HWND high = Make(top, 10, 10, 60, 60, WS_VISIBLE, 2);
  // Raising high puts it above low, so it is painted after low wherever the two overlap.
  BringWindowToTop(high);
  Pump();
  Log().clear();
  InvalidateRect(low, nullptr, FALSE);
  // Invalidating top marks everything drawn after it that overlaps it, so low and high each get
  // one paint and top comes first.
  InvalidateRect(top, nullptr, FALSE);
  Pump();
  std::vector<HWND> painted;
  for (const Logged& l : Only(WM_PAINT)) painted.push_back(l.window);
  EXPECT_EQ(painted, (std::vector<HWND>{top, low, high})) << "each once, back to front";
}

TEST_F(MessageTest, ASiblingAboveKeepsACoveredWindowFromRepainting) {
  HWND top = Make(nullptr, 0, 0, 100, 100);
  HWND hidden = Make(top, 0, 0, 100, 100, WS_VISIBLE, 1);
  HWND shown = Make(top, 0, 0, 100, 100, WS_VISIBLE, 2);
  // shown covers hidden and all of its children completely, so invalidating them yields nothing to
  // paint.
  HWND control = Make(hidden, 10, 10, 20, 20, WS_VISIBLE, 3);
  BringWindowToTop(shown);
  Pump();
  Log().clear();
  InvalidateRect(control, nullptr, TRUE);
  InvalidateRect(hidden, nullptr, TRUE);
  Pump();
  EXPECT_TRUE(Only(WM_PAINT).empty());

  MoveWindow(shown, 0, 50, 100, 50, TRUE);  // uncovers the top half of the hidden view
  Pump();
  std::vector<HWND> painted;
  for (const Logged& l : Only(WM_PAINT)) painted.push_back(l.window);
  // The move exposes rows 0 to 50 of hidden, which also hold control at (10, 10); shown repaints
  // last because it moved.
  EXPECT_EQ(painted, (std::vector<HWND>{top, hidden, control, shown}));
}

TEST_F(MessageTest, UpdateWindowPaintsAtOnceAndOnlyWhatIsInvalid) {
  HWND top = Make(nullptr, 0, 0, 100, 100);
  HWND child = Make(top, 0, 0, 10, 10);
  Pump();
  Log().clear();
  // Nothing is invalid yet, so UpdateWindow sends no paint.
  UpdateWindow(top);
  EXPECT_TRUE(Only(WM_PAINT).empty());
  RECT part{20, 20, 30, 30};
  InvalidateRect(top, &part, FALSE);
  RECT update{};
  // FALSE asks for the rectangle without erasing; its left edge is the 20 that was just
  // invalidated.
  EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
  EXPECT_EQ(update.left, 20);
  UpdateWindow(top);
  ASSERT_EQ(Only(WM_PAINT).size(), 1u) << "the child lies outside the invalid part";
  EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
  (void)child;
}

}  // namespace
