/*
 * Tests the dialog base on the platform's test windowing. Templates are registered under resource
 * ids, and dialogs run modally or modeless. Steps queued on the scripted host with Then drive each
 * dialog by posting messages and pressing keys. Probe records every message that reaches its
 * object and counts data exchanges in each direction. Posting turns OK and Cancel into the private
 * messages that the owner loop takes out. Every test starts and ends with a reset, and teardown
 * checks that no window object stays attached.
 */
#include "framework/dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/controls.h"
#include "platform/input.h"
#include "platform/surface.h"
#include "platform/test_host.h"
#include "platform/test_windows.h"

namespace {

// SAMPLE and FORM are registered in SetUp; MISSING never is, so its template cannot be found.
constexpr UINT SAMPLE = 9501;
constexpr UINT MISSING = 9599;
constexpr UINT FORM = 9502;

constexpr platform::DialogTemplate kSample = {
    .caption = u"Sample", .style = WS_POPUP | WS_CAPTION | DS_SETFONT, .cx = 138, .cy = 60, .fontName = u"System",
    .fontPointSize = 8};

// A form of real system controls, as the program's dialogs have them.
constexpr int NAME = 1002;
constexpr int MARK = 1015;
// The edit comes first in tab order, so it takes the focus at the start; the check box, OK and
// Cancel follow.
constexpr platform::DialogItem kFormItems[] = {
    {NAME, WC_EDIT, u"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 7, 7, 124, 14},
    {MARK, WC_BUTTON, u"PMS", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 7, 27, 50, 10},
    {IDOK, WC_BUTTON, u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 13, 45, 50, 14},
    {IDCANCEL, WC_BUTTON, u"Cancel", WS_VISIBLE | WS_TABSTOP, 73, 45, 50, 14},
};
constexpr platform::DialogTemplate kForm = {
    .caption = u"Form", .style = WS_POPUP | WS_CAPTION, .cx = 138, .cy = 66, .items = kFormItems};

// A dialog that logs what reaches it and may answer through a hook.
class Probe : public Dialog {
 public:
  explicit Probe(Window* parent = nullptr) : Dialog(SAMPLE, parent) {}

  // Every message that reached the object, in arrival order; Saw searches this list.
  std::vector<UINT> seen;
  int saves = 0;
  int loads = 0;
  std::function<void(Probe&)> onInit;

  int OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    seen.push_back(message);
    return Dialog::OnMessage(message, wParam, lParam, result);
  }
  int OnInitDialog(WPARAM wParam, LPARAM lParam) override {
    int answer = Dialog::OnInitDialog(wParam, lParam);
    if (onInit) onInit(*this);
    return answer;
  }
  // Counts loads (members to controls) and saves (controls to members) instead of moving any data.
  void ExchangeData(DataExchange& exchange) override { ++(exchange.save ? saves : loads); }
  bool Saw(UINT message) const { return std::find(seen.begin(), seen.end(), message) != seen.end(); }
};

// A modeless dialog as the owners use them: OK and Cancel are posted to itself.
class Posting : public Probe {
 public:
  // Saves the controls first, as the base OnOK does, so every OK counts a save even when the
  // accept step refuses it.
  void OnOK() override {
    UpdateData(TRUE);
    PostMessageW(Handle(), WM_DIALOG_OK, 0, 0);
  }
  void OnCancel() override { PostMessageW(Handle(), WM_DIALOG_CANCEL, 0, 0); }
};

class FrameworkDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wmtest::Reset();
    platform::RegisterDialogResource(SAMPLE, &kSample);
    platform::RegisterDialogResource(FORM, &kForm);
  }
  void TearDown() override {
    wmtest::Reset();
    EXPECT_EQ(WindowMap::Current(), nullptr) << "every window detached";
  }

  platform::ScriptedHost host_;
};

TEST_F(FrameworkDialogTest, CommandOneEndsAsOkWhateverItsCodeAndTwoAsCancel) {
  struct Case {
    WORD id;
    WORD code;
    INT_PTR result;
    int saves;
  } cases[] = {{IDOK, 0, IDOK, 1}, {IDOK, 0x1234, IDOK, 1}, {IDCANCEL, 0x0300, IDCANCEL, 0}};
  for (const Case& c : cases) {
    Probe dialog;
    // Posted from OnInitDialog so that the command arrives once the modal loop is running.
    dialog.onInit = [&](Probe& d) { PostMessageW(d.Handle(), WM_COMMAND, MAKEWPARAM(c.id, c.code), 0); };
    EXPECT_EQ(dialog.RunModal(), c.result) << c.code;
    EXPECT_EQ(dialog.loads, 1) << "members to controls at the start";
    EXPECT_EQ(dialog.saves, c.saves);
    EXPECT_EQ(dialog.Handle(), nullptr) << "detached when the dialog went";
  }
  EXPECT_EQ(host_.DryWaits(), 0);
}

