#include "platform/shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/bitmap_resources.h"
#include "platform/host.h"
#include "platform/input.h"
#include "platform/surface.h"
#include "platform/test_windows.h"

using namespace wmtest;
namespace input = platform::input;

namespace {

constexpr UINT ABOUT = 11, HELP = 12, EXIT = 13, SHOW_A = 21, SHOW_B = 22, GREY = 23;
constexpr UINT TOOLS = 40, IMAGE_A = 41, IMAGE_B = 42, IMAGE_C = 43, IMAGE_D = 44;

// Tools: About, Help, separator, Options > (Show A, Show B, Grey), Exit;
// every item but About and Show B with an underlined letter.
const platform::MenuResourceItem kMenu[] = {
    {MF_POPUP | MF_END, 0, u"Tools"},
    {0, ABOUT, u"About"},
    {0, HELP, u"&Help"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_POPUP, 0, u"&Options"},
    {0, SHOW_A, u"Show &A"},
    {MF_CHECKED, SHOW_B, u"Show B"},
    {MF_GRAYED | MF_END, GREY, u"&Grey"},
    {MF_END, EXIT, u"E&xit"},
};

// A drop-down, a check button, a check group of two and a plain button.
const platform::ToolbarButtonResource kButtons[] = {
    {I_IMAGENONE, TOOLS, TBSTATE_ENABLED, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE, u"Tools", 0},
    {0, IMAGE_A, TBSTATE_ENABLED, TBSTYLE_CHECK, nullptr, 0},
    {1, IMAGE_B, TBSTATE_ENABLED | TBSTATE_CHECKED, TBSTYLE_CHECKGROUP, nullptr, 0},
    {2, IMAGE_C, TBSTATE_ENABLED, TBSTYLE_CHECKGROUP, nullptr, 0},
    {3, IMAGE_D, TBSTATE_ENABLED, TBSTYLE_BUTTON, nullptr, 0},
};

constexpr UINT MENU_ID = 900, TOOLBAR_ID = 901, BITMAP_ID = 902;
const std::vector<DWORD> kImages(4 * 16 * 16, 0x00C03030);

void RegisterTestResources() {
  platform::RegisterMenuResource({MENU_ID, kMenu, std::size(kMenu)});
  platform::RegisterToolbarResource({TOOLBAR_ID, MENU_ID, kButtons, std::size(kButtons)});
  platform::RegisterBitmapResource(
      {BITMAP_ID, platform::BitmapFormat::Rgb32, 64, 16, kImages.data(), kImages.size() * sizeof(DWORD)});
}

// What the host was told about text input.
class RecordingHost : public platform::Host {
 public:
  void WaitForInput(int) override {}
  void Present(const RECT&) override {}
  void SetTextInput(bool on) override { calls.push_back(on); }
  std::vector<bool> calls;
};

TBBUTTONINFOW Info(DWORD mask) {
  TBBUTTONINFOW info{};
  info.cbSize = sizeof(info);
  info.dwMask = mask;
  return info;
}

int RowHeight() {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return tm.tmHeight + 8;
}

void Tap(int x, int y) {
  input::StylusDown(x, y);
  input::StylusUp(x, y);
}

void Key(UINT key) {
  input::KeyDown(key);
  input::KeyUp(key);
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    RegisterTestResources();
    platform::StartShell();
    owner = Make(nullptr, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, WS_VISIBLE, 0, 0, u"Diary");
    Pump();
    Log().clear();
  }
  void TearDown() override { Reset(); }

  HWND MakeBar() {
    SHMENUBARINFO info{};
    info.cbSize = sizeof(info);
    info.hwndParent = owner;
    info.nToolBarId = TOOLBAR_ID;
    info.nBmpId = BITMAP_ID;
    info.cBmpImages = 4;
    EXPECT_TRUE(SHCreateMenuBar(&info));
    Pump();
    Log().clear();
    return info.hwndMB;
  }

  // The centre of a button in screen coordinates, -1 when it takes no room.
  POINT ButtonCentre(HWND bar, UINT command) {
    RECT frame{};
    GetWindowRect(bar, &frame);
    int x = 0;
    for (const auto& b : kButtons) {
      TBBUTTONINFOW info = Info(TBIF_STATE | TBIF_SIZE);
      SendMessageW(bar, TB_GETBUTTONINFOW, b.command, reinterpret_cast<LPARAM>(&info));
      if (b.command == command) {
        if (info.fsState & TBSTATE_HIDDEN) return {-1, -1};
        return {frame.left + x + info.cx / 2, frame.top + BAR_MIDDLE};
      }
      if (!(info.fsState & TBSTATE_HIDDEN)) x += info.cx;
    }
    return {-1, -1};
  }

