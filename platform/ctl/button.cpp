// SPDX-License-Identifier: GPL-3.0-or-later
// "button": push buttons, the default push button and check boxes.
//
// Stylus and keyboard meet in one Click: the stylus presses the button while
// it is down inside and clicks it when lifted there (lifted outside, nothing
// happens); Space presses it and clicks it when released; Enter clicks a push
// button at once. A click ticks or unticks an automatic check box first and
// then sends BN_CLICKED to the parent.
#include <algorithm>
#include <string>

#include "platform/controls.h"
#include "platform/ctl/classes.h"
#include "platform/ctl/paint.h"
#include "platform/dc_scope.h"

namespace platform::ctl {
namespace {

constexpr int CHECK_GAP = 4;  // between the box and the caption

class Button : public Control {
 public:
  using Control::Control;

 protected:
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case BM_GETCHECK:
        return IsCheckBox() ? check_ : BST_UNCHECKED;
      case BM_SETCHECK:
        // Push buttons have no tick; a state that no box has is refused and the tick kept.
        if (IsCheckBox() && wParam <= BST_INDETERMINATE && check_ != static_cast<int>(wParam)) {
          check_ = static_cast<int>(wParam);
          Redraw();
        }
        return 0;
      case BM_GETSTATE:
        return (IsCheckBox() ? check_ : 0) | (pressed_ ? BST_PUSHED : 0) | (HasFocus() ? BST_FOCUS : 0);
      case BM_SETSTATE:
        SetPressed(wParam != 0);
        return 0;
      case BM_SETSTYLE: {
        DWORD style = (Style() & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
        SetWindowLongW(Handle(), GWL_STYLE, static_cast<LONG_PTR>(style));
        if (LOWORD(static_cast<std::uintptr_t>(lParam))) Redraw();
        return 0;
      }
      case BM_CLICK:
        Click();
        return 0;
    }
    return std::nullopt;
  }

  void OnStylusDown(POINT) override {
    SetFocus(Handle());
    if (!Alive()) return;
    SetCapture(Handle());
    tracking_ = true;
    SetPressed(true);
  }

  void OnStylusMove(POINT point) override {
    if (tracking_) SetPressed(Inside(point));
  }

  void OnStylusUp(POINT point) override {
    if (!tracking_) return;
    tracking_ = false;
    bool inside = Inside(point);
    SetPressed(false);
    ReleaseCapture();
    if (inside) Click();
  }

  void OnCaptureLost() override {
    if (!tracking_) return;
    tracking_ = false;
    SetPressed(false);
  }

  void OnKeyDown(UINT key) override {
    if (key == VK_SPACE && !tracking_) {
      spaceDown_ = true;
      SetPressed(true);
    } else if (key == VK_RETURN && !IsCheckBox()) {
      Click();
    }
  }

  void OnKeyUp(UINT key) override {
    if (key != VK_SPACE || !spaceDown_) return;
    spaceDown_ = false;
    SetPressed(false);
    Click();
  }

  void OnFocusChanged(bool focused) override {
    if (!focused && spaceDown_) {
      // Space let go somewhere else is no click.
      spaceDown_ = false;
      SetPressed(false);
    }
    if (Style() & BS_NOTIFY) NotifyParent(focused ? BN_SETFOCUS : BN_KILLFOCUS);
  }

  void OnEnabledChanged(bool enabled) override {
    if (!enabled) {
      spaceDown_ = tracking_ = false;
      SetPressed(false);
    }
  }

  UINT DialogCode() const override {
    switch (Type()) {
      case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      default: return DLGC_BUTTON;
    }
  }

  // Check boxes sit on the dialog like its texts and take its text colours.
  UINT ColorMessage() const override { return IsCheckBox() ? WM_CTLCOLORSTATIC : WM_CTLCOLORBTN; }

  void Paint(HDC dc, const RECT& client) override {
    FillRect(dc, &client, ParentColors(dc));
    SetBkMode(dc, TRANSPARENT);
    if (IsCheckBox()) {
      PaintCheckBox(dc, client);
    } else {
      PaintPushButton(dc, client);
    }
  }

 private:
  DWORD Type() const { return Style() & BS_TYPEMASK; }
  bool IsCheckBox() const { return Type() == BS_CHECKBOX || Type() == BS_AUTOCHECKBOX; }

  bool Inside(POINT point) const {
    RECT client;
    GetClientRect(Handle(), &client);
    return point.x >= 0 && point.y >= 0 && point.x < client.right && point.y < client.bottom;
  }

  void SetPressed(bool pressed) {
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    Redraw();
  }

  void Click() {
    if (Type() == BS_AUTOCHECKBOX) {
      check_ = check_ == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED;
      Redraw();
    }
    NotifyParent(BN_CLICKED);
  }