TEST_F(FrameworkDialogTest, TypedTextAndATickReachTheMembersOnOk) {
  struct Form : Dialog {
    Form() : Dialog(FORM, nullptr) {}
    WCHAR name[32] = u"Unknown";
    int mark = 3;  // no check state: loaded as unchecked
    int markShown = -1;
    void ExchangeData(DataExchange& exchange) override {
      ExchangeText(exchange, NAME, name, 32);
      ExchangeCheck(exchange, MARK, mark);
    }
  } form;
  // These 53 characters go into a 32-character buffer, so the exchange keeps the first 31 plus the
  // terminator.
  std::u16string typed = u"A name far longer than the thirty-one characters kept";
  host_.Then([&] {
    form.markShown = static_cast<int>(SendDlgItemMessageW(form.Handle(), MARK, BM_GETCHECK, 0, 0));
    // The name was selected when the dialog began, so typing replaces it.
    for (WCHAR c : typed) platform::input::Char(c);
    // Tab moves to the check box and Space toggles it. Enter presses the default OK, which saves
    // both fields.
    platform::input::KeyDown(VK_TAB);
    platform::input::KeyDown(VK_SPACE);
    platform::input::KeyUp(VK_SPACE);
    platform::input::KeyDown(VK_RETURN);
  });
  EXPECT_EQ(form.RunModal(), IDOK);
  EXPECT_EQ(form.markShown, BST_UNCHECKED);
  EXPECT_EQ(std::u16string(form.name), typed.substr(0, 31));
  EXPECT_EQ(form.mark, BST_CHECKED);
  EXPECT_EQ(host_.DryWaits(), 0);
}

TEST_F(FrameworkDialogTest, TheDialogFillsTheWorkAreaInFrontOfItsOwner) {
  struct Owner : Window {
  } owner;
  ASSERT_TRUE(owner.Create(0, nullptr, u"owner", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr));
  Probe dialog(&owner);
  RECT work{}, rect{};
  HWND active = nullptr;
  bool ownerEnabled = true;
  // Read during WM_INITDIALOG, after the base has made the dialog full-screen. The dialog ends
  // there with 5, to show that RunModal returns what EndDialog was given.
  dialog.onInit = [&](Probe& d) {
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(d.Handle(), &rect);
    active = GetActiveWindow();
    ownerEnabled = IsWindowEnabled(owner.Handle());
    EndDialog(d.Handle(), 5);
  };
  EXPECT_EQ(dialog.RunModal(), 5);
  EXPECT_EQ(rect.left, work.left);
  EXPECT_EQ(rect.top, work.top);
  EXPECT_EQ(rect.right, work.right);
  EXPECT_EQ(rect.bottom, work.bottom);
  EXPECT_NE(active, nullptr);
  EXPECT_NE(active, owner.Handle()) << "the dialog came to the front";
  // The owner is disabled only while the dialog runs and is enabled again afterwards.
  EXPECT_FALSE(ownerEnabled);
  EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
}

TEST_F(FrameworkDialogTest, AMissingTemplateFails) {
  Dialog absent(MISSING, nullptr);
  EXPECT_EQ(absent.RunModal(), -1);
  Probe modeless;
  EXPECT_EQ(Dialog::CreateModeless(&modeless, MISSING, nullptr), 0);
  EXPECT_EQ(modeless.Handle(), nullptr);
  // Neither the modal nor the modeless attempt leaves a window behind: the desktop has no child.
  EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), nullptr);
}

TEST_F(FrameworkDialogTest, AWindowMayRunADialogFromItsCreate) {
  struct Frame : Window {
    Probe dialog{this};
    INT_PTR result = 0;
    int OnMessage(UINT message, WPARAM, LPARAM, LRESULT*) override {
      if (message == WM_CREATE) {
        // The frame is still inside its WM_CREATE here, so the dialog runs over a window whose
        // creation has not yet returned.
        dialog.onInit = [](Probe& d) { PostMessageW(d.Handle(), WM_COMMAND, IDOK, 0); };
        result = dialog.RunModal();
      }
      return 0;
    }
  } frame;
  ASSERT_TRUE(frame.Create(0, nullptr, u"frame", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr));
  EXPECT_EQ(frame.result, IDOK);
  EXPECT_TRUE(frame.dialog.Saw(WM_INITDIALOG));
  // The frame's own attachment survives the nested dialog attaching and detaching.
  EXPECT_EQ(Window::FromHandle(frame.Handle()), &frame);
}