  BYTE State(HWND bar, UINT command) {
    TBBUTTONINFOW info = Info(TBIF_STATE);
    EXPECT_GE(SendMessageW(bar, TB_GETBUTTONINFOW, command, reinterpret_cast<LPARAM>(&info)), 0);
    return info.fsState;
  }

  std::vector<UINT> Commands() {
    std::vector<UINT> out;
    for (const Logged& l : Only(WM_COMMAND)) {
      if (l.window == owner) out.push_back(LOWORD(l.wParam));
    }
    return out;
  }

  static constexpr int BAR_MIDDLE = 13;
  HWND owner = nullptr;
};

TEST_F(ShellTest, ChecksAndGreyStatesReachIntoSubMenusByCommand) {
  HMENU bar = LoadMenuW(nullptr, MAKEINTRESOURCEW(MENU_ID));
  ASSERT_TRUE(bar);
  HMENU tools = GetSubMenu(bar, 0);
  ASSERT_EQ(GetMenuItemCount(tools), 5);
  EXPECT_EQ(GetMenuState(tools, 2, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
  HMENU options = GetSubMenu(tools, 3);
  ASSERT_EQ(GetMenuItemCount(options), 3);
  EXPECT_EQ(GetMenuItemID(tools, 4), EXIT) << "the item after the pop-up's end is the menu's again";

  EXPECT_EQ(CheckMenuItem(tools, SHOW_B, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(CheckMenuItem(tools, SHOW_A, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(GetMenuState(options, SHOW_A, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  EXPECT_EQ(GetMenuState(options, SHOW_B, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(EnableMenuItem(bar, GREY, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
  EXPECT_EQ(GetMenuState(options, GREY, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_EQ(CheckMenuItem(tools, 777, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));
  EXPECT_EQ(GetMenuState(tools, 777, MF_BYCOMMAND), static_cast<UINT>(-1));

  WCHAR text[4];
  EXPECT_EQ(GetMenuStringW(tools, ABOUT, text, 4, MF_BYCOMMAND), 3);
  EXPECT_EQ(std::u16string(text), u"Abo") << "cut to the buffer";
  EXPECT_EQ(GetMenuStringW(tools, EXIT, text, 4, MF_BYCOMMAND), 3);
  EXPECT_EQ(std::u16string(text), u"E&x") << "the mark of the underlined letter is the item's text";
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(options)) << "sub-menus go with their menu";
  EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCEW(12345)), nullptr);
}

TEST_F(ShellTest, APopUpMenuIsPickedByTapOrByKeys) {
  HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(MENU_ID));
  HMENU tools = GetSubMenu(menu, 0);
  int row = RowHeight();
  const int left = 20, top = 60;
  auto rowY = [&](int index) { return top + 1 + index * row + row / 2; };  // rows above the separator

  Tap(left + 10, rowY(1));
  EXPECT_EQ(TrackPopupMenu(tools, TPM_RETURNCMD, left, top, 0, owner, nullptr), static_cast<BOOL>(HELP));

  // Down, Down skips nothing yet; the third Down jumps the separator to Options, Right opens it.
  for (UINT key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}) Key(key);
  EXPECT_EQ(TrackPopupMenu(tools, TPM_RETURNCMD, left, top, 0, owner, nullptr), static_cast<BOOL>(SHOW_B));

  // Up wraps to Exit, then Options; Right opens it on its first item, Up wraps
  // to the grey item, which Enter cannot choose; Escape closes the sub-menu, then the menu.
  for (UINT key : {VK_UP, VK_UP, VK_RIGHT, VK_UP, VK_RETURN, VK_ESCAPE, VK_ESCAPE}) Key(key);
  EXPECT_EQ(TrackPopupMenu(tools, TPM_RETURNCMD, left, top, 0, owner, nullptr), 0);

  // Without TPM_RETURNCMD the owner gets the command, posted.
  Tap(left + 10, rowY(0));
  EXPECT_TRUE(TrackPopupMenu(tools, 0, left, top, 0, owner, nullptr));
  EXPECT_TRUE(Commands().empty());
  Pump();
  EXPECT_EQ(Commands(), std::vector<UINT>{ABOUT});
  EXPECT_FALSE(Only(WM_INITMENUPOPUP).empty()) << "the owner may set the items up first";
  DestroyMenu(menu);
}

TEST_F(ShellTest, AnUnderlinedLetterActsAsEnterOnItsItemAndTheMenuKeysCloseIt) {
  HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(MENU_ID));
  HMENU tools = GetSubMenu(menu, 0);
  struct Case {
    std::vector<UINT> keys;
    UINT chosen;
  } const cases[] = {
      {{'O', 'A'}, SHOW_A},                  // opens Options, chooses in it
      {{'H'}, HELP},
      {{'Q', 'O', 'G', VK_ESCAPE, 'X'}, EXIT},  // no item has Q; the grey one stays; Escape back to Tools
      {{'O', VK_F10}, 0},                    // the keys that open a menu close every level
      {{VK_MENU}, 0},
      {{VK_APPS}, 0},
      {{VK_F1}, 0},
  };
  for (const Case& c : cases) {
    for (UINT key : c.keys) Key(key);
    EXPECT_EQ(TrackPopupMenu(tools, TPM_RETURNCMD, 20, 60, 0, owner, nullptr), static_cast<BOOL>(c.chosen))
        << c.keys.size() << " keys, the first " << c.keys[0];
    Pump();  // nothing left behind for the next case
  }
  DestroyMenu(menu);
}

// Translated menus underline letters of every script. What a keyboard sends
// for one press: the key's code where the device has one (A-Z, 0-9), then
// the text it types, which alone carries an accented or Cyrillic letter.
TEST_F(ShellTest, ATypedLetterChoosesItsItemInAnyScriptAndCase) {
  constexpr UINT EDIT = 24, OTHER = 25, FIR = 26;
  const platform::MenuResourceItem items[] = {
      {MF_POPUP | MF_END, 0, u"Tools"},
      {0, HELP, u"&Help"},
      {0, ABOUT, u"&Über"},
      {0, EDIT, u"&Édition"},
      {MF_POPUP, 0, u"&Options"},
      {0, OTHER, u"&Other"},
      {MF_END, FIR, u"&Ёлка"},
      {MF_END, EXIT, u"Вы&ход"},
  };
  constexpr UINT SCRIPTS_MENU = 903;
  platform::RegisterMenuResource({SCRIPTS_MENU, items, std::size(items)});
  HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(SCRIPTS_MENU));
  HMENU tools = GetSubMenu(menu, 0);
  struct Press {
    UINT key;  // 0: the key has no code on the device
    WCHAR typed;
  };
  struct Case {
    std::vector<Press> presses;
    UINT chosen;
  } const cases[] = {
      {{{'H', u'h'}}, HELP},
      {{{'H', u'H'}}, HELP},                  // with Shift
      {{{0, u'ü'}}, ABOUT},
      {{{0, u'Ü'}}, ABOUT},
      {{{0, u'é'}}, EDIT},
      {{{0, u'É'}}, EDIT},
      {{{0, u'х'}}, EXIT},                    // a Russian layout's letter, lower and upper case
      {{{0, u'Х'}}, EXIT},
      {{{0, u'o'}, {0, u'ё'}}, FIR},          // text alone opens the sub-menu and chooses in it
      {{{'O', u'o'}, {0, u'Ё'}}, FIR},        // the key opened it: its text is not taken again there
      {{{'O', u'o'}, {'O', u'o'}}, OTHER},
      {{{0, u'u'}, {0, u'e'}, {0, u'Ж'}, {'H', u'h'}}, HELP},  // no item has these letters
  };
  RecordingHost host;
  platform::SetHost(&host);
  SHSipPreference(owner, SIP_FORCEDOWN);
  for (const Case& c : cases) {
    host.calls.clear();
    for (const Press& p : c.presses) {
      if (p.key) input::KeyDown(p.key);
      input::Char(p.typed);
      if (p.key) input::KeyUp(p.key);
    }
    EXPECT_EQ(TrackPopupMenu(tools, TPM_RETURNCMD, 20, 60, 0, owner, nullptr), static_cast<BOOL>(c.chosen))
        << "the first letter typed: U+" << std::hex << static_cast<unsigned>(c.presses[0].typed);
    // A layout's letters arrive only as text: from the first key the menu has
    // it on, and the panel, down, has it off again afterwards. Without a key
    // (text from elsewhere, a tap) a phone's keyboard stays down.
    const bool keys = std::any_of(c.presses.begin(), c.presses.end(), [](const Press& p) { return p.key != 0; });
    EXPECT_EQ(host.calls, (keys ? std::vector<bool>{true, false} : std::vector<bool>{}));
    Pump();
  }
  platform::SetHost(nullptr);
  DestroyMenu(menu);
}

TEST_F(ShellTest, ATapOutsideClosesTheMenuAndGoesNoFurther) {
  HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(MENU_ID));
  HWND under = Make(owner, 150, 150, 60, 60, WS_VISIBLE);
  Pump();
  Log().clear();
  POINT inside{170, 200};
  ClientToScreen(under, &inside);
  Tap(inside.x, inside.y);
  EXPECT_EQ(TrackPopupMenu(GetSubMenu(menu, 0), TPM_RETURNCMD, 10, 40, 0, owner, nullptr), 0);
  Pump();
  EXPECT_TRUE(Only(WM_LBUTTONDOWN).empty());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(FindWindowW(u"ShellPopupMenu", nullptr), nullptr) << "its windows are gone";
  DestroyMenu(menu);
}

TEST_F(ShellTest, AQuitRequestClosesTheMenuAndStaysPending) {
  HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(MENU_ID));
  PostQuitMessage(3);
  EXPECT_EQ(TrackPopupMenu(GetSubMenu(menu, 0), TPM_RETURNCMD, 10, 40, 0, owner, nullptr), 0);
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
  DestroyMenu(menu);
}

TEST_F(ShellTest, TheMenuBarLiesAlongTheBottomWithItsMenuAndButtons) {
  HWND bar = MakeBar();
  ASSERT_TRUE(bar);
  RECT frame{};
  GetWindowRect(bar, &frame);
  const platform::Surface& screen = platform::Screen();
  EXPECT_EQ(frame.bottom, screen.height);
  EXPECT_EQ(frame.right - frame.left, screen.width);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(work.bottom, frame.top) << "windows made with CW_USEDEFAULT stop above it";
  GetWindowRect(owner, &frame);
  EXPECT_EQ(frame.top, work.top);
  EXPECT_EQ(frame.bottom, work.bottom);
  EXPECT_EQ(GetParent(bar), owner);
  EXPECT_EQ(GetActiveWindow(), owner);

  auto menu = reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETMENU, 0, 0));
  ASSERT_TRUE(IsMenu(menu));
  EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 0), 0), ABOUT);
  EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 5);

  TBBUTTONINFOW info = Info(TBIF_STATE | TBIF_STYLE | TBIF_IMAGE | TBIF_TEXT);
  WCHAR text[16];
  info.pszText = text;
  info.cchText = 16;
  EXPECT_EQ(SendMessageW(bar, TB_GETBUTTONINFOW, TOOLS, reinterpret_cast<LPARAM>(&info)), 0);
  EXPECT_EQ(std::u16string(text), u"Tools");
  EXPECT_EQ(info.fsStyle, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE);
  EXPECT_EQ(SendMessageW(bar, TB_GETBUTTONINFOW, IMAGE_C, reinterpret_cast<LPARAM>(&info)), 3);
  EXPECT_EQ(info.iImage, 2);
  EXPECT_EQ(SendMessageW(bar, TB_GETBUTTONINFOW, 999, reinterpret_cast<LPARAM>(&info)), -1);
  info.cbSize = 8;
  EXPECT_EQ(SendMessageW(bar, TB_GETBUTTONINFOW, TOOLS, reinterpret_cast<LPARAM>(&info)), -1)
      << "a record of another size is refused";

  SHMENUBARINFO bad{};
  bad.cbSize = sizeof(bad);
  bad.hwndParent = owner;
  bad.nToolBarId = 12345;
  EXPECT_FALSE(SHCreateMenuBar(&bad)) << "no such toolbar description";
  bad.nToolBarId = TOOLBAR_ID;
  bad.nBmpId = 12345;
  bad.cBmpImages = 4;
  EXPECT_FALSE(SHCreateMenuBar(&bad)) << "no such bitmap";
}

