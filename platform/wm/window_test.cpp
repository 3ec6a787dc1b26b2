/*
 * Tests the window manager's creation, destruction, subclassing, text, id, extra-long, geometry,
 * z-order and lookup calls through the Win32-style API. Each test makes windows, calls the API,
 * and then checks return values, GetLastError() and the messages recorded in Log(). CreationHook()
 * and Hooks() let a test answer a message itself; returning std::nullopt passes the message on.
 * Messages() and Only() filter the log by window or by message, and some tests clear Log() first
 * so that only later traffic counts.
 */
#include "platform/window.h"

#include <gtest/gtest.h>

#include "core/last_error.h"
#include "platform/test_windows.h"

using namespace wmtest;

namespace {

// Reset() runs both before and after every test; tests that want only later messages also clear
// Log() themselves.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
};

// Returns the messages logged for one window, in the order they were logged.
std::vector<UINT> Messages(HWND window) {
  std::vector<UINT> out;
  for (const Logged& l : Log()) {
    if (l.window == window) out.push_back(l.message);
  }
  return out;
}

TEST_F(WindowTest, CreationSendsTheCreateRecordBeforeAndWithCreate) {
  CREATESTRUCTW seen[2]{};
  int calls = 0;
  // The hook answers nothing, so creation goes on as normal. A width of 102 with WS_EX_STATICEDGE
  // loses one pixel on each side, which leaves a client width of 100 already during WM_NCCREATE.
  CreationHook() = [&](HWND window, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (message == WM_NCCREATE || message == WM_CREATE) {
      seen[calls++] = *reinterpret_cast<CREATESTRUCTW*>(lParam);
      RECT client{};
      GetClientRect(window, &client);
      EXPECT_EQ(client.right, 100) << "geometry is known during creation";
    }
    return std::nullopt;
  };
  int param = 7;
  HWND w = CreateWindowExW(WS_EX_STATICEDGE, ClassName(), u"Title", WS_POPUP, 5, 6, 102, 52, nullptr, nullptr,
                           nullptr, &param);
  ASSERT_TRUE(w);
  ASSERT_EQ(calls, 2);
  std::vector<UINT> order = Messages(w);
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[0], WM_NCCREATE);
  EXPECT_EQ(order[1], WM_CREATE);
  // seen[1] is the record copied during WM_CREATE, because calls counts 0 then 1.
  EXPECT_EQ(seen[1].lpCreateParams, &param);
  EXPECT_EQ(seen[1].x, 5);
  EXPECT_EQ(seen[1].cy, 52);
  EXPECT_EQ(seen[1].dwExStyle, WS_EX_STATICEDGE);
  EXPECT_EQ(std::u16string(seen[1].lpszName), u"Title");
  EXPECT_FALSE(IsWindowVisible(w)) << "no WS_VISIBLE";
}

TEST_F(WindowTest, CreateAnsweringMinusOneFailsAndDestroysTheWindow) {
  HWND made = nullptr;
  CreationHook() = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // made keeps the last handle the hook saw, so the log can still be read after creation has
    // failed.
    made = window;
    if (message == WM_CREATE) return -1;
    return std::nullopt;
  };
  EXPECT_EQ(Make(nullptr, 0, 0, 10, 10), nullptr);
  EXPECT_FALSE(IsWindow(made));
  std::vector<UINT> order = Messages(made);
  // The four messages are WM_NCCREATE, WM_CREATE, WM_DESTROY and WM_NCDESTROY: a window refused at
  // WM_CREATE is still torn down in full.
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[2], WM_DESTROY);
  EXPECT_EQ(order[3], WM_NCDESTROY);

  Log().clear();
  CreationHook() = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    made = window;
    // Refusing at WM_NCCREATE stops creation earlier, so only the non-client pair is sent.
    return message == WM_NCCREATE ? std::optional<LRESULT>(FALSE) : std::nullopt;
  };
  EXPECT_EQ(Make(nullptr, 0, 0, 10, 10), nullptr);
  EXPECT_EQ(Messages(made), (std::vector<UINT>{WM_NCCREATE, WM_NCDESTROY})) << "no WM_CREATE, no WM_DESTROY";
}

