/*
 * Drives the edit control from the outside, as a dialog and a person would: edits are made under
 * the fixture's parent, then messages, keys, stylus taps and drags go in, and text, selection,
 * parent notifications and pixels come out. The EditTest helpers fix each edit's size and ID, so
 * the parent's WM_COMMAND log can be matched as (ID, code) pairs. Key sequences are Step lists
 * played by Press. Several tests clear the message log first, so that only what follows is
 * checked.
 */
#include <gtest/gtest.h>

#include "platform/ctl/ctl_test_support.h"
#include "platform/scrollbar.h"

using namespace ctltest;
using wmtest::Hooks;

namespace {

using Codes = std::vector<std::pair<int, int>>;
// One character outside the basic plane, stored as a high and a low surrogate; it checks that
// caret steps, deletion, the limit and WM_GETTEXT keep the pair together.
constexpr std::u16string_view SMILE = u"\U0001F600";  // two UTF-16 units

class EditTest : public ControlTest {
 protected:
  // A single-line edit with ID 1002; a caller's own style replaces the default ES_AUTOHSCROLL
  // instead of adding to it.
  HWND Single(LPCWSTR text = u"", DWORD style = ES_AUTOHSCROLL) {
    return Create(WC_EDIT, text, style | WS_BORDER | WS_TABSTOP, 10, 10, 120, 20, 1002);
  }
  // Without ES_AUTOHSCROLL or WS_HSCROLL this edit wraps its lines, and ES_WANTRETURN makes
  // DialogCode add DLGC_WANTALLKEYS so Enter reaches OnChar.
  HWND Multi(LPCWSTR text = u"", DWORD style = ES_WANTRETURN | ES_AUTOVSCROLL) {
    return Create(WC_EDIT, text, ES_MULTILINE | style | WS_BORDER | WS_TABSTOP, 10, 40, 124, 61, 1016);
  }
  static std::pair<DWORD, DWORD> Sel(HWND edit) {
    // Filled with 99 so that a position the edit fails to write stands out; the pointers give full
    // DWORD positions, not the 16-bit packed result.
    DWORD start = 99, end = 99;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
  // Every client pixel, row by row, so two edits can be compared for identical drawing.
  static std::vector<std::uint32_t> Pixels(HWND edit) {
    RECT r;
    GetClientRect(edit, &r);
    std::vector<std::uint32_t> out;
    for (int y = 0; y < r.bottom; ++y) {
      for (int x = 0; x < r.right; ++x) out.push_back(PixelAt(edit, x, y));
    }
    return out;
  }
};

TEST_F(EditTest, TypingIntoATappedEditIsToldToTheParent) {
  HWND name = Single();
  HWND other = Create(WC_EDIT, u"", WS_BORDER, 10, 100, 120, 20, 1003);
  Tap(name, 5, 5);
  Type(u"Anna");
  Tap(other, 5, 5);
  EXPECT_EQ(TextOf(name), u"Anna");
  // Each typed character is one Replace and so one EN_CHANGE; the focus notifications come from
  // OnFocusChanged.
  EXPECT_EQ(Commands(parent), (Codes{{1002, EN_SETFOCUS},
                                     {1002, EN_CHANGE},
                                     {1002, EN_CHANGE},
                                     {1002, EN_CHANGE},
                                     {1002, EN_CHANGE},
                                     {1002, EN_KILLFOCUS},
                                     {1003, EN_SETFOCUS}}));
  EXPECT_TRUE(SendMessageW(name, EM_GETMODIFY, 0, 0));
  wmtest::Log().clear();
  // WM_SETTEXT goes to SetText, which sends nothing and clears the modified flag.
  SetWindowTextW(name, u"Bea");
  EXPECT_EQ(TextOf(name), u"Bea");
  EXPECT_TRUE(Commands(parent).empty()) << "the program's own text is not the user's change";
  EXPECT_FALSE(SendMessageW(name, EM_GETMODIFY, 0, 0));
}

// Keys as a person presses them: each step is a key, Shift with a key, or text.
struct Step {
  enum Kind { KEY, SHIFT, CTRL, TEXT } kind;
  UINT key = 0;
  std::u16string_view text = {};
};
Step K(UINT key) { return {Step::KEY, key}; }
Step S(UINT key) { return {Step::SHIFT, key}; }
Step C(UINT key) { return {Step::CTRL, key}; }
Step T(std::u16string_view text) { return {Step::TEXT, 0, text}; }

void Press(const std::vector<Step>& steps) {
  namespace input = platform::input;
  for (const Step& s : steps) {
    switch (s.kind) {
      case Step::KEY: Key(s.key); break;
      case Step::SHIFT: ShiftKey(s.key); break;
      // Control is held down around the key so that OnKeyDown's GetKeyState sees it.
      case Step::CTRL:
        input::KeyDown(VK_CONTROL);
        Key(s.key);
        input::KeyUp(VK_CONTROL);
        Pump();
        break;
      case Step::TEXT: Type(s.text); break;
    }
  }
}

TEST_F(EditTest, KeysEditTheText) {
  const std::u16string pair(SMILE);
  struct Case {
    const char* name;
    std::u16string start;
    bool multiline;
    std::vector<Step> steps;
    std::u16string text;
    std::pair<DWORD, DWORD> selection;
  };
  // Example: in "a" + pair + "b" the pair fills units 1 and 2, so Home then Right gives 1 and the
  // next Right gives Next(1) = 3. For "down keeps the column", caret 2 on "abc" moves to the
  // second line, which starts at 5, so the nearest x lands on 7.
  const Case cases[] = {
      {"backspace at the end", u"abc", false, {K(VK_END), K(VK_BACK)}, u"ab", {2, 2}},
      {"delete at the start", u"abc", false, {K(VK_HOME), K(VK_DELETE)}, u"bc", {0, 0}},
      {"typing replaces a selection", u"abc", false, {K(VK_HOME), K(VK_RIGHT), S(VK_RIGHT), T(u"X")}, u"aXc", {2, 2}},
      {"backspace takes the selection", u"abc", false, {K(VK_END), S(VK_LEFT), S(VK_LEFT), K(VK_BACK)}, u"a", {1, 1}},
      {"left ends a selection at its start", u"abcd", false, {K(VK_END), S(VK_LEFT), S(VK_LEFT), K(VK_LEFT)}, u"abcd", {2, 2}},
      {"shift+home selects back", u"abcd", false, {K(VK_END), K(VK_LEFT), S(VK_HOME)}, u"abcd", {0, 3}},
      {"ctrl+a selects all", u"abcd", false, {C('A')}, u"abcd", {0, 4}},
      {"a pair is stepped over whole", u"a" + pair + u"b", false, {K(VK_HOME), K(VK_RIGHT), K(VK_RIGHT)}, u"a" + pair + u"b", {3, 3}},
      {"backspace takes a pair whole", u"a" + pair + u"b", false, {K(VK_END), K(VK_LEFT), K(VK_BACK)}, u"ab", {1, 1}},
      {"delete takes a pair whole", u"a" + pair, false, {K(VK_HOME), K(VK_RIGHT), K(VK_DELETE)}, u"a", {1, 1}},
      {"a typed pair goes in whole", u"ab", false, {K(VK_END), K(VK_LEFT), T(pair)}, u"a" + pair + u"b", {3, 3}},
      {"half a pair goes nowhere", u"ab", false, {K(VK_END), T(u"\xDE00"), T(u"\xD83D" u"c")}, u"abc", {3, 3}},
      {"control characters are not typed", u"ab", false, {K(VK_END), T(u"\t\x1B\x01")}, u"ab", {2, 2}},
      {"enter in one line does nothing", u"ab", false, {K(VK_END), K(VK_RETURN)}, u"ab", {2, 2}},
      {"enter makes a line", u"ab", true, {C(VK_END), K(VK_RETURN), T(u"c")}, u"ab\r\nc", {5, 5}},
      {"backspace joins lines", u"ab\r\ncd", true, {C(VK_END), K(VK_HOME), K(VK_BACK)}, u"abcd", {2, 2}},
      {"right steps over a break", u"ab\r\ncd", true, {C(VK_HOME), K(VK_END), K(VK_RIGHT)}, u"ab\r\ncd", {4, 4}},
      {"down keeps the column", u"abc\r\nabc", true, {C(VK_HOME), K(VK_RIGHT), K(VK_RIGHT), K(VK_DOWN)}, u"abc\r\nabc", {7, 7}},
      {"up from the first line stays", u"abc\r\nabc", true, {C(VK_HOME), K(VK_RIGHT), K(VK_UP)}, u"abc\r\nabc", {1, 1}},
      {"shift+down selects a line", u"ab\r\ncd", true, {C(VK_HOME), S(VK_DOWN)}, u"ab\r\ncd", {0, 4}},
  };
  for (const Case& c : cases) {
    // A fresh edit per case, destroyed afterwards, so focus, caret and limit never carry over.
    HWND edit = c.multiline ? Multi(c.start.c_str()) : Single(c.start.c_str());
    SetFocus(edit);
    Press(c.steps);
    EXPECT_EQ(TextOf(edit), c.text) << c.name;
    EXPECT_EQ(Sel(edit), c.selection) << c.name;
    DestroyWindow(edit);
  }
}

TEST_F(EditTest, TheLimitStopsTypingAndKeepsPairsWhole) {
  HWND edit = Single();
  SendMessageW(edit, EM_LIMITTEXT, 3, 0);
  SetFocus(edit);
  wmtest::Log().clear();
  Type(u"ab");
  // Replace trims the pair to its lone high unit, drops that, and with nothing to insert and no
  // selection sends only EN_MAXTEXT.
  Type(SMILE);  // one unit of room: the pair does not go in half
  Type(u"cd");
  EXPECT_EQ(TextOf(edit), u"abc");
  Codes codes = Commands(parent);
  // 'a', 'b' and 'c' each change the text; the pair and then 'd', with no room left, each give
  // EN_MAXTEXT.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), std::pair<int, int>{1002, EN_CHANGE}), 3);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), std::pair<int, int>{1002, EN_MAXTEXT}), 2);
  EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 3);
  // SetText never looks at limit_.
  SetWindowTextW(edit, u"longer than the limit");
  EXPECT_EQ(TextOf(edit), u"longer than the limit") << "the limit is the user's, not the program's";
}

TEST_F(EditTest, GetTextKeepsToTheBuffer) {
  const std::u16string pair(SMILE);
  HWND edit = Single((u"abcd" + pair + u"e").c_str());
  struct Case {
    WPARAM size;
    LRESULT copied;
    std::u16string text;
  };
  const Case cases[] = {
      {0, 0, u"????"}, {1, 0, u""}, {3, 2, u"ab"}, {6, 4, u"abcd"},  // not half of the pair
      {7, 6, u"abcd" + pair}, {100, 7, u"abcd" + pair + u"e"},
  };
  for (const Case& c : cases) {
    std::u16string buffer(100, u'?');
    EXPECT_EQ(SendMessageW(edit, WM_GETTEXT, c.size, reinterpret_cast<LPARAM>(buffer.data())), c.copied) << c.size;
    // A size of 0 leaves no terminator, so exactly four units are compared.
    EXPECT_EQ(std::u16string(buffer.c_str(), c.size == 0 ? 4 : std::char_traits<char16_t>::length(buffer.c_str())),
              c.text)
        << c.size;
  }
  // The length counts UTF-16 units: 4 + 2 + 1.
  EXPECT_EQ(GetWindowTextLengthW(edit), 7);
}

TEST_F(EditTest, APasswordShowsOnlyMasks) {
  HWND a = Create(WC_EDIT, u"abcd", ES_PASSWORD | WS_BORDER, 10, 10, 100, 20, 1);
  HWND b = Create(WC_EDIT, u"wxyz", ES_PASSWORD | WS_BORDER, 10, 40, 100, 20, 2);
  HWND plain = Create(WC_EDIT, u"wxyz", WS_BORDER, 10, 70, 100, 20, 3);
  // Different letters of equal count draw the same masks, while the plain edit shows its letters.
  EXPECT_EQ(Pixels(a), Pixels(b));
  EXPECT_NE(Pixels(b), Pixels(plain));
  EXPECT_EQ(TextOf(b), u"wxyz");
  EXPECT_EQ(SendMessageW(a, EM_GETPASSWORDCHAR, 0, 0), u'*');
  // Five units but four characters: Shown counts Next steps, so four masks, as for "wxyz".
  SetWindowTextW(a, (std::u16string(SMILE) + u"bcd").c_str());
  Pump();
  EXPECT_EQ(Pixels(a), Pixels(b)) << "a pair is one character: one mask";
}

TEST_F(EditTest, ReadOnlyRefusesChangesButNotTheCaret) {
  HBRUSH grey = CreateSolidBrush(RGB(200, 200, 200));
  // Only WM_CTLCOLORSTATIC gets the grey brush, and ColorMessage asks with it only for read-only
  // or disabled edits.
  Hooks()[parent] = [grey](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_CTLCOLORSTATIC) return reinterpret_cast<LRESULT>(grey);
    return std::nullopt;
  };
  HWND edit = Create(WC_EDIT, u"36.7", ES_CENTER | ES_MULTILINE, 10, 10, 80, 20, 3007);
  EXPECT_EQ(PixelAt(edit, 1, 1), 0xFFFFFFu);
  EXPECT_TRUE(SendMessageW(edit, EM_SETREADONLY, 1, 0));
  Pump();
  EXPECT_EQ(PixelAt(edit, 1, 1), 0xC8C8C8u) << "on the dialog's background";
  SetFocus(edit);
  wmtest::Log().clear();
  // Replace and Erase return early on ES_READONLY, but caret keys still move: Home then Shift+End
  // selects 0 to 4, and no notification is sent.
  Press({K(VK_END), K(VK_BACK), T(u"9"), K(VK_HOME), K(VK_DELETE), S(VK_END)});
  EXPECT_EQ(TextOf(edit), u"36.7");
  EXPECT_TRUE(Commands(parent).empty());
  EXPECT_EQ(Sel(edit), (std::pair<DWORD, DWORD>{0, 4}));
  DestroyWindow(edit);
  DeleteObject(grey);
}

