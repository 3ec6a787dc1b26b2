/*
 * Tests the combo box control through the window manager: a sorted drop-down list's storage and
 * wrap-around searches, how taps and keys drop, work and close its list, where the list is placed,
 * and which CBN_ codes reach the parent in which order. Each fixture test builds a box on the
 * shared parent, clears the message log, drives it through the input queue with taps and keys,
 * then reads state back by message and from the parent's logged WM_COMMANDs. The last test puts
 * the box in a modeless dialog to check that Enter and Escape serve the open list before the
 * dialog.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/combobox.h"
#include "platform/ctl/ctl_test_support.h"
#include "platform/dialog.h"

using namespace ctltest;

namespace {

// Adds box-specific helpers to ControlTest and measures one list row's height in SetUp, which the
// layout and tap positions below are computed from.
class ComboBoxTest : public ControlTest {
 protected:
  // As the Restore dialog's box: sorted, 60 pixels tall with its list.
  HWND MakeBox(std::initializer_list<const char16_t*> items, int y = 40) {
    // Id 1023 is the one Codes filters on, so every box a test inspects must be made with it.
    HWND box = Create(WC_COMBOBOX, u"", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 20, y, 150, 60, 1023);
    for (const char16_t* item : items) SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    // The adds are dropped from the log so each test's checks see only what it does afterwards.
    wmtest::Log().clear();
    return box;
  }
  std::u16string Item(HWND box, int index) {
    LRESULT length = SendMessageW(box, CB_GETLBTEXTLEN, index, 0);
    if (length < 0) return u"<none>";
    // One unit more than the length leaves room for the terminating null the message writes; the
    // resize then cuts it off.
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    SendMessageW(box, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
  }
  int Selected(HWND box) { return static_cast<int>(SendMessageW(box, CB_GETCURSEL, 0, 0)); }
  std::vector<int> Codes() {
    std::vector<int> codes;
    // Only the box made with id 1023 counts; commands from other children of the parent are
    // skipped.
    for (auto [id, code] : Commands(parent)) {
      if (id == 1023) codes.push_back(code);
    }
    return codes;
  }
  // Relies on the dropped list holding the capture, so this is null whenever the list is closed.
  HWND List() { return GetCapture(); }  // the dropped list holds the stylus
  void SetUp() override {
    ControlTest::SetUp();
    // A throwaway drop-down list: its client height less 4 is taken as one list row, e.g. a client
    // 20 pixels tall gives rowHeight 16.
    HWND probe = Create(WC_COMBOBOX, u"", CBS_DROPDOWNLIST, 0, 0, 50, 100, 1);
    RECT r{};
    GetClientRect(probe, &r);
    rowHeight = r.bottom - 4;
    DestroyWindow(probe);
  }
  int rowHeight = 0;
};

TEST_F(ComboBoxTest, SortedItemsAndTheSearchesThatGoRoundFromTheGivenItem) {
  HWND box = MakeBox({u"b", u"A", u"c", u"a2"});
  std::vector<std::u16string> items;
  for (int i = 0; i < 4; ++i) items.push_back(Item(box, i));
  EXPECT_EQ(items, (std::vector<std::u16string>{u"A", u"a2", u"b", u"c"}));
  EXPECT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(Selected(box), CB_ERR);

  // One search: the message, the index to search after, the text, and the index expected back.
  struct Case {
    UINT message;
    int after;
    const char16_t* text;
    LRESULT found;
  } cases[] = {
      {CB_FINDSTRING, -1, u"a", 0},
      {CB_FINDSTRING, 0, u"a", 1},  // after item 0: item 0 comes last
      {CB_FINDSTRING, 1, u"a", 0},
      {CB_FINDSTRING, 7, u"C", 3},  // out of range: from the first
      {CB_FINDSTRINGEXACT, -1, u"A2", 1},
      {CB_FINDSTRINGEXACT, -1, u"a", 0},
      {CB_FINDSTRINGEXACT, -1, u"x", CB_ERR},
  };
  // Sorted items are A, a2, b, c and matching ignores case: "a" after -1 starts at item 0 and
  // finds A; after 0 it starts at a2; after 1 it checks b and c, wraps round and finds A at 0.
  // Exact search wants the whole text, so "a" matches A, not a2.
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessageW(box, c.message, c.after, reinterpret_cast<LPARAM>(c.text)), c.found)
        << static_cast<const void*>(c.text) << " after " << c.after;
  }

  // Loading a dialog's text selects by prefix, starting after item 0.
  EXPECT_EQ(SendMessageW(box, CB_SELECTSTRING, 0, reinterpret_cast<LPARAM>(u"a")), 1);
  // The prefix search starts at item 1 and finds a2, which also becomes the box's text.
  EXPECT_EQ(Selected(box), 1);
  EXPECT_EQ(TextOf(box), u"a2");
  EXPECT_EQ(SendMessageW(box, CB_SELECTSTRING, 0, reinterpret_cast<LPARAM>(u"zz")), CB_ERR);
  EXPECT_EQ(Selected(box), 1) << "no match keeps the selection";
  // Nothing done by message so far sent the parent a WM_COMMAND.
  EXPECT_TRUE(Commands(parent).empty()) << "changes by message are not told";

  // Removing an item before the selection keeps the same item selected; removing it clears it.
  EXPECT_EQ(SendMessageW(box, CB_DELETESTRING, 0, 0), 3);
  // Deleting A shifts the selected a2 from index 1 to 0; the answer is the count left, 3.
  EXPECT_EQ(Selected(box), 0);
  EXPECT_EQ(SendMessageW(box, CB_DELETESTRING, 0, 0), 2);
  // This time the deleted item is the selected one, so the selection is cleared.
  EXPECT_EQ(Selected(box), CB_ERR);
  EXPECT_EQ(SendMessageW(box, CB_DELETESTRING, 5, 0), CB_ERR);
  EXPECT_EQ(SendMessageW(box, CB_SETCURSEL, 1, 0), 1);
  // An index out of range answers CB_ERR and leaves no selection, as the next check shows.
  EXPECT_EQ(SendMessageW(box, CB_SETCURSEL, 9, 0), CB_ERR);
  EXPECT_EQ(Selected(box), CB_ERR);
  // Index 2 lies past the two items left.
  EXPECT_EQ(SendMessageW(box, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(u"")), CB_ERR);
  EXPECT_EQ(SendMessageW(box, CB_RESETCONTENT, 0, 0), CB_OKAY);
  EXPECT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(ComboBoxTest, ATapDropsTheListBelowAndATapOnAnItemPicksIt) {
  // Sorting by text puts the string starting with "12" last, at index 2.
  HWND box = MakeBox({u"07-Mar-2006 14-05", u"01-Jan-2006 09-00", u"12-Dec-2005 18-30"});
  SendMessageW(box, CB_SETCURSEL, 0, 0);
  // A tap in the box gives it the focus and drops the list, hence CBN_SETFOCUS and CBN_DROPDOWN at
  // the head of the codes.
  Tap(box, 30, 5);
  ASSERT_TRUE(SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(GetFocus(), box);
  RECT boxRect{}, listRect{};
  GetWindowRect(box, &boxRect);
  GetWindowRect(List(), &listRect);
  // The list overlaps the box's bottom edge by one pixel and lines up with its left edge.
  EXPECT_EQ(listRect.top, boxRect.bottom - 1);
  EXPECT_EQ(listRect.left, boxRect.left);
  // Three rows plus two pixels; the long-list test subtracts the same two pixels to count rows.
  EXPECT_EQ(listRect.bottom - listRect.top, 3 * rowHeight + 2) << "as tall as its three items";

  // The middle of the third row, in the list's client coordinates.
  Tap(List(), 20, 2 * rowHeight + rowHeight / 2);
  EXPECT_FALSE(SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(Selected(box), 2);
  EXPECT_EQ(TextOf(box), u"12-Dec-2005 18-30");
  // The change is told before it is confirmed, and closing the list comes last.
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  // Closing the list released the stylus.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ComboBoxTest, ATapOutsideTheListClosesItAndGoesNoFurther) {
  HWND box = MakeBox({u"a", u"b"});
  // A plain window below the box, so the second tap lands outside the dropped list.
  HWND below = wmtest::Make(parent, 0, 250, 240, 70, WS_VISIBLE, 7);
  SendMessageW(box, CB_SETCURSEL, 1, 0);
  Tap(box, 30, 5);
  // Drops the codes of opening the list, leaving only those of closing it.
  wmtest::Log().clear();
  POINT p = OnScreen(below, 10, 10);
  platform::input::StylusDown(p.x, p.y);
  platform::input::StylusUp(p.x, p.y);
  Pump();
  EXPECT_FALSE(SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0));
  // Closing without a pick keeps the earlier selection.
  EXPECT_EQ(Selected(box), 1);
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
  // The tap that closed the list is used up: the window under it never gets the button-down.
  for (const wmtest::Logged& l : wmtest::Only(WM_LBUTTONDOWN)) EXPECT_NE(l.window, below);
}

TEST_F(ComboBoxTest, KeysStepTheSelectionAndWorkTheDroppedList) {
  HWND box = MakeBox({u"alpha", u"beta", u"gamma", u"delta"});  // alpha, beta, delta, gamma
  SetFocus(box);
  wmtest::Log().clear();
  // With nothing selected, Down selects the first item; End then jumps to the last, and typing "b"
  // selects beta. Each change sends one CBN_SELCHANGE.
  Key(VK_DOWN);
  EXPECT_EQ(Selected(box), 0);
  Key(VK_END);
  EXPECT_EQ(Selected(box), 3);
  Type(u"b");
  EXPECT_EQ(Selected(box), 1);
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE}));

  wmtest::Log().clear();
  // Alt is held around Down, which drops the list instead of stepping the selection.
  platform::input::KeyDown(VK_MENU);
  Key(VK_DOWN);
  platform::input::KeyUp(VK_MENU);
  Pump();
  ASSERT_TRUE(SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0));
  // While dropped the box asks for every key, so a dialog would pass Enter and Escape on to it.
  EXPECT_EQ(SendMessageW(box, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(Selected(box), 1) << "the list's highlight moves, not the selection";
  // Escape closes the list and throws the highlight away, sending CBN_SELENDCANCEL then
  // CBN_CLOSEUP.
  Key(VK_ESCAPE);
  EXPECT_EQ(Selected(box), 1);
  // Dropping by message still sends CBN_DROPDOWN; Down moves the highlight from 1 to 2 and Return
  // picks it.
  SendMessageW(box, CB_SHOWDROPDOWN, TRUE, 0);
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_EQ(Selected(box), 2);
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_DROPDOWN, CBN_SELCHANGE,
                                          CBN_SELENDOK, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, ALongListNearTheBottomDropsUpwardsAndScrolls) {
  // Not sorted and set low in the parent, so the 40 items are expected to open upwards.
  HWND box = Create(WC_COMBOBOX, u"", CBS_DROPDOWNLIST | WS_VSCROLL, 20, 250, 150, 400, 1023);
  for (int i = 0; i < 40; ++i) {
    // "item " plus a letter and a digit: i = 0 gives "item A0", i = 27 gives "item B1"; unsorted,
    // index 1 stays "item B0".
    std::u16string text = u"item " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                          std::u16string(1, static_cast<char16_t>(u'0' + i / 26));
    SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  Tap(box, 30, 5);
  HWND list = List();
  ASSERT_NE(list, nullptr);
  RECT boxRect{}, listRect{};
  GetWindowRect(box, &boxRect);
  GetWindowRect(list, &listRect);
  // Dropped upwards, the list overlaps the box's top edge by one pixel.
  EXPECT_EQ(listRect.bottom, boxRect.top + 1);
  EXPECT_GE(listRect.top, 0);
  // Rows shown are the height less two pixels over the row height; fewer than 40 means the list
  // must scroll.
  int rows = (listRect.bottom - listRect.top - 2) / rowHeight;
  EXPECT_LT(rows, 40);

  // Its scroll bar's down arrow, at the bottom right: one row further.
  RECT client{};
  GetClientRect(list, &client);
  Tap(list, client.right - 4, client.bottom - 4);
  // A tap on the scroll bar leaves the list open.
  ASSERT_TRUE(SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0));
  // After scrolling one row, the top row shows item 1, so tapping it selects index 1.
  Tap(list, 20, rowHeight / 2);
  EXPECT_EQ(Selected(box), 1);
}

TEST_F(ComboBoxTest, AParentThatDestroysTheBoxWhenToldOfAPickIsSafe) {
  HWND box = MakeBox({u"a", u"b"});
  // Destroys the box from inside its own CBN_SELCHANGE, then returns nullopt so the parent's usual
  // handling still runs.
  wmtest::Hooks()[parent] = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) DestroyWindow(reinterpret_cast<HWND>(lParam));
    return std::nullopt;
  };
  Tap(box, 30, 5);
  // The middle of the second row picks item 1, which sets off the hook.
  Tap(List(), 20, rowHeight + rowHeight / 2);
  // The box is gone, and the stylus capture its list held was let go as well.
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(GetCapture(), nullptr);
  // Only the focus leaving as it goes is told after the change.
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_KILLFOCUS}));
}

}  // namespace

namespace {

// In a dialog, as the Restore dialog has its list of backups: while the list
// is down, Enter and Escape are the list's, not the dialog's.
std::vector<int> dialogCommands;

// Records the id of each BN_CLICKED; answers TRUE for WM_INITDIALOG and WM_COMMAND, FALSE for
// everything else.
INT_PTR RecordingDialogProc(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) dialogCommands.push_back(LOWORD(wParam));
  return message == WM_INITDIALOG || message == WM_COMMAND;
}

TEST(ComboBoxDialogTest, EnterAndEscapeServeTheListWhileItIsDown) {
  // Window state and dialogCommands outlive a test, so both ends of the test reset the window
  // manager.
  wmtest::Reset();
  static const platform::DialogItem items[] = {
      {1023, WC_COMBOBOX, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 7, 7,
       124, 60},
      {1, u"button", u"Restore", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 13, 88, 50, 14},
      {2, u"button", u"Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 73, 88, 50, 14},
  };
  static const platform::DialogTemplate restore{u"Restore", WS_POPUP | WS_CAPTION | WS_VISIBLE, 138, 109, nullptr, 0,
                                                items};
  HWND owner = wmtest::Make(nullptr, 0, 0, 240, 320);
  HWND dialog = CreateDialogIndirectParamW(nullptr, &restore, owner, RecordingDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  HWND box = GetDlgItem(dialog, 1023);
  // Sorted as a, b, c; index 0 selects a.
  for (LPCWSTR name : {u"b", u"a", u"c"}) SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  SendMessageW(box, CB_SETCURSEL, 0, 0);
  auto loop = [dialog] { wmtest::PumpDialog(dialog); };
  auto key = [dialog](UINT k) { ctltest::DialogKey(dialog, k); };
  SetFocus(box);
  loop();
  // Whatever running the dialog loop after focusing the box produced is dropped before the keys.
  dialogCommands.clear();

  key(0x73);  // F4
  ASSERT_TRUE(SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0));
  key(VK_ESCAPE);
  EXPECT_FALSE(SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_TRUE(dialogCommands.empty()) << "Escape closed the list, not the dialog";

  key(0x73);
  // Down moves the highlight from a to b and Enter picks it.
  key(VK_DOWN);
  key(VK_RETURN);
  EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), 1);
  EXPECT_TRUE(dialogCommands.empty()) << "Enter picked the item, it did not press Restore";

  key(VK_RETURN);
  // With the list closed, Enter reaches the default push button, whose id is IDOK.
  EXPECT_EQ(dialogCommands, (std::vector<int>{IDOK})) << "with the list closed, Enter is the dialog's";
  DestroyWindow(dialog);
  wmtest::Reset();
}

}  // namespace