TEST_F(WindowTest, CreationFailsForUnknownClassOrOrphanChild) {
  EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
  EXPECT_EQ(CreateWindowExW(0, ClassName(), u"", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
}

TEST_F(WindowTest, DestroyReachesOwnedWindowsThenParentBeforeChildren) {
  HWND top = Make(nullptr, 0, 0, 100, 100);
  HWND child = Make(top, 0, 0, 50, 50);
  HWND grandchild = Make(child, 0, 0, 10, 10);
  HWND owned = Make(top, 0, 0, 20, 20, WS_POPUP | WS_VISIBLE);
  ASSERT_EQ(GetParent(owned), top) << "a popup's parent is its owner";
  ASSERT_EQ(GetParent(grandchild), child);
  Log().clear();
  // The timer on child checks that destroying an ancestor also removes timers on its descendants.
  SetTimer(child, 1, 1000, nullptr);

  ASSERT_TRUE(DestroyWindow(top));
  std::vector<std::pair<HWND, UINT>> got;
  for (const Logged& l : Log()) {
    if (l.message == WM_DESTROY || l.message == WM_NCDESTROY) got.push_back({l.window, l.message});
  }
  // Owned windows are destroyed first. Then WM_DESTROY goes parent before children, and
  // WM_NCDESTROY goes children before parent. Each window's WM_DESTROY comes before all of its
  // descendants' messages, and its WM_NCDESTROY comes after them.
  std::vector<std::pair<HWND, UINT>> want{{owned, WM_DESTROY},      {owned, WM_NCDESTROY},    {top, WM_DESTROY},
                                          {child, WM_DESTROY},      {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY},
                                          {child, WM_NCDESTROY},    {top, WM_NCDESTROY}};
  EXPECT_EQ(got, want);
  for (HWND w : {top, child, grandchild, owned}) EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(KillTimer(child, 1)) << "timers die with their window";

  // Clears the error so the check reads only what SendMessageW sets for the dead handle.
  SetLastError(0);
  EXPECT_EQ(SendMessageW(child, WM_USER, 0, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE) << "a stale handle finds nothing";
}

TEST_F(WindowTest, CloseDestroysByDefault) {
  HWND w = Make(nullptr, 0, 0, 10, 10);
  SendMessageW(w, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(WindowTest, DestroyingFromInsideItsOwnHandlerIsSafe) {
  HWND w = Make(nullptr, 0, 0, 10, 10);
  Hooks()[w] = [](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_USER) {
      DestroyWindow(window);
      DestroyWindow(window);  // a second time while the first is still on the stack
      return 1;
    }
    // Together with the two calls above, this makes three nested DestroyWindow calls on one
    // window.
    if (message == WM_DESTROY) DestroyWindow(window);
    return std::nullopt;
  };
  EXPECT_EQ(SendMessageW(w, WM_USER, 0, 0), 1);
  EXPECT_FALSE(IsWindow(w));
  // The nested calls must still end the window only once.
  EXPECT_EQ(Only(WM_NCDESTROY).size(), 1u);
}

LRESULT Replacement(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
WNDPROC previous = nullptr;
// WM_USER is answered here; every other message goes to the procedure that was replaced, through
// CallWindowProcW.
LRESULT Replacement(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) return 42;
  return CallWindowProcW(previous, window, message, wParam, lParam);
}

TEST_F(WindowTest, SubclassingReplacesAndChainsTheProcedure) {
  HWND w = Make(nullptr, 0, 0, 10, 10);
  // SetWindowLongW with GWL_WNDPROC returns the old procedure. The test keeps it in previous so
  // Replacement can chain to it.
  previous = reinterpret_cast<WNDPROC>(SetWindowLongW(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(Replacement)));
  EXPECT_EQ(previous, LoggingProc);
  EXPECT_EQ(GetWindowLongW(w, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(Replacement));
  EXPECT_EQ(SendMessageW(w, WM_USER, 0, 0), 42);
  SetWindowTextW(w, u"through");  // passed on to the logging procedure and its default
  EXPECT_EQ(Only(WM_SETTEXT).size(), 1u);
  WCHAR text[16];
  // 7 is the length of "through", which shows WM_SETTEXT reached the default handling.
  EXPECT_EQ(GetWindowTextW(w, text, 16), 7);
}

TEST_F(WindowTest, TextsIdsAndLongs) {
  WNDCLASSW extra{};
  extra.lpfnWndProc = DefWindowProcW;
  // Three LONG_PTR slots sit at byte offsets 0, 8 and 16 on 64-bit; 2 * sizeof(LONG_PTR) is the
  // last valid one.
  extra.cbWndExtra = 3 * sizeof(LONG_PTR);
  extra.lpszClassName = u"WmTestExtra";
  RegisterClassW(&extra);
  // The first registration's result is not checked; registering the same class a second time must
  // fail.
  EXPECT_EQ(RegisterClassW(&extra), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

  HWND parent = Make(nullptr, 0, 0, 100, 100, WS_VISIBLE, 0, 0, u"Parent");
  HWND a = Make(parent, 0, 0, 10, 10, WS_VISIBLE, 3001);
  HWND b = CreateWindowExW(0, u"wmtestextra", u"", WS_CHILD, 0, 0, 5, 5, parent,
                           reinterpret_cast<HMENU>(3002), nullptr, nullptr);
  ASSERT_TRUE(b) << "class names ignore case";
  EXPECT_EQ(GetDlgItem(parent, 3001), a);
  EXPECT_EQ(GetDlgItem(parent, 3002), b);
  EXPECT_EQ(GetDlgItem(parent, 9), nullptr);
  EXPECT_EQ(GetDlgCtrlID(b), 3002);

  EXPECT_EQ(SetWindowLongW(b, 2 * sizeof(LONG_PTR), 77), 0);
  EXPECT_EQ(GetWindowLongW(b, 2 * sizeof(LONG_PTR)), 77);
  SetLastError(0);
  EXPECT_EQ(GetWindowLongW(b, 3 * sizeof(LONG_PTR)), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << "past the class's extra bytes";

  WCHAR text[8];
  EXPECT_EQ(GetWindowTextLengthW(parent), 6);
  // A 4-character buffer takes 3 characters plus the terminator, so "Parent" becomes "Par".
  EXPECT_EQ(GetWindowTextW(parent, text, 4), 3);
  EXPECT_EQ(std::u16string(text), u"Par") << "cut to the buffer, terminated";
  SetDlgItemTextW(parent, 3001, u"Item");
  EXPECT_EQ(GetDlgItemTextW(parent, 3001, text, 8), 4u);
  EXPECT_EQ(std::u16string(text), u"Item");
  // The 7-character class name fits into 8 characters with its terminator, so it comes back whole.
  EXPECT_EQ(GetClassNameW(b, text, 8), 7);
  EXPECT_EQ(std::u16string(text), u"WmTestE");
}

TEST_F(WindowTest, ChildRectanglesAreInTheParentsClientCoordinates) {
  const int caption = GetSystemMetrics(SM_CYCAPTION);
  HWND top = Make(nullptr, 10, 20, 100, 120, WS_VISIBLE | WS_CAPTION);
  HWND child = Make(top, 5, 7, 30, 40, WS_VISIBLE | WS_BORDER, 0, WS_EX_STATICEDGE);
  RECT r{};
  GetClientRect(top, &r);
  EXPECT_EQ(r.right, 98);
  // WS_CAPTION brings a one-pixel border on each side plus the caption: 100 - 2 = 98 wide and 120
  // - 2 - caption high.
  EXPECT_EQ(r.bottom, 120 - 2 - caption);
  GetWindowRect(child, &r);
  // Child positions count from the parent's client origin, which is at screen 10 + 1 and 20 + 1 +
  // caption.
  EXPECT_EQ(r.left, 10 + 1 + 5);
  EXPECT_EQ(r.top, 20 + 1 + caption + 7);
  GetClientRect(child, &r);
  EXPECT_EQ(r.right, 30 - 4) << "border and static edge on each side";
  POINT p{0, 0};
  ClientToScreen(child, &p);
  // The child's own client origin sits 2 pixels further in: one for WS_BORDER and one for the
  // static edge.
  EXPECT_EQ(p.x, 10 + 1 + 5 + 2);
  MapWindowPoints(child, top, &p, 1);
  // p already holds screen coordinates, but it is treated as a child client point and moved by the
  // child's client offset within top's client: 5 + 2.
  EXPECT_EQ(p.x, 10 + 1 + 5 + 2 + 5 + 2);

  MoveWindow(child, 0, 0, 20, 20, TRUE);
  GetWindowRect(child, &r);
  EXPECT_EQ(r.left, 11);
  // A 20 x 20 child minus 2 pixels on each side leaves a 16 x 16 client.
  EXPECT_EQ(Only(WM_SIZE).back().lParam, MAKELPARAM(16, 16));

  HWND full = CreateWindowExW(0, ClassName(), u"", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              nullptr, nullptr, nullptr, nullptr);
  GetWindowRect(full, &r);
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXSCREEN)) << "a default top-level window takes the work area";
  EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYSCREEN));
}

// WindowFromPoint({5, 5}) depends on both children covering that point, so it reports whichever is
// on top.
TEST_F(WindowTest, NewChildrenGoBelowTheirSiblingsAndComeUpOnRequest) {
  HWND parent = Make(nullptr, 0, 0, 100, 100);
  HWND first = Make(parent, 0, 0, 10, 10);
  HWND second = Make(parent, 0, 0, 10, 10);
  EXPECT_EQ(GetWindow(parent, GW_CHILD), first) << "the first child stays on top, as a dialog's tab order wants";
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
  EXPECT_EQ(GetWindow(second, GW_HWNDPREV), first);
  EXPECT_EQ(WindowFromPoint({5, 5}), first);
  BringWindowToTop(second);
  EXPECT_EQ(GetWindow(parent, GW_CHILD), second);
  EXPECT_EQ(WindowFromPoint({5, 5}), second);
  // (50, 50) lies inside parent but outside both 10 x 10 children, so parent itself is the answer;
  // (500, 50) lies outside parent, which gives null.
  EXPECT_EQ(ChildWindowFromPoint(parent, {50, 50}), parent);
  EXPECT_EQ(ChildWindowFromPoint(parent, {500, 50}), nullptr);
}

TEST_F(WindowTest, FindWindowMatchesClassAndTitle) {
  HWND a = Make(nullptr, 0, 0, 10, 10, WS_VISIBLE, 0, 0, u"Lunetta");
  // The class name matches regardless of case, as the mixed spellings below show; a null class
  // matches on the title alone.
  EXPECT_EQ(FindWindowW(u"WMTEST", u"Lunetta"), a);
  EXPECT_EQ(FindWindowW(nullptr, u"Lunetta"), a);
  EXPECT_EQ(FindWindowW(u"WmTest", u"lunetta"), nullptr) << "titles compare exactly";
  SetWindowTextW(a, u"Other");
  EXPECT_EQ(FindWindowW(u"WmTest", u"Lunetta"), nullptr);
  EXPECT_EQ(FindWindowW(u"WmTest", u"Other"), a);
}

}  // namespace