TEST_F(EditTest, TheStylusPlacesTheCaretAndDragsASelection) {
  HWND edit = Single(u"hello world");
  // PositionAt sends a point past the text to the nearest position on the line, its end at 11.
  Tap(edit, 115, 10);  // right of the text
  EXPECT_EQ(Sel(edit), (std::pair<DWORD, DWORD>{11, 11}));
  Tap(edit, 0, 10);
  EXPECT_EQ(Sel(edit), (std::pair<DWORD, DWORD>{0, 0}));
  // The capture taken in OnStylusDown keeps moves coming outside the box; NearestInLine clamps
  // them to the line end.
  Drag(edit, {0, 10}, {200, 10});  // dragged out of the box to the right
  EXPECT_EQ(Sel(edit), (std::pair<DWORD, DWORD>{0, 11}));
  // OnStylusUp releases the capture.
  EXPECT_EQ(GetCapture(), nullptr);
  Type(u"hi");
  EXPECT_EQ(TextOf(edit), u"hi");

  HWND notes = Multi(u"first\r\nsecond");
  // The anchor stays at 7, the start of the second line after "\r\n", and the caret goes to 0;
  // EM_GETSEL reports the smaller end first.
  Drag(notes, {1, 30}, {1, 5});  // from the second line's start up to the first's
  EXPECT_EQ(Sel(notes), (std::pair<DWORD, DWORD>{0, 7}));
}

