/*
 * Drives the dialog manager through its public calls on windows of the test class "WmTest", with a
 * hook that answers WM_GETDLGCODE for each control by id. A shared procedure records WM_INITDIALOG
 * and WM_COMMAND in `seen` and can end the dialog. Tests set `seen` and `editCode` before making a
 * dialog, then feed keys, characters or a quit request through the host and check focus, commands
 * and logged messages. SetUp resets `seen` and `editCode`, so cases do not leak into each other.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/last_error.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/test_host.h"
#include "platform/test_windows.h"

using namespace wmtest;
namespace input = platform::input;

namespace {

constexpr int EDIT = 1001;
constexpr int HIDDEN = 1002;
constexpr int OFF = 1003;

// Test controls: what each answers to WM_GETDLGCODE, by id.
UINT CodeOf(int id) {
  switch (id) {
    // OK says it is the default push button, so DM_GETDEFID finds it while no DM_SETDEFID has set
    // an id.
    case IDOK: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case IDCANCEL: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    // Wanting characters keeps typed letters away from mnemonics, and DLGC_HASSETSEL makes
    // FocusControl select the whole text.
    case EDIT: return DLGC_WANTCHARS | DLGC_HASSETSEL;
  }
  return 0;
}
// The keyboard cases set DLGC_WANTALLKEYS or DLGC_WANTTAB here to see which keys the edit keeps.
UINT editCode = 0;  // replaces the edit's answer when set

constexpr DWORD SHOWN = WS_VISIBLE | WS_TABSTOP;
// Tab order traced: HIDDEN lacks WS_VISIBLE, the label lacks WS_TABSTOP and OFF is disabled. The
// round of tab stops is therefore EDIT, OK, Cancel.
constexpr platform::DialogItem kItems[] = {
    {EDIT, u"WmTest", u"first", SHOWN, 7, 7, 60, 14},
    {HIDDEN, u"WmTest", u"hidden", WS_TABSTOP, 7, 25, 60, 14},
    {-1, u"WmTest", u"label", WS_VISIBLE, 7, 43, 60, 8},
    {OFF, u"WmTest", u"off", SHOWN | WS_DISABLED, 7, 55, 60, 14},
    {IDOK, u"WmTest", u"OK", SHOWN, 13, 88, 50, 14},
    {IDCANCEL, u"WmTest", u"Cancel", SHOWN, 73, 88, 50, 14},
};
// WS_VISIBLE makes CreateDialogIndirectParamW show it. fontName is not read when the dialog is
// laid out.
constexpr platform::DialogTemplate kDialog = {
    .caption = u"Sample", .style = WS_POPUP | WS_CAPTION | DS_SETFONT | WS_VISIBLE, .cx = 138, .cy = 109,
    .fontName = u"System", .fontPointSize = 8, .items = kItems};
// Without WS_VISIBLE a modeless dialog stays hidden, while DialogBoxIndirectParamW shows it anyway
// before its loop.
constexpr platform::DialogTemplate kHiddenDialog = {.caption = u"Modal", .style = WS_POPUP | WS_CAPTION,
                                                    .cx = 138, .cy = 109, .items = kItems};

// What the dialog procedure of the tests saw and how it answers.
struct Seen {
  std::vector<int> commands;
  WPARAM initWParam = 0;
  LPARAM initLParam = 0;
  // TRUE asks MakeDialog to focus the first tab stop passed in wParam.
  INT_PTR initAnswer = TRUE;
  INT_PTR endWith = 0;  // nonzero: EndDialog with it at the first command
  bool endAtInit = false;
};
Seen seen;

INT_PTR TestProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    seen.initWParam = wParam;
    seen.initLParam = lParam;
    // Ending during WM_INITDIALOG marks the loop ended before it starts, so the dialog is never
    // shown and no message is waited for.
    if (seen.endAtInit) EndDialog(dialog, 9);
    return seen.initAnswer;
  }
  if (message == WM_COMMAND) {
    seen.commands.push_back(LOWORD(wParam));
    if (seen.endWith) EndDialog(dialog, seen.endWith);
    // A nonzero answer to WM_COMMAND makes DefDlgProcW return 0 and skip the default handling.
    return TRUE;
  }
  return FALSE;
}

class DialogManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    ClassName();
    seen = Seen{};
    editCode = 0;
    CreationHook() = [](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (message != WM_GETDLGCODE) return std::nullopt;
      int id = GetDlgCtrlID(window);
      // Only WM_GETDLGCODE is answered. Every other message gets nullopt and goes on to the
      // window's own handling.
      return id == EDIT && editCode ? editCode : CodeOf(id);
    };
  }
  void TearDown() override { Reset(); }

  platform::ScriptedHost host_;
};

TEST_F(DialogManagerTest, TheTemplateIsLaidOutInTheSystemFontsUnitsAndInitialised) {
  HWND dialog = CreateDialogIndirectParamW(nullptr, &kDialog, nullptr, TestProc, 42);
  ASSERT_TRUE(dialog);
  LONG base = GetDialogBaseUnits();
  auto px = [&](int units, bool vertical) {
    // Same rounding as Scale for nonnegative units: a quarter of the width and an eighth of the
    // height, rounded to nearest. With a width of 7, 138 units give (966 + 2) / 4 = 242 pixels.
    return vertical ? (units * HIWORD(base) + 4) / 8 : (units * LOWORD(base) + 2) / 4;
  };
  RECT client{};
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, px(138, false));
  EXPECT_EQ(client.bottom, px(109, true));
  WCHAR caption[16];
  GetWindowTextW(dialog, caption, 16);
  EXPECT_EQ(std::u16string(caption), u"Sample");

  HWND ok = GetDlgItem(dialog, IDOK);
  ASSERT_TRUE(ok);
  RECT r{};
  GetWindowRect(ok, &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, px(13, false));
  EXPECT_EQ(r.top, px(88, true));
  EXPECT_EQ(r.right - r.left, px(50, false));
  EXPECT_EQ(r.bottom - r.top, px(14, true));
  // OK's template rectangle in dialog units: 13 + 50 = 63 and 88 + 14 = 102.
  RECT mapped{13, 88, 63, 102};
  MapDialogRect(dialog, &mapped);
  EXPECT_EQ(mapped.left, r.left);
  EXPECT_EQ(mapped.bottom, r.bottom);

  // Controls are made in template order, so child order is tab order.
  EXPECT_EQ(GetWindow(dialog, GW_CHILD), GetDlgItem(dialog, EDIT)) << "the first control comes first";
  EXPECT_EQ(seen.initWParam, reinterpret_cast<WPARAM>(GetDlgItem(dialog, EDIT))) << "the first tab stop";
  EXPECT_EQ(seen.initLParam, 42);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, EDIT));
  EXPECT_TRUE(IsWindowVisible(dialog));
  // With no owner the dialog is a top-level popup.
  EXPECT_EQ(GetParent(dialog), nullptr);
  DestroyWindow(dialog);
}

TEST_F(DialogManagerTest, AProcedureThatSetsTheFocusItselfKeepsIt) {
  seen.initAnswer = FALSE;
  HWND dialog = CreateDialogIndirectParamW(nullptr, &kHiddenDialog, nullptr, TestProc, 0);
  ASSERT_TRUE(dialog);
  // FALSE from WM_INITDIALOG stops MakeDialog from focusing EDIT, and TestProc sets no focus.
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_FALSE(IsWindowVisible(dialog)) << "no WS_VISIBLE in the template";
  DestroyWindow(dialog);
}

TEST_F(DialogManagerTest, KeysMoveBetweenTabStopsAndPressButtons) {
  struct Case {
    const char* what;
    int focus;
    UINT key;
    bool shift;
    UINT editWants;
    int focusAfter;
    std::vector<int> commands;
  } cases[] = {
      {"Tab skips hidden, disabled and non-tab-stop controls", EDIT, VK_TAB, false, 0, IDOK, {}},
      {"Tab goes round", IDCANCEL, VK_TAB, false, 0, EDIT, {}},
      {"Shift+Tab goes back round", EDIT, VK_TAB, true, 0, IDCANCEL, {}},
      {"Enter presses the default button", EDIT, VK_RETURN, false, 0, EDIT, {IDOK}},
      {"Enter presses the focused push button", IDCANCEL, VK_RETURN, false, 0, IDCANCEL, {IDCANCEL}},
      {"Escape is Cancel", EDIT, VK_ESCAPE, false, 0, EDIT, {IDCANCEL}},
      {"a control that wants Enter gets it", EDIT, VK_RETURN, false, DLGC_WANTALLKEYS, EDIT, {}},
      {"a control that wants Tab gets it", EDIT, VK_TAB, false, DLGC_WANTTAB, EDIT, {}},
      {"wanting every key does not keep Tab", EDIT, VK_TAB, false, DLGC_WANTALLKEYS, IDOK, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seen = Seen{};
    editCode = c.editWants;
    HWND dialog = CreateDialogIndirectParamW(nullptr, &kDialog, nullptr, TestProc, 0);
    ASSERT_TRUE(dialog);
    SetFocus(GetDlgItem(dialog, c.focus));
    // Pumped before the log is cleared, so only traffic caused by the key is checked afterwards.
    PumpDialog(dialog);
    Log().clear();
    if (c.shift) input::KeyDown(VK_SHIFT);
    input::KeyDown(c.key);
    input::KeyUp(c.key);
    if (c.shift) input::KeyUp(VK_SHIFT);
    PumpDialog(dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, c.focusAfter));
    EXPECT_EQ(seen.commands, c.commands);
    // A key the edit keeps falls through to TranslateMessage. The test expects exactly one WM_CHAR
    // to reach the edit, and its code is below 0x20, so no mnemonic is looked for.
    if (c.focusAfter == EDIT && c.editWants) {
      auto chars = Only(WM_CHAR);
      ASSERT_EQ(chars.size(), 1u);
      EXPECT_EQ(chars[0].window, GetDlgItem(dialog, EDIT));
    }
    DestroyWindow(dialog);
  }
}

// A translated caption marks a letter of its own script; typed in either
// case where the focus takes no characters, it presses that button.
TEST_F(DialogManagerTest, ATypedLetterPressesTheButtonThatMarksItInAnyScript) {
  constexpr platform::DialogItem items[] = {
      {IDOK, u"WmTest", u"&Über", SHOWN, 13, 88, 50, 14},
      {IDCANCEL, u"WmTest", u"О&тмена", SHOWN, 73, 88, 50, 14},
  };
  const platform::DialogTemplate translated = {
      .caption = u"Sample", .style = WS_POPUP | WS_CAPTION | DS_SETFONT | WS_VISIBLE, .cx = 138, .cy = 109,
      .fontName = u"System", .fontPointSize = 8, .items = items};
  struct Case {
    WCHAR typed;
    int pressed;  // 0: none
  } const cases[] = {
      {u'ü', IDOK}, {u'Ü', IDOK}, {u'т', IDCANCEL}, {u'Т', IDCANCEL}, {u'u', 0}, {u'о', 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.typed));
    HWND dialog = CreateDialogIndirectParamW(nullptr, &translated, nullptr, TestProc, 0);
    ASSERT_TRUE(dialog);
    // OK's dialog code lacks DLGC_WANTCHARS, so typed characters are tried as mnemonics.
    SetFocus(GetDlgItem(dialog, IDOK));
    PumpDialog(dialog);
    Log().clear();
    input::Char(c.typed);
    PumpDialog(dialog);
    const auto clicks = Only(BM_CLICK);
    if (c.pressed) {
      ASSERT_EQ(clicks.size(), 1u);
      EXPECT_EQ(clicks[0].window, GetDlgItem(dialog, c.pressed));
    } else {
      EXPECT_TRUE(clicks.empty());
    }
    DestroyWindow(dialog);
  }
}

TEST_F(DialogManagerTest, ANewDefaultButtonTakesEnterAndTheLook) {
  HWND dialog = CreateDialogIndirectParamW(nullptr, &kDialog, nullptr, TestProc, 0);
  ASSERT_TRUE(dialog);
  // No id is stored yet, so DM_GETDEFID scans the children and finds OK by its DLGC_DEFPUSHBUTTON.
  EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID)) << "the button that says so";
  Log().clear();
  SendMessageW(dialog, DM_SETDEFID, IDCANCEL, 0);
  // Once an id is stored the scan is skipped, even though OK still answers DLGC_DEFPUSHBUTTON.
  EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDCANCEL, DC_HASDEFID));
  auto styles = Only(BM_SETSTYLE);
  // SetDefaultId restyles the old default first, then the new one.
  ASSERT_EQ(styles.size(), 2u);
  EXPECT_EQ(styles[0].window, GetDlgItem(dialog, IDOK));
  EXPECT_EQ(styles[0].wParam, BS_PUSHBUTTON);
  EXPECT_EQ(styles[1].window, GetDlgItem(dialog, IDCANCEL));
  EXPECT_EQ(styles[1].wParam, BS_DEFPUSHBUTTON);

  SetFocus(GetDlgItem(dialog, EDIT));
  input::KeyDown(VK_RETURN);
  PumpDialog(dialog);
  // From the edit, Enter goes to DefaultId, which is now Cancel.
  EXPECT_EQ(seen.commands, std::vector<int>{IDCANCEL});
  DestroyWindow(dialog);
}

TEST_F(DialogManagerTest, AModalDialogDisablesItsOwnerUntilItEnds) {
  HWND owner = Make(nullptr, 0, 0, 240, 320, WS_VISIBLE, 0, 0, u"owner");
  HWND child = Make(owner, 0, 0, 50, 50);
  SetActiveWindow(owner);
  seen.endWith = 7;
  bool ownerDisabled = false;
  // Runs while the modal loop waits: the owner must already be disabled. Enter then reaches the
  // focused edit and presses OK.
  host_.Then([&] {
    ownerDisabled = !IsWindowEnabled(owner);
    input::KeyDown(VK_RETURN);
  });
  // A child as the owner stands for its top-level window.
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &kHiddenDialog, child, TestProc, 0), 7);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  // EndDialog enables the owner before hiding the dialog, so activation can return to it.
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_EQ(seen.commands, std::vector<int>{IDOK});
  EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), owner) << "the dialog is gone";
  EXPECT_EQ(host_.DryWaits(), 0);
}

TEST_F(DialogManagerTest, EndingAtInitialisationOrClosingEndsTheLoop) {
  seen.endAtInit = true;
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &kHiddenDialog, nullptr, TestProc, 0), 9);
  EXPECT_EQ(host_.DryWaits(), 0) << "no wait at all";

  // Closing the host window while the dialog runs: Cancel, as the procedure decides.
  seen = Seen{};
  seen.endWith = IDCANCEL;
  host_.Then([] { input::Quit(); });
  // The loop also returns IDCANCEL when it stops without EndDialog. The command list shows the
  // procedure was asked.
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &kHiddenDialog, nullptr, TestProc, 0), IDCANCEL);
  EXPECT_EQ(seen.commands, std::vector<int>{IDCANCEL});
}

TEST_F(DialogManagerTest, AMissingTemplateFailsWithoutTouchingTheOwner) {
  HWND owner = Make(nullptr, 0, 0, 100, 100);
  // DialogBoxIndirectParamW disables the owner before MakeDialog fails and enables it again on the
  // way out.
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, nullptr, owner, TestProc, 0), -1);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(CreateDialogIndirectParamW(nullptr, nullptr, owner, TestProc, 0), nullptr);

  // A control of an unknown class fails the whole dialog.
  static constexpr platform::DialogItem broken[] = {{5, u"NoSuchClass", u"", WS_VISIBLE, 0, 0, 10, 10}};
  static constexpr platform::DialogTemplate withBroken = {.style = WS_POPUP, .cx = 50, .cy = 50, .items = broken};
  // A control that cannot be made destroys the half-built dialog, and MakeDialog keeps
  // CreateWindowExW's last error across DestroyWindow.
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &withBroken, owner, TestProc, 0), -1);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), owner) << "nothing left behind";
  // The owner has no entry in the dialog map, so EndDialog fails.
  EXPECT_EQ(EndDialog(owner, 1), FALSE) << "not a dialog";
}

// The outer dialog opens the inner one from a handler; the inner one asks to quit.
INT_PTR innerResult = 0;

INT_PTR QuittingProc(HWND, UINT message, WPARAM, LPARAM) {
  // The inner loop's GetMessageW returns 0 for this quit request. The loop posts the request again
  // and stops without EndDialog, so it returns IDCANCEL.
  if (message == WM_INITDIALOG) PostQuitMessage(3);
  return FALSE;
}

INT_PTR OpeningProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  // Posting defers opening the inner dialog until the outer loop runs, rather than during
  // initialisation.
  if (message == WM_INITDIALOG) PostMessageW(dialog, WM_USER, 0, 0);
  if (message != WM_USER) return FALSE;
  // The outer dialog owns the inner one and is disabled while the inner loop runs.
  innerResult = DialogBoxIndirectParamW(nullptr, &kHiddenDialog, dialog, QuittingProc, 0);
  return TRUE;
}

TEST_F(DialogManagerTest, AQuitRequestEndsNestedLoopsAndStaysPosted) {
  innerResult = 0;
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &kHiddenDialog, nullptr, OpeningProc, 0), IDCANCEL);
  EXPECT_EQ(innerResult, IDCANCEL);
  MSG msg;
  // The request was posted again by both loops, so it is still queued with its exit code. Removing
  // it keeps it from reaching later tests.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the program's own loop ends too";
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_EQ(host_.DryWaits(), 0);
}

}  // namespace
