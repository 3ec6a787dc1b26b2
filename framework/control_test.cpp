/*
 * Tests Control with Probe, which logs every typed call as text, and with Lines, an AskingControl
 * that asks its owner one number per row before drawing. The message cases send each message and
 * compare both the returned result and the single logged call. The paint tests invalidate a part
 * and flush it with UpdateWindow. The asking test has the owner change the control, or have it
 * painted again, while a paint's questions are under way, and checks which snapshot each paint
 * draws.
 */
#include "framework/control.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/test_windows.h"

namespace {

constexpr UINT PROBE_DOUBLE = WM_USER + 1;  // a control message of the probe: the result is 2 * wParam

// With an empty name the result is " a b", which lets two calls build "paint 2 3 12 15".
std::string Text(const char* name, long a, long b) {
  return name + (" " + std::to_string(a) + " " + std::to_string(b));
}

// Writes down every typed call it gets.
class Probe : public Control {
 public:
  std::vector<std::string> calls;
  // What OnEraseBackground answers, set by the erase test.
  bool erases = false;
  using Control::Notification;

 protected:
  void OnPaint(HDC, const RECT& dirty) override {
    calls.push_back(Text("paint", dirty.left, dirty.top) + Text("", dirty.right, dirty.bottom));
  }
  bool OnEraseBackground(HDC) override {
    calls.push_back("erase");
    return erases;
  }
  void OnSize(int width, int height) override { calls.push_back(Text("size", width, height)); }
  void OnStylusDown(POINT p) override { calls.push_back(Text("down", p.x, p.y)); }
  void OnStylusMove(POINT p) override { calls.push_back(Text("move", p.x, p.y)); }
  void OnStylusUp(POINT p) override { calls.push_back(Text("up", p.x, p.y)); }
  void OnKeyDown(UINT key) override { calls.push_back(Text("keydown", key, 0)); }
  void OnKeyUp(UINT key) override { calls.push_back(Text("keyup", key, 0)); }
  void OnChar(WCHAR unit) override { calls.push_back(Text("char", unit, 0)); }
  void OnSetFocus() override { calls.push_back("focus"); }
  void OnKillFocus() override { calls.push_back("unfocus"); }
  void OnCaptureLost() override { calls.push_back("capture lost"); }
  void OnDestroy() override { calls.push_back("destroy"); }
  bool OnControlMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
    if (message != PROBE_DOUBLE) return false;
    // Returning true with the result set, for example wParam 21 gives 42, is the path by which
    // SendMessageW gets a non-zero answer.
    result = static_cast<LRESULT>(2 * wParam);
    return true;
  }
};

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wmtest::Reset();
    // A fresh 240×320 top-level parent for every test.
    parent_ = wmtest::Make(nullptr, 0, 0, 240, 320, WS_POPUP | WS_VISIBLE);
    ASSERT_TRUE(parent_);
  }
  void TearDown() override { wmtest::Reset(); }

  HWND parent_ = nullptr;
};

