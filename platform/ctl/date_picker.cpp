#include <algorithm>

#include "core/clock.h"
#include "platform/controls.h"
#include "platform/ctl/classes.h"
#include "platform/ctl/date_fields.h"
#include "platform/ctl/month_drop_down.h"
#include "platform/ctl/scroll_paint.h"
#include "platform/datetime.h"
#include "platform/gdi.h"

namespace platform::ctl {
namespace {

constexpr UINT VK_F4 = 0x73;
constexpr int TEXT_INDENT = 3;

// A new picker shows today; two-digit years are read around this year.
DateFields TodaysFields() {
  SYSTEMTIME today{};
  GetLocalTime(&today);
  return DateFields(today, today.wYear);
}

HWND TopLevelOf(HWND window) {
  while (window && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) window = GetParent(window);
  return window;
}

class DatePicker : public Control {
 public:
  explicit DatePicker(HWND window) : Control(window), fields_(TodaysFields()) {}

 protected:
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case DTM_GETSYSTEMTIME: {
        auto* date = reinterpret_cast<SYSTEMTIME*>(lParam);
        if (!date) return static_cast<LRESULT>(GDT_ERROR);
        *date = fields_.Date();
        return static_cast<LRESULT>(GDT_VALID);
      }
      case DTM_SETSYSTEMTIME: {
        // The picker always shows a date: "no date" is refused like a bad one.
        const auto* date = reinterpret_cast<const SYSTEMTIME*>(lParam);
        if (wParam != GDT_VALID || !date || !fields_.SetDate(*date)) return FALSE;
        Redraw();
        return TRUE;
      }
      case DDN_PICKED:
      case DDN_CANCELLED:
        // Only the calendar this picker has open speaks for it; a late word
        // from one that is already closing changes nothing.
        if (!dropDown_ || reinterpret_cast<HWND>(wParam) != dropDown_) return 0;
        if (message == DDN_PICKED && lParam) {
          Pick(*reinterpret_cast<const SYSTEMTIME*>(lParam));
        } else {
          CloseUp();
        }
        return 0;
      case WM_SHOWWINDOW:
        if (!wParam) CloseUp();
        return std::nullopt;
      case WM_CANCELMODE:
        CloseUp();
        return std::nullopt;
      case WM_DESTROY:
        CloseUp();
        return std::nullopt;
    }
    return std::nullopt;
  }