TEST_F(FrameworkDialogTest, TheOwnerLoopTakesOutTheModelessDialogsPrivateMessages) {
  Posting dialog;
  ASSERT_TRUE(Dialog::CreateModeless(&dialog, SAMPLE, nullptr));
  ShowWindow(dialog.Handle(), SW_SHOW);
  int asked = 0;
  // The first OK is refused (the dialog goes on), the second accepted.
  host_.Then([&] { PostMessageW(dialog.Handle(), WM_COMMAND, IDOK, 0); });
  host_.Then([&] { PostMessageW(dialog.Handle(), WM_COMMAND, MAKEWPARAM(IDOK, 7), 0); });
  // accept answers false on the first ask and true on the second, so the first OK leaves the
  // dialog running. Notification code 7 changes nothing, and both OKs saved the fields.
  EXPECT_TRUE(RunOwnerLoop(dialog.Handle(), [&] { return ++asked == 2; }));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(dialog.saves, 2);
  EXPECT_FALSE(dialog.Saw(WM_DIALOG_OK)) << "taken out before dispatch";

  host_.Then([&] { PostMessageW(dialog.Handle(), WM_COMMAND, IDCANCEL, 0); });
  // Cancel ends the loop without calling accept, so the counter in this lambda stays unchanged.
  EXPECT_FALSE(RunOwnerLoop(dialog.Handle(), [&] { return ++asked, true; }));
  EXPECT_EQ(asked, 2) << "Cancel asks nothing";
  EXPECT_FALSE(dialog.Saw(WM_DIALOG_CANCEL));

  // Escape reaches a modeless dialog through the loop too.
  host_.Then([] { platform::input::KeyDown(VK_ESCAPE); });
  // The loop's dialog keyboard handling turns Escape into Cancel, and Posting's OnCancel posts the
  // cancel message.
  EXPECT_FALSE(RunOwnerLoop(dialog.Handle(), [] { return true; }));
  EXPECT_EQ(host_.DryWaits(), 0);

  host_.Then([] { PostQuitMessage(6); });
  // A quit request ends the loop as cancelled and stays posted, with its exit code 6, for the
  // loops around it.
  EXPECT_FALSE(RunOwnerLoop(dialog.Handle(), [] { return true; }));
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit request stays posted";
  EXPECT_EQ(msg.wParam, 6u);
  DestroyWindow(dialog.Handle());
}

// A full-screen dialog follows the screen: narrower than its template, its
// controls are drawn closer together inside the edge; back at the width it
// was made for, they are where the template put them.
TEST_F(FrameworkDialogTest, AResizedScreenLaysTheDialogOutAgain) {
  Dialog dialog(FORM, nullptr);
  ASSERT_TRUE(Dialog::CreateModeless(&dialog, FORM, nullptr));
  // Gives each child's window rectangle in the dialog's client coordinates, in z-order.
  auto rects = [&] {
    std::vector<RECT> out;
    for (HWND c = GetWindow(dialog.Handle(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      RECT r{};
      GetWindowRect(c, &r);
      MapWindowPoints(nullptr, dialog.Handle(), reinterpret_cast<POINT*>(&r), 2);
      out.push_back(r);
    }
    return out;
  };
  const std::vector<RECT> made = rects();
  ASSERT_EQ(made.size(), 4u);
  const LONG edge = made[0].right;  // the name field, the widest

  // The screen is narrowed to three quarters of the widest control's right edge, so the template
  // no longer fits.
  platform::ResizeScreen(edge * 3 / 4, 320);
  RECT client{};
  GetClientRect(dialog.Handle(), &client);
  ASSERT_LT(client.right, edge);
  for (const RECT& r : rects()) {
    EXPECT_GE(r.left, 0);
    EXPECT_LE(r.right, client.right);
  }
  const std::vector<RECT> narrow = rects();
  EXPECT_LT(narrow[3].left, made[3].left) << "Cancel moved in";
  EXPECT_LE(narrow[2].right, narrow[3].left) << "and still clear of OK";

  // Back at 240 wide, every control returns exactly to its template position, because the layout
  // starts again from the rects taken at WM_INITDIALOG.
  platform::ResizeScreen(240, 320);
  const std::vector<RECT> back = rects();
  for (size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(back[i].left, made[i].left) << i;
    EXPECT_EQ(back[i].right, made[i].right) << i;
    EXPECT_EQ(back[i].top, made[i].top) << i;
  }
  DestroyWindow(dialog.Handle());
}

}  // namespace