TEST_F(ControlTest, MessagesReachTheirTypedHandlersUnpacked) {
  Probe probe;
  ASSERT_TRUE(probe.Create(u"probe", WS_CHILD | WS_VISIBLE, 10, 20, 50, 40, parent_, 3005));
  // Some other window, so that WM_CAPTURECHANGED can name a window other than the probe.
  HWND other = wmtest::Make(parent_, 0, 0, 5, 5);
  const struct {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    const char* call;  // "" for none
    LRESULT result;
  } cases[] = {
      // Stylus points are signed 16-bit halves: a captured stylus may be left of or above the window.
      {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-3, 7), "down -3 7", 0},
      {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, -2), "move 5 -2", 0},
      {WM_LBUTTONUP, 0, MAKELPARAM(32767, -32768), "up 32767 -32768", 0},
      {WM_KEYDOWN, 0x25, 0, "keydown 37 0", 0},
      {WM_KEYUP, 0x25, 0, "keyup 37 0", 0},
      {WM_CHAR, u'é', 0, "char 233 0", 0},
      {WM_SIZE, 0, MAKELPARAM(300, 200), "size 300 200", 0},
      {WM_SETFOCUS, 0, 0, "focus", 0},
      {WM_KILLFOCUS, 0, 0, "unfocus", 0},
      {WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(other), "capture lost", 0},
      {WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(probe.Handle()), "", 0},  // it took the capture itself
      {PROBE_DOUBLE, 21, 0, "", 42},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    probe.calls.clear();
    EXPECT_EQ(SendMessageW(probe.Handle(), c.message, c.wParam, c.lParam), c.result);
    // Each message must produce exactly its one call, or none where the call is "".
    EXPECT_EQ(probe.calls, *c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
  }

  // Messages the control does not answer get the default.
  EXPECT_EQ(SendMessageW(probe.Handle(), WM_USER + 2, 0, 0), 0);
  // SetWindowTextW is left to the default, which stores the text so it can be read back with its
  // length of 7.
  EXPECT_TRUE(SetWindowTextW(probe.Handle(), u"renamed"));
  WCHAR text[16] = {};
  EXPECT_EQ(GetWindowTextW(probe.Handle(), text, 16), 7);
  EXPECT_EQ(std::u16string(text), u"renamed");

  DestroyWindow(probe.Handle());
  // Destroying the window calls OnDestroy last.
  EXPECT_EQ(probe.calls.back(), "destroy");
}

TEST_F(ControlTest, PaintGetsTheDirtyPartAndErasingIsTheControlsOnlyWhenItSaysSo) {
  Probe probe;
  ASSERT_TRUE(probe.Create(u"", WS_CHILD | WS_VISIBLE, 10, 20, 50, 40, parent_, 1));
  // Flushes the first paint so that only the paint caused by the loop gets logged.
  UpdateWindow(parent_);
  for (bool erases : {false, true}) {
    probe.erases = erases;
    probe.calls.clear();
    const RECT part{2, 3, 12, 15};
    // Invalidating with erase requested produces the erase call and then a paint of exactly that
    // part.
    InvalidateRect(probe.Handle(), &part, TRUE);
    UpdateWindow(probe.Handle());
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"erase", "paint 2 3 12 15"}));
    HDC dc = GetDC(probe.Handle());
    // A direct erase counts as handled only when the probe says it erased.
    EXPECT_EQ(SendMessageW(probe.Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), erases ? 1 : 0)
        << "the framework class has no brush to erase with";
    ReleaseDC(probe.Handle(), dc);
  }
}

TEST_F(ControlTest, CreateMakesAChildWithItsIdAndNotificationsCarryBoth) {
  Probe probe;
  EXPECT_EQ(probe.ControlId(), 0u) << "no window yet";
  ASSERT_TRUE(probe.Create(u"probe", WS_CHILD | WS_VISIBLE, 10, 20, 50, 40, parent_, 3005));
  EXPECT_EQ(GetParent(probe.Handle()), parent_);
  EXPECT_EQ(probe.ControlId(), 3005u);
  const ControlNotify header = probe.Notification(7);
  EXPECT_EQ(header.hwndFrom, probe.Handle());
  EXPECT_EQ(header.idFrom, 3005u);
  EXPECT_EQ(header.code, 7u);
  // A control that already has a window refuses a second Create.
  EXPECT_FALSE(probe.Create(u"again", WS_CHILD, 0, 0, 5, 5, parent_, 2)) << "one window per control";
}

// --- Asking, then drawing ----------------------------------------------------

class Lines;

// The owner's side: answers question `row` of every paint.
class LineSource {
 public:
  virtual int Line(Lines* control, int row) = 0;

 protected:
  // Protected and non-virtual, so nothing deletes an owner through this interface.
  ~LineSource() = default;
};

// Asks its owner for `rows` numbers and "draws" them into a log.
class Lines : public AskingControl<Lines, LineSource> {
 public:
  std::vector<std::string> log;
  // What Draw saw; Draw is const, so this lies beside the control's state.
  mutable std::vector<std::string> drawn;
  int rows = 3;

