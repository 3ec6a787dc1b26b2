/*
 * These tests check how the window framework binds objects to window handles. The objects join at
 * creation, by subclassing or through Attach, and they let go on Detach, on WM_DESTROY or when the
 * object is destroyed. They also cover the handle-to-object WindowMap, the saved current message,
 * the Default call, painting and the data-exchange helpers. Probe records every message its
 * OnMessage receives and can answer through a hook. SetUp gives each test a device root. TearDown
 * destroys every top-level window and then expects no WindowMap to remain, so each test must leave
 * no object attached.
 */
#include "framework/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/test_device_root.h"

namespace {

// A window object that logs what reaches OnMessage and may answer through a hook.
class Probe : public Window {
 public:
  // Messages in the order they reached the object; a message sent before the object was attached
  // never appears here.
  std::vector<UINT> seen;
  // Returning nonzero claims the message with *result as the answer; returning zero leaves it
  // unhandled, so it falls through to the default or the previous procedure.
  std::function<int(UINT, WPARAM, LPARAM, LRESULT*)> hook;
  // Zero makes PreCreate refuse, so Create fails before any message reaches the object.
  BOOL allowCreate = 1;

  int OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    seen.push_back(message);
    return hook ? hook(message, wParam, lParam, result) : 0;
  }
  // Both this flag and the base class must agree, so the base can still refuse on its own.
  BOOL PreCreate(CREATESTRUCTW& create) override { return allowCreate && Window::PreCreate(create); }

  BOOL Make(HWND parent = nullptr, DWORD style = WS_VISIBLE) {
    // Passes no class name, so the framework's own class is used; a parent adds WS_CHILD, and the
    // size is 50 by 50, which the painting test relies on.
    return Create(0, nullptr, u"probe", style | (parent ? WS_CHILD : 0), 0, 0, 50, 50, parent, nullptr, nullptr);
  }
  bool Saw(UINT message) const { return std::find(seen.begin(), seen.end(), message) != seen.end(); }
};

// A window made by someone else: a plain class whose procedure logs and answers WM_USER.
std::vector<UINT> plainLog;
// The answer 5 to WM_USER marks this procedure, so later tests can tell when a message reached it
// as the previous procedure.
LRESULT PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  plainLog.push_back(message);
  if (message == WM_USER) return 5;
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakePlain() {
  // The static initializer registers the class once per process; a failure is not checked here and
  // shows up later as failed creation.
  static bool registered = [] {
    WNDCLASSW c{};
    c.lpfnWndProc = PlainProc;
    c.lpszClassName = u"FrameworkTestPlain";
    return RegisterClassW(&c) != 0;
  }();
  (void)registered;
  // A popup with no parent is top-level, so TearDown's loop destroys it too.
  return CreateWindowExW(0, u"FrameworkTestPlain", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

class FrameworkWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::TestDeviceRoot::ForThisProcess();  // top-level windows are published there
    // Cleared for each test, because the log is global and shared by every plain window.
    plainLog.clear();
  }
  void TearDown() override {
    while (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD)) DestroyWindow(w);
    // Only holds when every object has let go of its window.
    EXPECT_EQ(WindowMap::Current(), nullptr) << "every window detached";
  }
};

// WM_CREATE comes first in the log because the object is attached during creation; messages sent
// before that went to the system default.
TEST_F(FrameworkWindowTest, CreateAttachesDuringCreateAndEarlierMessagesGetTheDefault) {
  Probe probe;
  ASSERT_TRUE(probe.Make());
  ASSERT_TRUE(probe.Handle());
  EXPECT_EQ(Window::FromHandle(probe.Handle()), &probe);
  ASSERT_FALSE(probe.seen.empty());
  EXPECT_EQ(probe.seen.front(), WM_CREATE) << "WM_NCCREATE came before the object was attached";
  WNDCLASSW c{};
  ASSERT_TRUE(GetClassInfoW(ModuleInstance(), FRAMEWORK_CLASS, &c));
  // The exact class style and the lack of a background brush are fixed expectations of the
  // registered framework class.
  EXPECT_EQ(c.style, 11u);
  EXPECT_EQ(c.hbrBackground, nullptr);
}