TEST_F(ShellTest, TappedButtonsSendTheirCommandsAndKeepTheirStates) {
  HWND bar = MakeBar();
  POINT a = ButtonCentre(bar, IMAGE_A), c = ButtonCentre(bar, IMAGE_C), d = ButtonCentre(bar, IMAGE_D);
  Tap(a.x, a.y);
  Tap(c.x, c.y);
  Tap(d.x, d.y);
  Pump();
  EXPECT_EQ(Commands(), (std::vector<UINT>{IMAGE_A, IMAGE_C, IMAGE_D}));
  EXPECT_EQ(State(bar, IMAGE_A) & TBSTATE_CHECKED, TBSTATE_CHECKED) << "a check button turns over";
  EXPECT_EQ(State(bar, IMAGE_C) & TBSTATE_CHECKED, TBSTATE_CHECKED) << "a check-group button checks itself";
  EXPECT_EQ(State(bar, IMAGE_B) & TBSTATE_CHECKED, 0) << "and unchecks its group";

  // Pressed inside, lifted outside: no command.
  Log().clear();
  input::StylusDown(d.x, d.y);
  input::StylusMove(d.x, d.y - 60);
  input::StylusUp(d.x, d.y - 60);
  // A disabled button and a hidden one take no taps; hidden buttons give up their room.
  TBBUTTONINFOW info = Info(TBIF_STATE);
  info.fsState = 0;
  EXPECT_TRUE(SendMessageW(bar, TB_SETBUTTONINFOW, IMAGE_D, reinterpret_cast<LPARAM>(&info)));
  info.fsState = TBSTATE_ENABLED | TBSTATE_HIDDEN;
  EXPECT_TRUE(SendMessageW(bar, TB_SETBUTTONINFOW, IMAGE_A, reinterpret_cast<LPARAM>(&info)));
  Pump();
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(ButtonCentre(bar, IMAGE_A).x, -1);
  EXPECT_EQ(ButtonCentre(bar, IMAGE_B).x, a.x) << "the next button moved into the hidden one's place";
  d = ButtonCentre(bar, IMAGE_D);
  Tap(d.x, d.y);
  Pump();
  EXPECT_TRUE(Commands().empty());

  // While the owner is disabled (a dialog of its runs) the bar takes no taps.
  c = ButtonCentre(bar, IMAGE_C);
  EnableWindow(owner, FALSE);
  Tap(c.x, c.y);
  Pump();
  EXPECT_TRUE(Commands().empty());
  EnableWindow(owner, TRUE);
}