  void Paint(HDC dc, const RECT& client) override {
    FillRect(dc, &client, ParentColors(dc));
    SetBkMode(dc, TRANSPARENT);
    if (!Enabled()) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));

    WCHAR text[DateFields::TEXT_SIZE];
    DateFields::Span spans[DateFields::FIELD_COUNT];
    int length = fields_.Format(text, spans);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    int top = (client.bottom - metrics.tmHeight) / 2;
    ExtTextOutW(dc, platform::Scaled(TEXT_INDENT), top, 0, nullptr, text, static_cast<UINT>(length), nullptr);
    // A field that opens a calendar shows where to tap for it.
    PaintArrowBox(dc, ButtonRect(client), ArrowDirection::Down, dropDown_ != nullptr, Enabled());

    // The field that the keys edit, while they come here.
    if (HasFocus() && !dropDown_) {
      const DateFields::Span& span = spans[fields_.Selected()];
      SIZE before{}, field{};
      GetTextExtentPoint32W(dc, text, span.start, &before);
      GetTextExtentPoint32W(dc, text + span.start, span.length, &field);
      RECT mark{platform::Scaled(TEXT_INDENT) + before.cx - 1, top, platform::Scaled(TEXT_INDENT) + before.cx + field.cx + 1, top + metrics.tmHeight};
      FillRect(dc, &mark, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      ExtTextOutW(dc, platform::Scaled(TEXT_INDENT) + before.cx, top, 0, nullptr, text + span.start, static_cast<UINT>(span.length),
                  nullptr);
    }
  }

  UINT ColorMessage() const override { return WM_CTLCOLOREDIT; }

  // Arrows and digits edit the date; while the calendar is down, Enter and
  // Escape are its own too.
  UINT DialogCode() const override {
    return DLGC_WANTARROWS | DLGC_WANTCHARS | (dropDown_ ? DLGC_WANTALLKEYS : 0);
  }

  // A tap anywhere drops the calendar down, as on the handheld; the button
  // only shows that it does.
  void OnStylusDown(POINT) override {
    SetFocus(Handle());
    if (Alive() && HasFocus()) DropDown();
  }

  void OnKeyDown(UINT key) override {
    bool alt = GetKeyState(VK_MENU) < 0;
    if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP))) {
      if (dropDown_) {
        CloseUp();
      } else {
        DropDown();
      }
      return;
    }
    if (dropDown_) {
      SendMessageW(dropDown_, WM_KEYDOWN, key, 0);
      return;
    }
    switch (key) {
      case VK_LEFT: Edit(fields_.MoveSelection(-1)); break;
      case VK_RIGHT: Edit(fields_.MoveSelection(1)); break;
      case VK_UP: Edit(fields_.Step(1)); break;
      case VK_DOWN: Edit(fields_.Step(-1)); break;
    }
  }

  // Digits go into the selected field, the calendar closing for them.
  void OnChar(WCHAR ch) override {
    if (ch < u'0' || ch > u'9') return;
    CloseUp();
    if (Alive()) Edit(fields_.TypeDigit(ch - u'0'));
  }

  void OnFocusChanged(bool focused) override {
    if (focused) return;
    CloseUp();
    if (Alive()) Edit(fields_.Commit());
  }

  void OnEnabledChanged(bool enabled) override {
    if (!enabled) CloseUp();
  }

 private:
  // After every edit, shown and, when the date changed, told.
  void Edit(bool changed) {
    Redraw();
    if (!changed) return;
    NMDATETIMECHANGE change{};
    change.dwFlags = GDT_VALID;
    change.st = fields_.Date();
    // The parent may set another date (or destroy the picker) in its answer;
    // whatever it leaves is what the next paint shows.
    platform::NotifyParent(Handle(), DTN_DATETIMECHANGE, &change.hdr);
  }

  void DropDown() {
    if (dropDown_) return;
    Edit(fields_.Commit());
    if (!Alive()) return;
    MonthDropDownStart start{Handle(), fields_.Date()};
    SIZE client = MonthLayout::Measure(static_cast<HFONT>(GetStockObject(SYSTEM_FONT))).Client();
    int width = client.cx + 2, height = client.cy + 2;  // with the border
    RECT picker{};
    GetWindowRect(Handle(), &picker);
    int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Below the picker when it fits, else above it; never off the screen.
    int y = picker.bottom + height <= screenHeight ? picker.bottom : picker.top - height;
    y = y < 0 ? 0 : y;
    int x = picker.left + width <= screenWidth ? picker.left : screenWidth - width;
    x = x < 0 ? 0 : x;
    dropDown_ = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOPMOST, MONTH_DROP_DOWN_CLASS, u"",
                                WS_POPUP | WS_BORDER | WS_VISIBLE, x, y, width, height, TopLevelOf(Handle()),
                                nullptr, nullptr, &start);
    if (!dropDown_) return;
    Redraw();
    NMHDR note{};
    platform::NotifyParent(Handle(), DTN_DROPDOWN, &note);
  }

  void CloseUp() {
    HWND dropDown = dropDown_;
    if (!dropDown) return;
    dropDown_ = nullptr;
    if (IsWindow(dropDown)) DestroyWindow(dropDown);
    if (!Alive()) return;
    Redraw();
    NMHDR note{};
    platform::NotifyParent(Handle(), DTN_CLOSEUP, &note);
  }

  void Pick(const SYSTEMTIME& day) {
    CloseUp();
    if (!Alive()) return;
    SYSTEMTIME date = fields_.Date();  // the time of day stays as it was set
    bool changed = date.wYear != day.wYear || date.wMonth != day.wMonth || date.wDay != day.wDay;
    date.wYear = day.wYear;
    date.wMonth = day.wMonth;
    date.wDay = day.wDay;
    Edit(changed && fields_.SetDate(date));
  }

  RECT ButtonRect(const RECT& client) const {
    const int width = std::min<int>(GetSystemMetrics(SM_CXVSCROLL), (client.right - client.left) / 3);
    return {client.right - width, client.top, client.right, client.bottom};
  }

  DateFields fields_;
  HWND dropDown_ = nullptr;  // the calendar while it is down
};

}  // namespace

ControlClass DatePickerClass() { return ControlClassOf<DatePicker>(DATETIMEPICK_CLASSW, -1, ICC_DATE_CLASSES); }

}  // namespace platform::ctl