// Creating a second window from inside WM_CREATE must not take or disturb the object still pending
// for the outer creation.
TEST_F(FrameworkWindowTest, AWindowMayCreateFurtherWindowsFromItsCreate) {
  Probe outer, inner;
  BOOL innerMade = 0;
  outer.hook = [&](UINT message, WPARAM, LPARAM, LRESULT*) {
    if (message == WM_CREATE) innerMade = inner.Make(outer.Handle());
    return 0;
  };
  ASSERT_TRUE(outer.Make());
  EXPECT_TRUE(innerMade);
  EXPECT_EQ(Window::FromHandle(outer.Handle()), &outer);
  EXPECT_EQ(Window::FromHandle(inner.Handle()), &inner);
  EXPECT_EQ(GetParent(inner.Handle()), outer.Handle());
}

// Four separate ways Create must fail; each one leaves no pending object for the next creation.
TEST_F(FrameworkWindowTest, CreationFailsWithoutAPendingObjectOrWhenRefused) {
  Probe framed;
  ASSERT_TRUE(framed.Make());  // registers the class
  EXPECT_EQ(CreateWindowExW(0, FRAMEWORK_CLASS, u"", 0, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr), nullptr)
      << "a framework window the framework did not start";

  Probe refusing;
  refusing.hook = [](UINT message, WPARAM, LPARAM, LRESULT* result) {
    if (message != WM_CREATE) return 0;
    *result = -1;
    return 1;
  };
  EXPECT_FALSE(refusing.Make());
  EXPECT_EQ(refusing.Handle(), nullptr) << "detached when the failed window was destroyed";
  EXPECT_TRUE(refusing.Saw(WM_DESTROY));

  Probe cancelled;
  cancelled.allowCreate = 0;
  EXPECT_FALSE(cancelled.Make());
  EXPECT_TRUE(cancelled.seen.empty());

  Probe plainClass;
  // The window of the other class is made but never attached, and the pending object has to be
  // cleared anyway; the next Make proves it was.
  EXPECT_FALSE(plainClass.Create(0, u"FrameworkTestPlain", u"", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr))
      << "a window of another class is made but not the object's";
  Probe next;
  ASSERT_TRUE(next.Make());
  EXPECT_EQ(Window::FromHandle(next.Handle()), &next) << "the unconsumed object did not linger as pending";
  EXPECT_EQ(plainClass.Handle(), nullptr);

  // An object that already has a window cannot take a second one: no window
  // is left behind without an object, and the first keeps its object.
  HWND first = next.Handle();
  // Any new top-level window would take the first place under the desktop; an unchanged first
  // child shows the refused Make left nothing behind.
  HWND topmost = GetWindow(GetDesktopWindow(), GW_CHILD);
  EXPECT_FALSE(next.Make());
  EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), topmost);
  EXPECT_EQ(next.Handle(), first);
  EXPECT_EQ(Window::FromHandle(first), &next);
}

// CurrentMessage has to be restored after a nested SendMessageW, or the outer handler would read
// the inner message's window and parameters.
TEST_F(FrameworkWindowTest, CurrentMessageIsRestoredAfterANestedSend) {
  Probe outer, inner;
  ASSERT_TRUE(outer.Make());
  ASSERT_TRUE(inner.Make());
  WindowMessage innerSaw{}, outerAfter{};
  inner.hook = [&](UINT message, WPARAM, LPARAM, LRESULT*) {
    if (message == WM_USER + 1) innerSaw = CurrentMessage();
    return 0;
  };
  outer.hook = [&](UINT message, WPARAM, LPARAM, LRESULT*) {
    if (message != WM_USER) return 0;
    SendMessageW(inner.Handle(), WM_USER + 1, 2, 3);
    outerAfter = CurrentMessage();
    return 1;
  };
  SendMessageW(outer.Handle(), WM_USER, 7, 8);
  EXPECT_EQ(innerSaw.window, inner.Handle());
  EXPECT_EQ(innerSaw.wParam, 2u);
  EXPECT_EQ(outerAfter.window, outer.Handle());
  EXPECT_EQ(outerAfter.message, WM_USER);
  EXPECT_EQ(outerAfter.lParam, 8);
}