  // Setting an unchanged count does not invalidate, so it asks for no paint.
  void SetRows(int n) {
    if (n == rows) return;
    rows = n;
    Invalidate(FALSE);
  }

 private:
  // The friendship lets AskingControl reach the private Snapshot, Ask and Draw.
  friend AskingControl<Lines, LineSource>;
  struct Snapshot {
    std::vector<int> lines;
  };

  void Ask(Snapshot& snapshot, const RECT&) {
    // The row count is copied before the first question, so a SetRows that the owner makes
    // meanwhile cannot change how many rows this paint asks or draws.
    const int n = rows;
    for (int row = 0; row < n; ++row) {
      log.push_back("ask " + std::to_string(row));
      int line = -1;
      // The last sink's answer wins, and the row stays -1 when no sink is listed.
      Sinks().ForEach([&](LineSource* source) { line = source->Line(this, row); });
      snapshot.lines.push_back(line);
    }
  }
  void Draw(HDC, const Snapshot& snapshot) const {
    std::string picture = "draw";
    for (int line : snapshot.lines) picture += " " + std::to_string(line);
    drawn.push_back(picture);
  }
};

struct Owner : LineSource {
  std::function<void(Lines*, int)> meanwhile;
  int Line(Lines* control, int row) override {
    if (meanwhile) meanwhile(control, row);
    // Row r always answers 10 × r, so three rows draw "0 10 20".
    return 10 * row;
  }
};

TEST_F(ControlTest, APaintAsksEverythingFirstAndAChangeWhileAnsweringWaitsForTheNextPaint) {
  Owner owner;
  Lines lines;
  lines.AddSink(&owner);
  ASSERT_TRUE(lines.Create(u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent_, 1));
  UpdateWindow(parent_);
  EXPECT_EQ(lines.log, (std::vector<std::string>{"ask 0", "ask 1", "ask 2"}));
  EXPECT_EQ(lines.drawn, (std::vector<std::string>{"draw 0 10 20"}));

  // More rows while the first is answered: this paint keeps its three, the
  // next one has five.
  owner.meanwhile = [](Lines* control, int row) {
    // SetRows(5) invalidates during the paint, which still draws three rows and leaves a new paint
    // pending.
    if (row == 0) control->SetRows(control->rows + 2);
  };
  lines.log.clear();
  lines.drawn.clear();
  lines.Invalidate(FALSE);
  UpdateWindow(lines.Handle());
  EXPECT_EQ(lines.drawn, (std::vector<std::string>{"draw 0 10 20"}));
  // The hook is cleared so the pending paint does not grow the rows again.
  owner.meanwhile = nullptr;
  UpdateWindow(lines.Handle());
  EXPECT_EQ(lines.drawn, (std::vector<std::string>{"draw 0 10 20", "draw 0 10 20 30 40"}))
      << "the change asked for a paint of its own";

  // An owner that has the control painted while it answers: the inner paint
  // is the newer one, and the outer one leaves its area to a paint after it.
  int depth = 0;
  owner.meanwhile = [&](Lines* control, int row) {
    // Only the outer paint's first question triggers the nested paint. That paint asks two rows
    // and draws "draw 0 10", so the outer paint finds the paint count changed, draws nothing and
    // invalidates its part again.
    if (row == 0 && depth++ == 0) {
      control->SetRows(2);
      UpdateWindow(control->Handle());
    }
  };
  lines.drawn.clear();
  lines.Invalidate(FALSE);
  UpdateWindow(lines.Handle());
  EXPECT_EQ(lines.drawn, (std::vector<std::string>{"draw 0 10"}));
  UpdateWindow(lines.Handle());
  EXPECT_EQ(lines.drawn, (std::vector<std::string>{"draw 0 10", "draw 0 10"})) << "painted again, up to date";
  // The owner is unregistered before the test's objects go.
  lines.RemoveSink(&owner);
}

}  // namespace