TEST_F(EditTest, TheProgramSetsTheSelection) {
  HWND edit = Multi(u"ab\r\ncd");
  struct Case {
    int start, end;
    std::pair<DWORD, DWORD> selection;
  };
  const Case cases[] = {
      {0, -1, {0, 6}}, {1, 3, {1, 2}},  // not between \r and \n
      {4, 100, {4, 6}}, {-1, 0, {6, 6}},  // -1 keeps the caret and drops the selection
      {5, 1, {1, 5}},
  };
  for (const Case& c : cases) {
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
    EXPECT_EQ(Sel(edit), c.selection) << c.start << ", " << c.end;
  }
  EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), MAKELONG(1, 5));
  // Units 1 to 5, "b\r\nc", become "X".
  SendMessageW(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u"X"));
  EXPECT_EQ(TextOf(edit), u"aXd");
  EXPECT_EQ(Commands(parent), (Codes{{1016, EN_CHANGE}}));
}

TEST_F(EditTest, LinesWrapUnlessTheEditScrollsSideways) {
  LPCWSTR text = u"Cramps since the morning, tea helped a little.";
  HWND wrapped = Multi(text);
  HWND sideways = Multi(text, ES_AUTOHSCROLL);
  EXPECT_GE(SendMessageW(wrapped, EM_GETLINECOUNT, 0, 0), 2);
  // ES_AUTOHSCROLL turns wrapping off, so the one paragraph stays one line.
  EXPECT_EQ(SendMessageW(sideways, EM_GETLINECOUNT, 0, 0), 1);
  // A word longer than the line is broken inside.
  HWND word = Multi(u"Supercalifragilisticexpialidocious-and-more");
  // With no space to break at, WrapParagraph cuts where the text stops fitting.
  EXPECT_GE(SendMessageW(word, EM_GETLINECOUNT, 0, 0), 2);
}