// One map entry per attached window, here 2; removing the last entry deletes the map, and the next
// attach makes a new one.
TEST_F(FrameworkWindowTest, TheObjectLetsGoAfterDestroyAndTheMapGoesWithTheLastWindow) {
  Probe parent, child;
  ASSERT_TRUE(parent.Make());
  ASSERT_TRUE(child.Make(parent.Handle()));
  ASSERT_NE(WindowMap::Current(), nullptr);
  EXPECT_EQ(WindowMap::Current()->Count(), 2);
  HWND old = child.Handle();
  DestroyWindow(child.Handle());
  EXPECT_EQ(child.Handle(), nullptr);
  EXPECT_EQ(Window::FromHandle(old), nullptr);
  EXPECT_TRUE(child.Saw(WM_DESTROY));
  // The object detaches at WM_DESTROY, so WM_NCDESTROY goes to the system default and never
  // reaches it.
  EXPECT_FALSE(child.Saw(WM_NCDESTROY)) << "after WM_DESTROY the system default answers";

  DestroyWindow(parent.Handle());
  EXPECT_EQ(WindowMap::Current(), nullptr) << "deleted with its last entry";
  Probe again;
  ASSERT_TRUE(again.Make());
  ASSERT_NE(WindowMap::Current(), nullptr) << "made anew by the next attach";
  EXPECT_EQ(WindowMap::Current()->Count(), 1);
}

// Destroying the object only detaches it; the window lives on and answers WM_USER with
// DefWindowProcW's 0.
TEST_F(FrameworkWindowTest, DestroyingTheObjectLeavesTheWindow) {
  HWND window;
  {
    Probe probe;
    ASSERT_TRUE(probe.Make());
    window = probe.Handle();
  }
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(Window::FromHandle(window), nullptr);
  EXPECT_EQ(SendMessageW(window, WM_USER, 0, 0), 0) << "messages reach the system default";
  EXPECT_EQ(WindowMap::Current(), nullptr);
  DestroyWindow(window);
}

