/*
 * Tests of FitControlTexts on one dialog made in SetUp: each test adds controls with the system
 * font, runs the fit once, and reads the resulting rectangles back through RectInDialog. The
 * expected numbers follow from the fit's 2-pixel gap and from which controls sit at or below a
 * grown one.
 */
#include "framework/text_fit.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/test_windows.h"

namespace {

// Formats a rectangle as "left,top-right,bottom" so a failed check shows every edge at once; tests
// put 0 in the edges they do not check, as in "22,40-142,0".
std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

class TextFit : public ::testing::Test {
 protected:
  void SetUp() override {
    wmtest::Reset();
    // Controls below are placed against x 240 and y 200, the size given here, to leave a control
    // no room past the dialog's edge.
    dialog_ = wmtest::Make(nullptr, 0, 0, 240, 200);
  }
  void TearDown() override { wmtest::Reset(); }

  HWND Add(LPCWSTR cls, LPCWSTR text, DWORD style, int x, int y, int w, int h) {
    HWND control = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, dialog_, nullptr,
                                   nullptr, nullptr);
    // Every control gets the stock system font, the same one the fit falls back to when a control
    // has none.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(SYSTEM_FONT)), FALSE);
    return control;
  }

  HWND dialog_ = nullptr;
};

// Every caption fits, so the fit finds each rectangle unchanged and moves nothing.
TEST_F(TextFit, TextsThatFitLeaveEveryControlWhereItWas) {
  HWND label = Add(WC_STATIC, u"Name:", SS_RIGHT, 10, 10, 80, 14);
  HWND box = Add(WC_BUTTON, u"PMS", BS_AUTOCHECKBOX, 100, 10, 60, 16);
  HWND ok = Add(WC_BUTTON, u"OK", BS_DEFPUSHBUTTON, 20, 160, 80, 24);
  FitControlTexts(dialog_);
  EXPECT_EQ(Text(RectInDialog(dialog_, label)), "10,10-90,24");
  EXPECT_EQ(Text(RectInDialog(dialog_, box)), "100,10-160,26");
  EXPECT_EQ(Text(RectInDialog(dialog_, ok)), "20,160-100,184");
}

TEST_F(TextFit, ALongCaptionGrowsIntoTheFreeSideItsAlignmentAllows) {
  // Right-aligned: into the margin on its left, the field on its right stays.
  HWND label = Add(WC_STATIC, u"Periodenlänge:", SS_RIGHT, 40, 10, 60, 14);
  HWND field = Add(WC_EDIT, u"", 0, 110, 8, 100, 18);
  // A push button between two neighbours grows to both sides.
  HWND left = Add(WC_BUTTON, u"A", BS_PUSHBUTTON, 0, 160, 20, 24);
  HWND button = Add(WC_BUTTON, u"Wiederherstellen", BS_PUSHBUTTON, 60, 160, 60, 24);
  FitControlTexts(dialog_);
  const RECT l = RectInDialog(dialog_, label);
  EXPECT_EQ(l.right, 100);
  EXPECT_LT(l.left, 40);
  EXPECT_EQ(Text(RectInDialog(dialog_, field)), "110,8-210,26");
  const RECT b = RectInDialog(dialog_, button);
  EXPECT_LT(b.left, 60);
  EXPECT_GT(b.right, 120);
  // The 2 pixels are the gap the fit keeps between neighbours, so the button stops at x 22 or
  // further right.
  EXPECT_GE(b.left, RectInDialog(dialog_, left).right + 2);
  EXPECT_EQ(b.bottom - b.top, 24);
}