TEST_F(ShellTest, TheKeyboardWalksTheBarPressesItsButtonsAndLeavesTheFocusAlone) {
  HWND bar = MakeBar();
  HWND field = Make(owner, 10, 10, 50, 20, WS_VISIBLE);
  SetFocus(field);
  Pump();
  Log().clear();

  // The Tools menu opens on its first item; Right there (no sub-menu) goes
  // on to the image buttons, Space presses the third one.
  for (UINT key : {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_SPACE}) Key(key);
  SendMessageW(bar, SHCMBM_KEYBOARD, 0, 0);
  EXPECT_EQ(Commands(), std::vector<UINT>{IMAGE_C});
  EXPECT_EQ(State(bar, IMAGE_C) & TBSTATE_CHECKED, TBSTATE_CHECKED) << "pressed as by a tap";
  EXPECT_EQ(State(bar, IMAGE_B) & TBSTATE_CHECKED, 0);

  // Left wraps round to the last button and on back to Tools, whose menu
  // opens again; a letter chooses in it, and the command is posted.
  Log().clear();
  for (UINT key : {VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT, UINT{'X'}}) Key(key);
  SendMessageW(bar, SHCMBM_KEYBOARD, 0, 0);
  Pump();
  EXPECT_EQ(Commands(), std::vector<UINT>{EXIT});

  // Escape on a button, F10 in the menu: nothing chosen.
  Log().clear();
  for (UINT key : {VK_RIGHT, VK_ESCAPE}) Key(key);
  SendMessageW(bar, SHCMBM_KEYBOARD, 0, 0);
  Key(VK_F10);
  SendMessageW(bar, SHCMBM_KEYBOARD, 0, 0);
  Pump();
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(GetFocus(), field) << "the keys never took the focus";
  EXPECT_EQ(GetCapture(), nullptr);

  // While a dialog of the owner runs the bar is not the keyboard's: no
  // menu opens to take the Enter that would choose About.
  EnableWindow(owner, FALSE);
  Key(VK_RETURN);
  SendMessageW(bar, SHCMBM_KEYBOARD, 0, 0);
  EnableWindow(owner, TRUE);
  Pump();
  EXPECT_TRUE(Commands().empty());
}