// Subclassing puts FrameworkWindowProc in place of the window's procedure; claimed messages get
// the hook's answer, and unclaimed ones get PlainProc's.
TEST_F(FrameworkWindowTest, SubclassServesAForeignWindowAndDetachGivesItBack) {
  HWND plain = MakePlain();
  Probe probe;
  probe.hook = [](UINT message, WPARAM, LPARAM, LRESULT* result) {
    if (message != WM_USER + 1) return 0;
    *result = 9;
    return 1;
  };
  ASSERT_TRUE(probe.Subclass(plain));
  EXPECT_EQ(GetWindowLongW(plain, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(FrameworkWindowProc));
  EXPECT_EQ(SendMessageW(plain, WM_USER + 1, 0, 0), 9);
  EXPECT_EQ(SendMessageW(plain, WM_USER, 0, 0), 5) << "unhandled: the previous procedure";
  EXPECT_TRUE(probe.Saw(WM_USER));

  Probe second;
  EXPECT_FALSE(second.Subclass(plain)) << "already attached";
  EXPECT_EQ(GetWindowLongW(plain, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(FrameworkWindowProc));
  HWND other = MakePlain();
  EXPECT_FALSE(probe.Attach(other)) << "an object has one window";
  HWND gone = MakePlain();
  DestroyWindow(gone);
  // A destroyed handle is refused, and the object stays without a window.
  EXPECT_FALSE(second.Subclass(gone));
  EXPECT_EQ(second.Handle(), nullptr) << "not attached to a window that is no more";

  EXPECT_EQ(probe.Detach(), plain);
  EXPECT_EQ(GetWindowLongW(plain, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(PlainProc));
  EXPECT_EQ(SendMessageW(plain, WM_USER, 0, 0), 5);
  DestroyWindow(plain);
  DestroyWindow(other);

  // A framework window whose object let go: its procedure is already the
  // framework's, which must not become its own default.
  Probe first;
  // A framework window detached from its object still has FrameworkWindowProc. The adopter must
  // not save that as its previous procedure, or unclaimed messages would loop back; the test
  // expects 0 and the procedure unchanged after Detach.
  ASSERT_TRUE(first.Make());
  HWND framed = first.Detach();
  Probe adopter;
  ASSERT_TRUE(adopter.Subclass(framed));
  EXPECT_EQ(SendMessageW(framed, WM_USER, 0, 0), 0);
  EXPECT_TRUE(adopter.Saw(WM_USER));
  adopter.Detach();
  EXPECT_EQ(GetWindowLongW(framed, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(FrameworkWindowProc));
  DestroyWindow(framed);
}

// Default calls the previous procedure with the message being handled: PlainProc gives 5, and the
// hook answers 5 + 1 = 6.
TEST_F(FrameworkWindowTest, DefaultRunsTheDefaultOfTheMessageBeingHandled) {
  HWND plain = MakePlain();
  Probe probe;
  LRESULT defaulted = 0;
  probe.hook = [&](UINT message, WPARAM, LPARAM, LRESULT* result) {
    if (message != WM_USER) return 0;
    defaulted = probe.Default();
    *result = defaulted + 1;
    return 1;
  };
  probe.Subclass(plain);
  EXPECT_EQ(SendMessageW(plain, WM_USER, 0, 0), 6);
  EXPECT_EQ(defaulted, 5);
  probe.Detach();
  DestroyWindow(plain);
}

TEST_F(FrameworkWindowTest, InvalidateAndUpdatePaintTheWholeClientArea) {
  Probe probe;
  ASSERT_TRUE(probe.Make());
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);  // everything painted
  probe.seen.clear();
  probe.Invalidate(TRUE);
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(probe.Handle(), &update, FALSE));
  EXPECT_EQ(update.right, 50);
  probe.Update();
  EXPECT_TRUE(probe.Saw(WM_ERASEBKGND));
  EXPECT_TRUE(probe.Saw(WM_PAINT));
  // After Update the whole region has been painted, so no update rectangle remains.
  EXPECT_FALSE(GetUpdateRect(probe.Handle(), &update, FALSE));
}

// Handles arrive in falling order, so every look-up after an insert sorts.
TEST(WindowMapTest, FindsEveryObjectThroughInsertsReplacementsAndRemovals) {
  // The object pointers are never dereferenced, only stored and compared. Handles fall by 8 from
  // 0x9000, so handle(25) is 0x8F38 and handle(40) is 0x8EC0, which is never inserted.
  WindowMap map;
  Window* objects = reinterpret_cast<Window*>(0x1000);
  auto handle = [](int i) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x9000 - 8 * i)); };
  for (int i = 0; i < 26; ++i) map.Insert(handle(i), objects + i);
  EXPECT_EQ(map.Count(), 26);
  for (int i = 0; i < 26; ++i) ASSERT_EQ(map.ObjectAt(map.Find(handle(i))), objects + i) << i;
  // Inserting a known handle replaces its object instead of adding an entry.
  map.Insert(handle(3), objects + 99);
  EXPECT_EQ(map.Count(), 26) << "a known handle gets the new object";
  EXPECT_EQ(map.ObjectAt(map.Find(handle(3))), objects + 99);
  EXPECT_EQ(map.Find(handle(40)), -1);
  // Removing handles 0 to 10 leaves 15 entries; removing handle 0 a second time returns false.
  for (int i = 0; i < 11; ++i) ASSERT_TRUE(map.Remove(handle(i)));
  EXPECT_EQ(map.Count(), 15);
  EXPECT_FALSE(map.Remove(handle(0)));
  for (int i = 11; i < 26; ++i) ASSERT_EQ(map.ObjectAt(map.Find(handle(i))), objects + i) << i;
  EXPECT_EQ(map.Find(handle(0)), -1);
}

