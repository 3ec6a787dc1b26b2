// SPDX-License-Identifier: GPL-3.0-or-later
// "static": a text that the user reads and cannot change.
#include "platform/controls.h"
#include "platform/ctl/classes.h"

namespace platform::ctl {
namespace {

class Static : public Control {
 public:
  using Control::Control;

 protected:
  void Paint(HDC dc, const RECT& client) override {
    FillRect(dc, &client, ParentColors(dc));
    DWORD style = Style();
    UINT format = 0;
    switch (style & SS_TYPEMASK) {
      case SS_CENTER: format = DT_CENTER | DT_WORDBREAK; break;
      case SS_RIGHT: format = DT_RIGHT | DT_WORDBREAK; break;
      case SS_LEFTNOWORDWRAP: format = DT_LEFT | DT_SINGLELINE; break;
      default: format = DT_LEFT | DT_WORDBREAK; break;
    }
    if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    if (!Enabled()) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    std::u16string text = WindowText();
    RECT box = client;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
  }

  void OnStylusUp(POINT) override {
    if (Style() & SS_NOTIFY) NotifyParent(STN_CLICKED);
  }

  UINT DialogCode() const override { return DLGC_STATIC; }
};

}  // namespace

ControlClass StaticClass() { return ControlClassOf<Static>(WC_STATIC); }

}  // namespace platform::ctl