TEST_F(ShellTest, AToolTipShowsWhileAButtonIsHeld) {
  HWND bar = MakeBar();
  LPCWSTR tips[] = {nullptr, u"Notes", u"Bleeding", u"", u"Period"};
  EXPECT_TRUE(SendMessageW(bar, TB_SETTOOLTIPS, 5, reinterpret_cast<LPARAM>(tips)));
  POINT b = ButtonCentre(bar, IMAGE_B), c = ButtonCentre(bar, IMAGE_C);
  input::StylusDown(b.x, b.y);
  Pump();
  HWND tip = FindWindowW(u"ShellToolTip", nullptr);
  ASSERT_TRUE(tip);
  WCHAR text[16];
  GetWindowTextW(tip, text, 16);
  EXPECT_EQ(std::u16string(text), u"Bleeding");
  RECT tipRect{}, barRect{};
  GetWindowRect(tip, &tipRect);
  GetWindowRect(bar, &barRect);
  EXPECT_LE(tipRect.bottom, barRect.top) << "above the bar, not over the button";
  EXPECT_EQ(GetActiveWindow(), owner);
  input::StylusUp(b.x, b.y);
  Pump();
  EXPECT_EQ(FindWindowW(u"ShellToolTip", nullptr), nullptr);
  input::StylusDown(c.x, c.y);
  Pump();
  EXPECT_EQ(FindWindowW(u"ShellToolTip", nullptr), nullptr) << "an empty tip shows nothing";
  input::StylusUp(c.x, c.y);
  Pump();
}