// A dialog-like parent with fake button and combo box children.
std::u16string comboItem = u"a rather long user name that does not fit";
// The check state is static and shared by all three fake controls. CB_GETLBTEXT ignores the buffer
// size, so the exchange helper itself must keep the copy inside the member.
LRESULT FakeControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  static LRESULT check = 0;
  switch (message) {
    case 0x00F0: return check;                  // BM_GETCHECK
    case 0x00F1: check = static_cast<LRESULT>(wParam); return 0;  // BM_SETCHECK
    case 0x0147: return 0;                      // CB_GETCURSEL
    case 0x0149: return static_cast<LRESULT>(comboItem.size());  // CB_GETLBTEXTLEN
    case 0x0148: {                              // CB_GETLBTEXT: copies all of it
      auto out = reinterpret_cast<WCHAR*>(lParam);
      std::copy(comboItem.begin(), comboItem.end(), out);
      out[comboItem.size()] = 0;
      return static_cast<LRESULT>(comboItem.size());
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

class Form : public Probe {
 public:
  // 32 units hold at most 31 characters and the terminator; user holds at most 7.
  WCHAR name[32] = {};
  WCHAR user[8] = {};
  int checked = 0;
  // Each helper works on the child whose ID it is given (10, 11 and 12), in the direction
  // UpdateData chooses.
  void ExchangeData(DataExchange& exchange) override {
    ExchangeText(exchange, 10, name, 32);
    ExchangeCheck(exchange, 11, checked);
    ExchangeComboText(exchange, 12, user, 8);
  }
};

TEST_F(FrameworkWindowTest, ExchangeHelpersCutTextsAndMendCheckStates) {
  WNDCLASSW c{};
  c.lpfnWndProc = FakeControlProc;
  c.lpszClassName = u"FrameworkTestControl";
  RegisterClassW(&c);
  Form form;
  ASSERT_TRUE(form.Make());
  for (int id : {10, 11, 12}) {
    CreateWindowExW(0, u"FrameworkTestControl", u"", WS_CHILD, 0, 0, 5, 5, form.Handle(),
                    reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
  }
  std::u16string forty(40, u'x');
  SetDlgItemTextW(form.Handle(), 10, forty.c_str());
  // Both 3 and -1 are outside the check states, so writing members to controls must reset the
  // member to 0 and leave the box unchecked. The box is checked first so that the reset is
  // visible.
  for (int bad : {3, -1}) {
    SendDlgItemMessageW(form.Handle(), 11, 0x00F1, 1, 0);
    form.checked = bad;
    EXPECT_EQ(form.UpdateData(FALSE), 1);  // members to controls: the text is overwritten by the empty name
    EXPECT_EQ(form.checked, 0) << bad << " is no check state";
    EXPECT_EQ(SendDlgItemMessageW(form.Handle(), 11, 0x00F0, 0, 0), 0) << "the box is unchecked";
  }

  SetDlgItemTextW(form.Handle(), 10, forty.c_str());
  // 2 is a valid check state and must survive being read back into the member.
  SendDlgItemMessageW(form.Handle(), 11, 0x00F1, 2, 0);
  form.UpdateData(TRUE);
  // 40 characters of text are cut to fit the 32-unit member.
  EXPECT_EQ(std::u16string(form.name), std::u16string(31, u'x')) << "31 characters and the terminator";
  EXPECT_EQ(form.checked, 2);
  // The combo item of more than 40 characters is cut to the 7 that fit in user.
  EXPECT_EQ(std::u16string(form.user), u"a rathe") << "the combo item is cut, not written past the member";
}

}  // namespace