// The neighbours end at x 20 and start at x 144, exactly 2 pixels from the box's 22 and 142, so
// widening finds no room on either side and the caption must wrap.
TEST_F(TextFit, WithoutRoomBesideItACaptionWrapsAndGrowsDownMovingTheRowsUnderIt) {
  // A check box hemmed in on both sides wraps onto a second line below.
  Add(WC_STATIC, u"x", SS_LEFT, 0, 40, 20, 14);
  HWND box = Add(WC_BUTTON, u"Lunetta nach der Wiederherstellung starten", BS_AUTOCHECKBOX, 22, 40, 120, 16);
  Add(WC_STATIC, u"y", SS_LEFT, 144, 40, 20, 14);
  // The same with a field right below: the field and the button under it
  // move down by as much, since the dialog has the room.
  HWND pushed = Add(WC_BUTTON, u"Aktuelle Änderungen vor der Sicherung speichern", BS_AUTOCHECKBOX, 22, 100, 120, 16);
  HWND below = Add(WC_EDIT, u"", 0, 0, 118, 240, 20);
  HWND ok = Add(WC_BUTTON, u"OK", BS_DEFPUSHBUTTON, 20, 150, 80, 24);
  FitControlTexts(dialog_);
  const RECT b = RectInDialog(dialog_, box);
  EXPECT_EQ(Text({b.left, b.top, b.right, 0}), "22,40-142,0");
  EXPECT_GT(b.bottom - b.top, 16);
  EXPECT_TRUE(GetWindowLongW(box, GWL_STYLE) & BS_MULTILINE);
  const RECT p = RectInDialog(dialog_, pushed), e = RectInDialog(dialog_, below), o = RectInDialog(dialog_, ok);
  EXPECT_GT(p.bottom - p.top, 16);
  EXPECT_LE(p.bottom, e.top);
  // Both start at or under the grown box's old bottom of 116, so both are shifted by the same
  // amount.
  EXPECT_EQ(e.top - 118, o.top - 150) << "the rows under it move together";
  EXPECT_EQ(Text({e.left, 0, e.right, e.bottom - e.top}), "0,0-240,20");
}

// The field's bottom is the dialog's bottom of 200, so moving it down fails and both the wrap and
// the own-row placement are refused.
TEST_F(TextFit, WithoutRoomAnywhereNothingMovesOverAnotherControl) {
  // The field under the check box ends at the dialog's bottom: nothing can move down.
  HWND blocked = Add(WC_BUTTON, u"Aktuelle Änderungen vor der Sicherung speichern", BS_AUTOCHECKBOX, 22, 160, 120, 16);
  HWND below = Add(WC_EDIT, u"", 0, 0, 178, 240, 22);
  FitControlTexts(dialog_);
  EXPECT_EQ(Text(RectInDialog(dialog_, below)), "0,178-240,200");
  EXPECT_LE(RectInDialog(dialog_, blocked).bottom, 178);
}

TEST_F(TextFit, ALabelTooWideForItsRowGetsARowOfItsOwnAboveItsField) {
  // A narrow screen: the label's one word is wider than the room left of its field.
  HWND label = Add(WC_STATIC, u"Periodenlänge:", SS_RIGHT, 2, 40, 50, 14);
  HWND field = Add(WC_EDIT, u"", 0, 56, 38, 100, 18);
  HWND ok = Add(WC_BUTTON, u"OK", BS_DEFPUSHBUTTON, 20, 150, 80, 24);
  FitControlTexts(dialog_);
  const RECT l = RectInDialog(dialog_, label), f = RectInDialog(dialog_, field);
  // For a label, its own row starts at the top of its row, here the field's 38, and the field and
  // everything under it move down.
  EXPECT_EQ(l.top, 38) << "where its row began";
  EXPECT_LE(l.bottom, f.top);
  EXPECT_GT(l.right - l.left, 50);
  EXPECT_EQ(GetWindowLongW(label, GWL_STYLE) & SS_TYPEMASK, SS_LEFT);
  EXPECT_EQ(f.left, 56);
  EXPECT_EQ(RectInDialog(dialog_, ok).top - 150, f.top - 38);
}

// Widening right is blocked by the button, so the button is refitted onto its own row below the
// combo box's row, after which the combo box widens into the space it left.
TEST_F(TextFit, AComboBoxNarrowerThanItsWidestItemTakesTheRoomOfTheButtonBesideIt) {
  HWND list = Add(WC_COMBOBOX, u"", CBS_DROPDOWNLIST, 4, 10, 90, 16);
  for (LPCWSTR item : {u"short", u"07-Mar-2026 09-41 and more"}) {
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  HWND button = Add(WC_BUTTON, u"Delete", BS_PUSHBUTTON, 100, 6, 60, 24);
  HWND ok = Add(WC_BUTTON, u"OK", BS_DEFPUSHBUTTON, 20, 150, 80, 24);
  FitControlTexts(dialog_);
  const RECT l = RectInDialog(dialog_, list), b = RectInDialog(dialog_, button);
  EXPECT_GT(l.right, 100) << "wider than the room the button left";
  EXPECT_GE(b.top, l.bottom) << "the button went below it";
  // The rows under the button move by its height plus the 2-pixel gap.
  EXPECT_EQ(RectInDialog(dialog_, ok).top - 150, b.bottom - b.top + 2) << "and the rows under it moved down";
}

}  // namespace