TEST_F(ShellTest, TheToolsButtonDropsItsMenuAboveTheBar) {
  HWND bar = MakeBar();
  POINT tools = ButtonCentre(bar, TOOLS);
  RECT barRect{};
  GetWindowRect(bar, &barRect);
  int row = RowHeight();
  // The menu's bottom touches the bar: Exit is its last row, About five rows and a separator up.
  int exitY = barRect.top - 1 - row / 2;
  Tap(tools.x, tools.y);
  Tap(tools.x, exitY);
  Pump();
  EXPECT_EQ(Commands(), std::vector<UINT>{EXIT});
  EXPECT_EQ(GetActiveWindow(), owner);

  // Tapping Tools again while the menu is open closes it.
  Log().clear();
  Tap(tools.x, tools.y);
  Tap(tools.x, tools.y);
  Key(VK_ESCAPE);  // would close a menu that stayed open
  Pump();
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(FindWindowW(u"ShellPopupMenu", nullptr), nullptr);
}

TEST_F(ShellTest, TheNavigationBarShowsTheActiveTitleAndTheOkOfFullScreenDialogs) {
  HWND nav = platform::NavigationBar();
  ASSERT_TRUE(nav);
  RECT navRect{};
  GetWindowRect(nav, &navRect);
  EXPECT_EQ(navRect.top, 0);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(work.top, navRect.bottom);

  auto titlePixels = [] {
    const platform::Surface& screen = platform::Screen();
    int white = 0;
    for (int y = 0; y < 26; ++y) {
      for (int x = 0; x < 120; ++x) white += screen.At(x, y) == 0xFFFFFF;
    }
    return white;
  };
  Pump();
  int withTitle = titlePixels();
  EXPECT_GT(withTitle, 20);
  SetWindowTextW(owner, u"");
  Pump();
  EXPECT_EQ(titlePixels(), 0) << "the title follows the window's text at once";

  HWND dialog = Make(owner, 30, 60, 100, 100, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, u"Login user");
  SHINITDLGINFO info{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
  EXPECT_TRUE(SHInitDialog(&info));
  RECT rect{};
  GetWindowRect(dialog, &rect);
  EXPECT_EQ(rect.top, work.top);
  EXPECT_EQ(rect.bottom, work.bottom);
  EXPECT_EQ(rect.right - rect.left, platform::Screen().width);
  GetClientRect(dialog, &rect);
  EXPECT_EQ(rect.bottom, work.bottom - work.top) << "its own caption gave way to the navigation bar";
  Pump();
  EXPECT_GT(titlePixels(), 20);

  Log().clear();
  Tap(navRect.right - 15, 13);
  Pump();
  auto commands = Only(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].window, dialog);
  EXPECT_EQ(LOWORD(commands[0].wParam), 1) << "IDOK";

  // Without the OK button the same tap does nothing.
  DestroyWindow(dialog);
  Pump();
  Log().clear();
  Tap(navRect.right - 15, 13);
  Pump();
  EXPECT_TRUE(Only(WM_COMMAND).empty());
  EXPECT_EQ(GetActiveWindow(), owner) << "the bar never takes activation";

  SHINITDLGINFO gone{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON};
  EXPECT_FALSE(SHInitDialog(&gone));
}