TEST_F(EditTest, TheTextFollowsTheCaret) {
  HWND edit = Create(WC_EDIT, u"", ES_AUTOHSCROLL | WS_BORDER, 10, 10, 40, 20, 1);
  SetFocus(edit);
  Type(u"abcdefghijklmnopqrstuvwxyz");
  std::vector<std::uint32_t> atEnd = Pixels(edit);
  // With the caret at 0, x is below the offset, so ScrollToCaret sets it to max(0, 0 - room / 3) =
  // 0.
  Key(VK_HOME);
  EXPECT_NE(Pixels(edit), atEnd) << "Home scrolls back to the start";

  HWND notes = Create(WC_EDIT, u"", ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER, 10, 40,
                      124, 61, 1016);
  SetFocus(notes);
  // Ten times "line" plus a break is 10 * 6 = 60 units and eleven lines, the last one empty, with
  // the caret at 60.
  for (int i = 0; i < 10; ++i) Press({T(u"line"), K(VK_RETURN)});
  int first = static_cast<int>(SendMessageW(notes, EM_GETFIRSTVISIBLELINE, 0, 0));
  EXPECT_GT(first, 0);
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(notes, SB_VERT, &info));
  // The bar's range is 0 to the line count minus one.
  EXPECT_EQ(info.nMax, 10) << "eleven lines";
  EXPECT_EQ(info.nPos, first);
  // ScrollLines moves only the top line; the caret stays where typing left it.
  SendMessageW(notes, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(SendMessageW(notes, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  ASSERT_TRUE(GetScrollInfo(notes, SB_VERT, &info));
  EXPECT_EQ(info.nPos, 0) << "the bar follows";
  EXPECT_EQ(Sel(notes), (std::pair<DWORD, DWORD>{60, 60})) << "scrolling leaves the caret";
}

TEST_F(EditTest, CentredTextStandsInTheMiddle) {
  HWND edit = Create(WC_EDIT, u"36.7", ES_CENTER | ES_MULTILINE, 10, 10, 100, 20, 1);
  int first = -1, last = -1;
  for (int x = 0; x < 100; ++x) {
    // A column counts as text if any of its pixels is black.
    if (CountPixels(edit, {x, 0, x + 1, 20}, 0x000000) == 0) continue;
    if (first < 0) first = x;
    last = x;
  }
  ASSERT_GE(first, 0);
  // The gap on the left and the gap on the right differ by at most 3 pixels.
  EXPECT_LE(std::abs(first - (99 - last)), 3);
}

TEST_F(EditTest, TheDialogCodesSayWhichKeysTheEditWants) {
  UINT base = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  EXPECT_EQ(SendMessageW(Single(), WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(base));
  EXPECT_EQ(SendMessageW(Multi(), WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(base | DLGC_WANTALLKEYS));
  // Style 0 replaces Multi's default, so ES_WANTRETURN is gone.
  EXPECT_EQ(SendMessageW(Multi(u"", 0), WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(base))
      << "without wants-return Enter is the dialog's";
}

TEST_F(EditTest, TheParentMayDestroyTheEditWhileTold) {
  Hooks()[parent] = [](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    // EN_CHANGE is the last thing Replace does, so the edit touches nothing of its own after the
    // parent destroys it; the second character then has no window to go to.
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) DestroyWindow(reinterpret_cast<HWND>(lParam));
    return std::nullopt;
  };
  HWND edit = Single();
  SetFocus(edit);
  Type(u"ab");
  EXPECT_FALSE(IsWindow(edit));
}

}  // namespace