  // A line feed in the caption always breaks it: "Delete\nCurrent" is two lines either way.
  UINT CaptionFormat(const std::u16string& caption, UINT align) const {
    bool lines = (Style() & BS_MULTILINE) || caption.find(u'\n') != std::u16string::npos;
    return align | (lines ? DT_WORDBREAK : DT_SINGLELINE);
  }

  // The caption centred vertically in `box`, wrapped as the style says.
  void DrawCaption(HDC dc, const std::u16string& caption, RECT box, UINT align) const {
    UINT format = CaptionFormat(caption, align);
    SIZE size = MeasureText(dc, caption, box.right - box.left, format);
    box.top += std::max(0L, static_cast<long>(box.bottom - box.top - size.cy) / 2);
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &box, format);
  }

  void PaintPushButton(HDC dc, const RECT& client) {
    bool enabled = Enabled();
    COLORREF ink = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    COLORREF face = GetSysColor(COLOR_WINDOW);
    if (pressed_) std::swap(ink, face);
    GdiObject faceBrush(CreateSolidBrush(face));
    RECT inner = Inset(client, Scaled(1));
    FillRect(dc, &inner, static_cast<HBRUSH>(faceBrush.Get()));
    COLORREF frame = enabled ? GetSysColor(COLOR_WINDOWFRAME) : GetSysColor(COLOR_GRAYTEXT);
    Frame(dc, client, frame);
    // The default button is the one Enter presses: its frame is twice as thick.
    if (Type() == BS_DEFPUSHBUTTON) Frame(dc, inner, frame);
    std::u16string caption = WindowText();
    SetTextColor(dc, ink);
    RECT text = Inset(client, Scaled(3));
    if (pressed_) OffsetRect(text, 1, 1);
    DrawCaption(dc, caption, text, DT_CENTER);
    if (HasFocus()) DottedFrame(dc, Inset(client, Scaled(3)), ink);
  }

  void PaintCheckBox(HDC dc, const RECT& client) {
    bool enabled = Enabled();
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    int side = std::min<int>({tm.tmAscent, static_cast<int>(client.bottom - client.top), platform::Scaled(13)});
    side = std::max(side, 9);
    bool right = Style() & BS_LEFTTEXT;
    int top = (client.bottom - client.top - side) / 2;
    RECT box{right ? client.right - side : client.left, top, 0, top + side};
    box.right = box.left + side;
    COLORREF frame = enabled ? GetSysColor(COLOR_WINDOWFRAME) : GetSysColor(COLOR_GRAYTEXT);
    GdiObject inside(CreateSolidBrush(GetSysColor(pressed_ ? COLOR_BTNFACE : COLOR_WINDOW)));
    FillRect(dc, &box, static_cast<HBRUSH>(inside.Get()));
    Frame(dc, box, frame);
    if (check_ != BST_UNCHECKED) {
      COLORREF tick = check_ == BST_CHECKED && enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
      DrawTick(dc, Inset(box, platform::Scaled(2)), tick);
    }
    if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    std::u16string caption = WindowText();
    RECT text = right ? RECT{client.left, client.top, box.left - platform::Scaled(CHECK_GAP), client.bottom}
                      : RECT{box.right + platform::Scaled(CHECK_GAP), client.top, client.right, client.bottom};
    DrawCaption(dc, caption, text, right ? DT_RIGHT : DT_LEFT);
    if (HasFocus()) {
      SIZE size = MeasureText(dc, caption, text.right - text.left, CaptionFormat(caption, DT_LEFT));
      int y = (client.bottom - client.top - size.cy) / 2;
      int x = right ? text.right - size.cx : text.left;
      RECT mark{x - Scaled(2), std::max(0, y - Scaled(1)), x + size.cx + Scaled(2),
                std::min<int>(client.bottom, y + size.cy + Scaled(1))};
      DottedFrame(dc, mark, GetTextColor(dc));
    }
  }

  // A tick two pixels thick, from the lower left up to the right, inside `r`.
  static void DrawTick(HDC dc, const RECT& r, COLORREF color) {
    int w = r.right - r.left, h = r.bottom - r.top;
    POINT points[3] = {{r.left, r.top + h / 2}, {r.left + w / 3, r.bottom - 2}, {r.right - 1, r.top}};
    GdiObject pen(CreatePen(PS_SOLID, 1, color));
    SelectIn selected(dc, pen);
    for (int dy = 0; dy < 2; ++dy) {
      MoveToEx(dc, points[0].x, points[0].y + dy, nullptr);
      LineTo(dc, points[1].x, points[1].y + dy);
      LineTo(dc, points[2].x + 1, points[2].y + dy - 1);
    }
  }

  static void OffsetRect(RECT& r, int dx, int dy) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }

  int check_ = BST_UNCHECKED;
  bool pressed_ = false;   // drawn pushed in
  bool tracking_ = false;  // the stylus went down on the button and is not lifted yet
  bool spaceDown_ = false;
};

}  // namespace

ControlClass ButtonClass() { return ControlClassOf<Button>(WC_BUTTON); }

}  // namespace platform::ctl