TEST_F(ShellTest, WithoutItsNavigationBarTheShellStopsAndTheScreenIsWholeAgain) {
  HWND nav = platform::NavigationBar();
  ASSERT_TRUE(nav);
  DestroyWindow(nav);
  EXPECT_EQ(platform::NavigationBar(), nullptr);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(work.top, 0);
  EXPECT_EQ(work.bottom, platform::Screen().height);
  // A window told of the change fits itself into the new work area; other settings leave it.
  SHACTIVATEINFO activation{};
  RECT rect{};
  EXPECT_TRUE(SHHandleWMSettingChange(owner, 0, 0, &activation));
  GetWindowRect(owner, &rect);
  EXPECT_EQ(rect.top, 26);
  EXPECT_TRUE(SHHandleWMSettingChange(owner, SPI_SETWORKAREA, 0, &activation));
  GetWindowRect(owner, &rect);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.bottom, platform::Screen().height);
  EXPECT_TRUE(platform::StartShell());
  EXPECT_TRUE(platform::NavigationBar());
}

TEST_F(ShellTest, TheInputPanelDrivesTheHostsTextInput) {
  RecordingHost host;
  platform::SetHost(&host);
  SIPINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, &info, 0));
  EXPECT_EQ(info.fdwFlags & SIPF_ON, 0u);

  EXPECT_TRUE(SHSipPreference(owner, SIP_UP));
  ASSERT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, &info, 0));
  EXPECT_EQ(info.fdwFlags & SIPF_ON, SIPF_ON);

  // Word completion off, as the password dialogs do it; the panel stays up.
  info.fdwFlags |= SIPF_DISABLECOMPLETION;
  EXPECT_TRUE(SHSipInfo(SPI_SETSIPINFO, 0, &info, 0));
  SIPINFO read{};
  read.cbSize = sizeof(read);
  SHSipInfo(SPI_GETSIPINFO, 0, &read, 0);
  EXPECT_EQ(read.fdwFlags & (SIPF_ON | SIPF_DISABLECOMPLETION), SIPF_ON | SIPF_DISABLECOMPLETION);

  EXPECT_TRUE(SHSipPreference(owner, SIP_FORCEDOWN));
  SHSipInfo(SPI_GETSIPINFO, 0, &read, 0);
  EXPECT_EQ(read.fdwFlags & SIPF_ON, 0u);
  EXPECT_EQ(read.fdwFlags & SIPF_DISABLECOMPLETION, SIPF_DISABLECOMPLETION) << "the completion flag is kept";

  // A dialog that had the panel up gets it back when activated again.
  HWND dialog = Make(owner, 0, 40, 100, 100, WS_POPUP | WS_VISIBLE);
  SHSipPreference(dialog, SIP_UP);
  SHInputDialog(dialog, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0));
  SHSipPreference(dialog, SIP_FORCEDOWN);
  SHInputDialog(dialog, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0));
  SHSipInfo(SPI_GETSIPINFO, 0, &read, 0);
  EXPECT_EQ(read.fdwFlags & SIPF_ON, SIPF_ON);

  SHINITDLGINFO init{SHIDIM_FLAGS, dialog, SHIDIF_SIPDOWN};
  SHInitDialog(&init);
  EXPECT_EQ(host.calls, (std::vector<bool>{true, true, false, true, false, true, false}));

  read.cbSize = 4;
  EXPECT_FALSE(SHSipInfo(SPI_GETSIPINFO, 0, &read, 0));
  read.cbSize = sizeof(read);
  EXPECT_FALSE(SHSipInfo(SPI_SETWORKAREA, 0, &read, 0));
  platform::SetHost(nullptr);
}

}  // namespace
