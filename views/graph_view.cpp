#include "views/graph_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/clock.h"
#include "core/host_locale.h"
#include "core/translation.h"
#include "core/wstr.h"
#include "foundation/date.h"
#include "framework/messages.h"
#include "framework/settings.h"
#include "platform/controls.h"
#include "platform/datetime.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/process.h"
#include "platform/scrollbar.h"
#include "platform/updown.h"
#include "resources/program_resources.h"
#include "views/view_scrolling.h"
#include "views/view_settings.h"

namespace {

constexpr WCHAR UNIT_VALUE[] = u"TemperatureMeasure";
constexpr WCHAR MODE_VALUE[] = u"GraphView_ShowFlags";
constexpr WCHAR DATE_LABEL[] = u"Date: ";
// The widest date the picker shows.
constexpr WCHAR WIDEST_DATE[] = u"12/31/06";
constexpr WCHAR TEMPERATURE_LABEL_F[] = u"Temp °F: ";
constexpr WCHAR TEMPERATURE_LABEL_C[] = u"Temp °C: ";
constexpr WCHAR BLEEDING_LABEL[] = u"Bleeding: ";
constexpr LPCWSTR BLEEDING_NAMES[] = {u"None", u"Slight", u"Norm", u"Heavy"};
// The value box of a day without a temperature: its place on the curve is
// 97.5 °F, which a measured 97.5 °F shares.
constexpr WCHAR NO_TEMPERATURE_TEXT[] = u"\u2013";
constexpr WCHAR REMOVE_TEMPERATURE[] = u"Remove temperature";
constexpr UINT ID_REMOVE_TEMPERATURE = 1;
// Posted by the value box to its view when it is tapped.
constexpr UINT WM_VALUE_TAPPED = WM_USER + 0x20;

WNDPROC g_valueBoxProc = nullptr;

LRESULT ValueBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONUP) PostMessageW(GetParent(box), WM_VALUE_TAPPED, 0, 0);
  return CallWindowProcW(g_valueBoxProc, box, message, wParam, lParam);
}
// The handheld's strip shows 15 days in cells of 13 pixels: wide enough for
// two digits beside today's arrow. A longer strip (a wider screen) shows more
// days of that width, and a shorter one (a wider scale margin) fewer.
constexpr int DAY_WIDTH = 13;  // pixels at 96 DPI
constexpr int MIN_LEFT_MARGIN = 34;
constexpr int DAYS_BEFORE_CURRENT = 7;

constexpr GraphScale TEMPERATURE_SCALES[] = {
    {100, 10, 10, 50, 1}, {200, 10, 50, 100, 1}, {300, 10, 50, 100, 1}, {400, 50, 0, 100, 1}};
// From one step below "None", so that the points and the current day's
// square at "None" stand whole above the bottom edge; the step below has no
// label and takes no value.
constexpr GraphScale BLEEDING_SCALES[] = {{5, 1, 0, 1, 0}};
constexpr std::int32_t BLEEDING_FLOOR = -1;

// Half away from zero, then toward zero: the rounding the stored values were made with.
double Nearest(double v) { return std::trunc(v >= 0 ? v + 0.5 : v - 0.5); }

void FormatTenths(std::int32_t hundredths, LPWSTR text, size_t size) {
  WcsFormat(text, size, u"%.1f", hundredths * 0.01);
}

}  // namespace

std::int32_t FahrenheitToCelsius(std::int32_t f) {
  const auto n = static_cast<std::int64_t>(Nearest((f * 0.01 - 32) * 55.55555555555556));
  return static_cast<std::int32_t>((n + 5) / 10 * 10);
}

std::int32_t CelsiusToFahrenheit(std::int32_t c) {
  const auto n = static_cast<std::int64_t>(Nearest((c * 0.018 + 32) * 100));
  return static_cast<std::int32_t>((n + 5) / 10 * 10);
}

GraphView::GraphView(UserData& store) : store_(store) {
  GetLocalTime(&firstDay_);
  fahrenheit_.AddSink(this);
  celsius_.AddSink(this);
  calendar_.AddSink(&calendarSink_);
  graph_.AddListener(this);
}

GraphView::~GraphView() {
  fahrenheit_.RemoveSink(this);
  celsius_.RemoveSink(this);
  calendar_.RemoveSink(&calendarSink_);
  graph_.RemoveListener(this);
  store_.RemoveListener(this);
}

BOOL GraphView::Create(HWND parent, int x, int y, int width, int height) {
  return Window::Create(0, nullptr, u"Graph view", WS_CHILD | WS_VISIBLE, x, y, width, height, parent, nullptr,
                        nullptr);
}

int GraphView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT answer = 0;
  switch (message) {
    case WM_CREATE:
      OnCreate();
      break;
    case WM_DESTROY:
      OnDestroy();
      break;
    case WM_SIZE:
      PlaceChildren();
      FitDays();
      graph_.ResetData();
      InvalidateRect(Handle(), nullptr, TRUE);
      break;
    case WM_PAINT:
      PaintWindow(Handle(), [this](HDC dc) { OnPaint(dc); });
      break;
    case WM_ERASEBKGND:
      views::EraseToWhite(Handle(), reinterpret_cast<HDC>(wParam));
      answer = 1;
      break;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header == nullptr) return 0;
      if (header->idFrom == IDC_GRAPH_DATE && header->code == static_cast<UINT>(DTN_DATETIMECHANGE)) {
        const auto* change = reinterpret_cast<const NMDATETIMECHANGE*>(lParam);
        OnDatePicked(change->st, change->dwFlags);
      } else if (header->idFrom == IDC_GRAPH_CALENDAR && header->code == CN_QUERY) {
        answer = calendarSink_.OnQuery(&calendar_, reinterpret_cast<ControlNotify*>(lParam));
      } else if (header->idFrom == IDC_GRAPH_GRAPH && header->code >= GN_SCALES && header->code <= GN_POINTCHANGED) {
        switch (header->code) {
          case GN_SCALES:
            answer = GetScales(&graph_, reinterpret_cast<GraphScaleQuery*>(lParam));
            break;
          case GN_LABEL:
            answer = GetLabel(&graph_, reinterpret_cast<GraphLabelQuery*>(lParam));
            break;
          case GN_DATA:
            answer = GetData(&graph_, reinterpret_cast<GraphDataQuery*>(lParam));
            break;
          case GN_POINTCHANGING:
            answer = OnPointChanging(&graph_, reinterpret_cast<GraphPointChange*>(lParam));
            break;
          default:
            answer = OnPointChanged(&graph_, reinterpret_cast<GraphPointChange*>(lParam));
            break;
        }
      } else {
        return 0;
      }
      break;
    }
    case WM_COMMAND:
      if (HIWORD(wParam) != 0) return 0;
      if (LOWORD(wParam) == IDC_GRAPH_FAHRENHEIT) {
        OnClicked(this, &fahrenheit_);
      } else if (LOWORD(wParam) == IDC_GRAPH_CELSIUS) {
        OnClicked(this, &celsius_);
      } else {
        return 0;
      }
      break;
    case WM_HSCROLL:
      OnHScroll(LOWORD(wParam), reinterpret_cast<HWND>(lParam));
      break;
    case WM_VSCROLL: {
      if (reinterpret_cast<HWND>(lParam) != Child(IDC_GRAPH_UPDOWN)) return 0;
      const auto position = static_cast<std::int16_t>(HIWORD(wParam));
      if (mode_ == GRAPH_BLEEDING) {
        store_.SetBleeding(position);
      } else if (mode_ == GRAPH_TEMPERATURE) {
        SetTemperatureInUnit(position * 10);
      }
      break;
    }
    case WM_VALUE_TAPPED:
      OfferRemoval();
      break;
    case WM_KEYDOWN:
      OnKeyDown(static_cast<UINT>(wParam));
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      graph_.SetFocusMark(message == WM_SETFOCUS);
      break;
    case WM_HELP:
      answer = OpenHelp(Handle(), u"Lunetta.htm#_Calendar_graph") ? TRUE : FALSE;
      break;
    default:
      return 0;
  }
  if (result != nullptr) *result = answer;
  return 1;
}

void GraphView::OnCreate() {
  HWND self = Handle();
  auto child = [&](DWORD exStyle, LPCWSTR cls, DWORD style, UINT id) {
    CreateWindowExW(exStyle, cls, u"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, self,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), ModuleInstance(), nullptr);
  };
  child(WS_EX_STATICEDGE, u"SysDateTimePick32", WS_TABSTOP, IDC_GRAPH_DATE);
  child(WS_EX_STATICEDGE, u"edit", WS_TABSTOP | ES_CENTER | ES_MULTILINE, IDC_GRAPH_VALUE);
  HWND valueBox = Child(IDC_GRAPH_VALUE);
  const auto previous = reinterpret_cast<WNDPROC>(
      SetWindowLongW(valueBox, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&ValueBoxProc)));
  if (previous != &ValueBoxProc) g_valueBoxProc = previous;
  child(0, u"msctls_updown32", UDS_AUTOBUDDY | UDS_ARROWKEYS, IDC_GRAPH_UPDOWN);
  calendar_.Create(u"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, self, IDC_GRAPH_CALENDAR);
  child(0, u"scrollbar", SBS_HORZ, IDC_GRAPH_SCROLLBAR);
  fahrenheit_.Create(u"°F", 0, 0, 0, 0, self, IDC_GRAPH_FAHRENHEIT);
  celsius_.Create(u"°C", 0, 0, 0, 0, self, IDC_GRAPH_CELSIUS);
  picture_.Load(ModuleInstance(), IDB_ROSE);
  graph_.Create(u"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, self, IDC_GRAPH_GRAPH);
  PlaceChildren();

  store_.AddListener(this);

  views::SetInitialScrollRange(Child(IDC_GRAPH_SCROLLBAR), store_);

  FitDays();

  // Until the user picks a unit (and it is stored), the measurement system
  // of her locale gives it: Celsius except where Fahrenheit is the custom.
  const DWORD localeUnit = platform::UsesFahrenheit() ? UNIT_FAHRENHEIT : UNIT_CELSIUS;
  DWORD unit = localeUnit;
  DWORD mode = GRAPH_TEMPERATURE;
  if (ReadViewSetting(UNIT_VALUE, localeUnit, unit) && ReadViewSetting(MODE_VALUE, GRAPH_BLEEDING, mode)) {
    // Only the two units and the two modes are ever written; anything else
    // read back is taken as if nothing had been stored.
    if (unit != UNIT_CELSIUS) unit = UNIT_FAHRENHEIT;
    if (mode != GRAPH_TEMPERATURE) mode = GRAPH_BLEEDING;
  }
  mode_ = static_cast<int>(mode);
  ApplyUnit(static_cast<int>(unit));
  ShowModeControls(mode_);
  SetFirstDay(AddDays(store_.GetCurrentDay(), -DAYS_BEFORE_CURRENT));
  // The picker shows the current day from the start.
  SYSTEMTIME current = store_.GetCurrentDay();
  SendMessageW(Child(IDC_GRAPH_DATE), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&current));
}

void GraphView::PlaceChildren() {
  RECT c;
  GetClientRect(Handle(), &c);
  HWND self = Handle();
  TEXTMETRICW metrics{};
  SIZE date{}, value{}, englishDate{}, englishValue{};
  int widestDate = 0, widestValue = 0;
  leftMargin_ = platform::Scaled(MIN_LEFT_MARGIN);
  if (HDC dc = GetDC(self)) {
    GetTextMetricsW(dc, &metrics);
    auto measure = [dc](LPCWSTR text, int length) {
      SIZE size{};
      GetTextExtentPoint32W(dc, text, length, &size);
      return size;
    };
    date = measure(platform::Tr(DATE_LABEL), static_cast<int>(WcsLen(platform::Tr(DATE_LABEL))));
    englishDate = measure(DATE_LABEL, static_cast<int>(WcsLen(DATE_LABEL)));
    // The value label's place holds each of its texts, so that one never
    // stands over the value box nor is cut.
    // Measured without the trailing space, which only keeps the label off the box.
    const SIZE space = measure(u" ", 1);
    for (LPCWSTR english : {TEMPERATURE_LABEL_F, TEMPERATURE_LABEL_C, BLEEDING_LABEL}) {
      for (auto [label, width] : {std::pair{platform::Tr(english), &value}, std::pair{english, &englishValue}}) {
        const SIZE size = measure(label, static_cast<int>(WcsLen(label)) - 1);
        width->cx = std::max(width->cx, size.cx + std::min<LONG>(space.cx, 2));
        width->cy = std::max(width->cy, size.cy);
      }
    }
    // The scale's labels stand left of the graph: the margin holds the
    // widest of them ("Heavy", "100.0"); the value box shows the same texts.
    for (LPCWSTR english : {BLEEDING_NAMES[0], BLEEDING_NAMES[1], BLEEDING_NAMES[2], BLEEDING_NAMES[3], u"100.0"}) {
      const LPCWSTR label = platform::Tr(english);
      const int width = measure(label, static_cast<int>(WcsLen(label))).cx;
      leftMargin_ = std::max(leftMargin_, width + 1);
      widestValue = std::max(widestValue, width);
    }
    widestDate = measure(WIDEST_DATE, static_cast<int>(WcsLen(WIDEST_DATE))).cx;
    ReleaseDC(self, dc);
  }
  const int line = metrics.tmHeight;
  const int hs = GetSystemMetrics(SM_CYHSCROLL);
  const int vs = GetSystemMetrics(SM_CXVSCROLL);
  // The view's own measures at 96 DPI, scaled as the system's are.
  const int indent = platform::Scaled(10), gap = platform::Scaled(5), rise = platform::Scaled(4);
  // Fields, the up-down control and the scroll bar's arrows are at least a
  // finger's tap wide and high where the screen is not the handheld's.
  const int tap = views::TapSize(self);
  const int fieldHeight = std::max(line + 2 * rise, tap);
  const int spinWidth = std::max(vs, tap);
  const int barHeight = std::max(hs, tap);
  // The handheld's field row: a line and a half above the bottom, its labels
  // on the fields' middle, with these gaps below it and above it.
  const int below = std::max(0, (3 * line) / 2 - line - rise);
  const int above = std::max(0, 2 * line - (3 * line) / 2 - rise);

  // Longer labels than the English ones (a translation) stand on a line of
  // their own above their fields, and the graph gives up that line.
  const bool stacked = date.cx > englishDate.cx || value.cx > englishValue.cx;
  const int labelLine = stacked ? line + platform::Scaled(6) : 0;
  // The date picker and the value box share one row, the value's half
  // beginning in the middle, when each then holds its widest text beside its
  // button with the room the handheld's have; on a narrower screen each has
  // a row of its own.
  const int middle = c.left + (c.right - c.left) / 2;
  const int pickerNeed = widestDate + platform::Scaled(11);
  const int valueNeed = widestValue + platform::Scaled(6);
  const int valueRight = c.right - gap - spinWidth + 1;
  const bool oneRow = middle - gap - (indent + (stacked ? 0 : date.cx)) >= pickerNeed &&
                      valueRight - (middle + (stacked ? 0 : value.cx)) >= valueNeed;

  const int valueTop = c.bottom - below - fieldHeight;
  const int dateTop = oneRow ? valueTop : valueTop - labelLine - above - fieldHeight;
  // A label beside its field stands on the field's middle line; one above
  // its field two pixels over it.
  auto labelTop = [&](int fieldTop) {
    return stacked ? fieldTop - line - platform::Scaled(2) : fieldTop + (fieldHeight - line) / 2;
  };
  const int valueLeft = oneRow ? middle : c.left + indent;
  dateLabelRect_ = RECT{indent, labelTop(dateTop), indent + date.cx, labelTop(dateTop) + date.cy};
  valueLabelRect_ = RECT{valueLeft, labelTop(valueTop), valueLeft + value.cx, labelTop(valueTop) + value.cy};
  const int pickerLeft = stacked ? dateLabelRect_.left : dateLabelRect_.right;
  const int pickerRight = oneRow ? middle - gap : c.right - gap;
  const int valueBoxLeft = stacked ? valueLabelRect_.left : valueLabelRect_.right;
  const int calTop = dateTop - labelLine - above - barHeight - 3 * line;
  auto move = [](HWND window, int x, int y, int w, int h) { MoveWindow(window, x, y, w, h, TRUE); };
  move(Child(IDC_GRAPH_DATE), pickerLeft, dateTop, pickerRight - pickerLeft, fieldHeight);
  move(Child(IDC_GRAPH_VALUE), valueBoxLeft, valueTop, valueRight - valueBoxLeft, fieldHeight);
  move(Child(IDC_GRAPH_UPDOWN), c.right - gap - spinWidth, valueTop, spinWidth, fieldHeight);
  move(calendar_.Handle(), c.left + leftMargin_, calTop, c.right - leftMargin_, 3 * line);
  move(Child(IDC_GRAPH_SCROLLBAR), c.left + leftMargin_, calTop + 3 * line, c.right - leftMargin_, barHeight);
  const int buttonHeight = (3 * line + barHeight) / 2;
  move(fahrenheit_.Handle(), c.left, calTop, leftMargin_, buttonHeight);
  move(celsius_.Handle(), c.left, calTop + buttonHeight, leftMargin_, buttonHeight);

  pictureRect_ = RECT{c.left, calTop + line, c.left + leftMargin_, calTop + line + buttonHeight};
  pictureRect_.left += (leftMargin_ - platform::Scaled(25)) / 2;
  pictureRect_.top += (buttonHeight - platform::Scaled(30)) / 2;

  move(graph_.Handle(), c.left, c.top, c.right - c.left, calTop - c.top);
  graph_.SetMargin(leftMargin_);
}

void GraphView::FitDays() {
  RECT strip{};
  GetClientRect(calendar_.Handle(), &strip);
  // The digits of a larger font are a little wider for their height than the
  // handheld's: two pixels more for each step of the scale keep them clear of
  // the arrow.
  const int dayWidth = platform::Scaled(DAY_WIDTH) + 2 * (platform::Scaled(1) - 1);
  calendar_.SetDayCount(std::max(1, static_cast<int>(strip.right - strip.left) / dayWidth));
  CalendarHitTest hit{};
  calendar_.HitTest(&hit);
  dayWidth_ = std::max<int>(1, hit.cell.bottom - hit.cell.top);
}

void GraphView::OnDestroy() {
  WriteViewSetting(UNIT_VALUE, static_cast<DWORD>(unit_));
  WriteViewSetting(MODE_VALUE, static_cast<DWORD>(mode_));
  store_.RemoveListener(this);
}

void GraphView::OnPaint(HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  RECT date = dateLabelRect_;
  DrawTextW(dc, platform::Tr(DATE_LABEL), -1, &date, DT_LEFT | DT_TOP);
  // The label is drawn without a background; its place is cleared first so
  // that a label of another mode or unit never shows beneath it.
  RECT value = valueLabelRect_;
  FillRect(dc, &value, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  if (mode_ == GRAPH_BLEEDING) {
    DrawTextW(dc, platform::Tr(BLEEDING_LABEL), -1, &value, DT_LEFT | DT_TOP);
    picture_.Draw(dc, RECT{pictureRect_.left, pictureRect_.top, pictureRect_.left + platform::Scaled(25), pictureRect_.top + platform::Scaled(30)},
                  SRCCOPY, FALSE);
  } else if (mode_ == GRAPH_TEMPERATURE) {
    DrawTextW(dc, platform::Tr(unit_ == UNIT_CELSIUS ? TEMPERATURE_LABEL_C : TEMPERATURE_LABEL_F), -1, &value,
              DT_LEFT | DT_TOP);
  }
}

void GraphView::ShowModeControls(int mode) {
  InvalidateRect(Handle(), nullptr, FALSE);
  const int show = mode == GRAPH_TEMPERATURE ? SW_SHOW : SW_HIDE;
  ShowWindow(fahrenheit_.Handle(), show);
  ShowWindow(celsius_.Handle(), show);
  graph_.ResetData();
  SetupValueControls();
}

void GraphView::SetBleedingMode(int on) {
  if ((mode_ & GRAPH_BLEEDING) != 0 || on == 0) return;
  mode_ = GRAPH_BLEEDING;
  ShowModeControls(mode_);
  sinks_.ForEach([&](GraphViewSink* sink) { sink->OnBleedingModeSet(this, on); });
}

void GraphView::SetTemperatureMode(int on) {
  if ((mode_ & GRAPH_TEMPERATURE) != 0 || on == 0) return;
  mode_ = GRAPH_TEMPERATURE;
  ShowModeControls(mode_);
  sinks_.ForEach([&](GraphViewSink* sink) { sink->OnTemperatureModeSet(this, on); });
}

void GraphView::ApplyUnit(int unit) {
  InvalidateRect(Handle(), nullptr, FALSE);
  tempMin_ = unit == UNIT_FAHRENHEIT ? 9500 : FahrenheitToCelsius(9500);
  tempMax_ = unit == UNIT_FAHRENHEIT ? 10000 : FahrenheitToCelsius(10000);
  unit_ = unit;
  SendMessageW(fahrenheit_.Handle(), BM_SETCHECK, unit == UNIT_FAHRENHEIT ? 1 : 0, 0);
  SendMessageW(celsius_.Handle(), BM_SETCHECK, unit == UNIT_CELSIUS ? 1 : 0, 0);
  SetupValueControls();
  graph_.ResetData();
}

void GraphView::SetUnit(int unit) {
  ApplyUnit(unit);
  sinks_.ForEach([&](GraphViewSink* sink) { sink->OnTemperatureUnitChanged(this, unit); });
}

void GraphView::SetupValueControls() {
  HWND updown = Child(IDC_GRAPH_UPDOWN);
  if (mode_ == GRAPH_BLEEDING) {
    SendMessageW(updown, UDM_SETRANGE, 0, MAKELPARAM(3, 0));
  } else if (mode_ == GRAPH_TEMPERATURE) {
    SendMessageW(updown, UDM_SETRANGE, 0, MAKELPARAM(tempMax_ / 10, tempMin_ / 10));
  }
  if (mode_ == GRAPH_BLEEDING || mode_ == GRAPH_TEMPERATURE) {
    SendMessageW(Child(IDC_GRAPH_VALUE), EM_SETREADONLY, 1, 0);
  }
  ShowCurrentValue();
}

void GraphView::ShowValueText(std::int32_t value) {
  WCHAR text[GRAPH_LABEL_CHARS] = {};
  if (mode_ == GRAPH_BLEEDING) {
    if (value >= 0 && value <= 3) WcsFormat(text, GRAPH_LABEL_CHARS, u"%s", platform::Tr(BLEEDING_NAMES[value]));
  } else if (value == NO_VALUE_SHOWN) {
    WcsCopy(text, NO_TEMPERATURE_TEXT);
  } else {
    FormatTenths(value, text, GRAPH_LABEL_CHARS);
  }
  SetWindowTextW(Child(IDC_GRAPH_VALUE), text);
}

void GraphView::ShowCurrentValue() {
  const SYSTEMTIME current = store_.GetCurrentDay();
  HWND updown = Child(IDC_GRAPH_UPDOWN);
  if (mode_ == GRAPH_BLEEDING) {
    const std::int32_t v = store_.GetBleeding(current);
    ShowValueText(v);
    SendMessageW(updown, UDM_SETPOS, 0, MAKELPARAM(v, 0));
  } else if (mode_ == GRAPH_TEMPERATURE) {
    const std::int32_t v = GetTemperatureInUnit(current);
    ShowValueText(store_.GetTemperature(current) == NO_TEMPERATURE ? NO_VALUE_SHOWN : v);
    SendMessageW(updown, UDM_SETPOS, 0, MAKELPARAM(v / 10, 0));
  }
}

void GraphView::RemoveValue() {
  if (mode_ == GRAPH_BLEEDING) {
    store_.SetBleeding(0);
  } else if (mode_ == GRAPH_TEMPERATURE) {
    store_.SetTemperature(NO_TEMPERATURE);
  }
}

void GraphView::OfferRemoval() {
  if (mode_ != GRAPH_TEMPERATURE) return;
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return;
  const bool recorded = store_.GetTemperature(store_.GetCurrentDay()) != NO_TEMPERATURE;
  AppendMenuW(menu, recorded ? MF_STRING : MF_STRING | MF_GRAYED, ID_REMOVE_TEMPERATURE,
              platform::Tr(REMOVE_TEMPERATURE));
  RECT box{};
  GetWindowRect(Child(IDC_GRAPH_VALUE), &box);
  const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_BOTTOMALIGN | TPM_LEFTALIGN,
                                                       box.left, box.top, 0, Handle(), nullptr));
  DestroyMenu(menu);
  if (chosen == ID_REMOVE_TEMPERATURE) RemoveValue();
}

std::int32_t GraphView::GetTemperatureInUnit(const SYSTEMTIME& day) {
  const std::int32_t v = store_.GetTemperature(day);
  return unit_ == UNIT_CELSIUS ? FahrenheitToCelsius(v) : (v + 5) / 10 * 10;
}

bool GraphView::SetTemperatureInUnit(std::int32_t value) {
  return store_.SetTemperature(StorableTemperature(unit_ == UNIT_CELSIUS ? CelsiusToFahrenheit(value) : value));
}

int GraphView::VisibleDays() const {
  RECT r{};
  GetClientRect(graph_.Handle(), &r);
  const int width = r.right - r.left - leftMargin_;
  return width <= 0 ? 0 : (width + dayWidth_ - 1) / dayWidth_;
}

void GraphView::OnKeyDown(UINT key) {
  const SYSTEMTIME current = store_.GetCurrentDay();
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
      store_.SetCurrentDay(AddDays(current, key == VK_RIGHT ? 1 : -1));  // refused past today
      break;
    case VK_HOME:
      store_.SetCurrentDay(views::Today());
      break;
    case VK_UP:
    case VK_DOWN:
      StepValue(key == VK_UP ? 1 : -1);
      break;
    case VK_DELETE:
      RemoveValue();
      break;
    default:
      break;
  }
}

void GraphView::StepValue(int steps) {
  const SYSTEMTIME current = store_.GetCurrentDay();
  if (mode_ == GRAPH_BLEEDING) {
    store_.SetBleeding(std::clamp(store_.GetBleeding(current) + steps, 0, 3));
  } else if (mode_ == GRAPH_TEMPERATURE) {
    // From the value shown, as the up-down control steps: a day without a
    // temperature starts at 97.5 °F.
    SetTemperatureInUnit(std::clamp(GetTemperatureInUnit(current) + 10 * steps, tempMin_, tempMax_));
  }
}

bool GraphView::MoveFocus(bool back) {
  HWND stops[5];
  int count = 0;
  for (HWND w : {Handle(), Child(IDC_GRAPH_DATE), Child(IDC_GRAPH_VALUE), fahrenheit_.Handle(), celsius_.Handle()}) {
    if (w != nullptr && IsWindowVisible(w) && IsWindowEnabled(w)) stops[count++] = w;
  }
  if (count == 0) return false;
  const HWND focus = GetFocus();
  int at = -1;
  for (int i = 0; i < count; ++i) {
    if (stops[i] == focus) at = i;
  }
  const int next = at < 0 ? (back ? count - 1 : 0) : (at + (back ? count - 1 : 1)) % count;
  SetFocus(stops[next]);
  // As in a dialog, the value reached so is selected: it shows where the keys act.
  if (stops[next] == Child(IDC_GRAPH_VALUE)) SendMessageW(stops[next], EM_SETSEL, 0, -1);
  return true;
}

void GraphView::OnHScroll(int code, HWND bar) {
  if (const int days = views::ScrollRequestDays(code, bar)) SetFirstDay(AddDays(firstDay_, days));
}

void GraphView::SetFirstDay(const SYSTEMTIME& date) {
  if (IsSameDay(date, firstDay_)) return;
  const std::int64_t shift = DayDiff(date, firstDay_);
  firstDay_ = date;
  calendar_.SetFirstDay(date);
  graph_.ResetData();
  views::MoveScrollBar(Child(IDC_GRAPH_SCROLLBAR), shift);
  graph_.SetSelection(DayDiff(store_.GetCurrentDay(), firstDay_) + 1);
}

void GraphView::Refresh() {
  graph_.ResetData();
  ShowCurrentValue();  // the diary may have been put in place anew (a restore)
  calendar_.Invalidate(TRUE);
  calendar_.Update();
  Invalidate(TRUE);
  Update();
}

bool GraphView::OnDayChanging(UserStore*, const SYSTEMTIME*, const SYSTEMTIME* next) {
  return next == nullptr || !IsEarlier(views::Today(), *next);
}

void GraphView::OnDayChanged(UserStore*, const SYSTEMTIME*, const SYSTEMTIME* current) {
  if (current == nullptr) return;
  if (!calendar_.IsDateShown(*current)) {
    if (DayDiff(*current, firstDay_) >= 0) {
      SetFirstDay(AddDays(*current, 2 - VisibleDays()));
    } else {
      SetFirstDay(AddDays(*current, -2));
    }
  }
  graph_.SetSelection(DayDiff(*current, firstDay_) + 1);
  SYSTEMTIME day = *current;
  SendMessageW(Child(IDC_GRAPH_DATE), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&day));
  ShowCurrentValue();
}

void GraphView::OnTemperatureChanged(UserStore*, std::int32_t) {
  graph_.ResetData();
  ShowCurrentValue();
}

void GraphView::OnBleedingChanged(UserStore*, std::int32_t) {
  graph_.ResetData();
  ShowCurrentValue();
}

void GraphView::OnDatePicked(const SYSTEMTIME& date, DWORD flag) {
  if (flag != GDT_VALID) return;
  if (!store_.SetCurrentDay(date)) {
    SYSTEMTIME current = store_.GetCurrentDay();
    SendMessageW(Child(IDC_GRAPH_DATE), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&current));
  }
}

void GraphView::OnClicked(ToggleButtonSink*, ToggleButton* button) {
  const bool pressed = SendMessageW(button->Handle(), BM_GETCHECK, 0, 0) == 1;
  if (button == &fahrenheit_ && !pressed) {
    SetUnit(UNIT_FAHRENHEIT);
  } else if (button == &celsius_ && !pressed) {
    SetUnit(UNIT_CELSIUS);
  }
}

int GraphView::GetScales(GraphControl*, GraphScaleQuery* query) {
  if (mode_ == GRAPH_BLEEDING) {
    query->count = static_cast<std::int32_t>(std::size(BLEEDING_SCALES));
    query->scales = BLEEDING_SCALES;
  } else {
    query->count = static_cast<std::int32_t>(std::size(TEMPERATURE_SCALES));
    query->scales = TEMPERATURE_SCALES;
  }
  return 0;
}

int GraphView::GetLabel(GraphControl*, GraphLabelQuery* query) {
  if (mode_ == GRAPH_BLEEDING) {
    if (query->value >= 0 && query->value <= 3)
      WcsFormat(query->text, GRAPH_LABEL_CHARS, u"%s", platform::Tr(BLEEDING_NAMES[query->value]));
  } else {
    FormatTenths(query->value, query->text, GRAPH_LABEL_CHARS);
  }
  return 0;
}

int GraphView::GetData(GraphControl*, GraphDataQuery* query) {
  const int n = VisibleDays() + 2;
  auto* points = static_cast<GraphPoint*>(std::malloc(sizeof(GraphPoint) * static_cast<size_t>(n)));
  if (points == nullptr) {
    query->count = 0;
    query->points = nullptr;
    return 0;
  }
  for (int i = 0; i < n; ++i) {
    const SYSTEMTIME day = AddDays(firstDay_, i - 1);
    points[i].x = leftMargin_ - dayWidth_ / 2 + i * dayWidth_;
    points[i].value = mode_ == GRAPH_BLEEDING ? store_.GetBleeding(day) : GetTemperatureInUnit(day);
  }
  query->count = n;
  query->points = points;
  return 0;
}

int GraphView::OnPointChanging(GraphControl* control, GraphPointChange* change) {
  if (change->index != control->Selected() && !store_.SetCurrentDay(AddDays(firstDay_, change->index - 1))) {
    return 1;
  }
  if (mode_ == GRAPH_BLEEDING) {
    if (change->value < 0 || change->value > 3) return 1;
  } else if (change->value < tempMin_ || change->value > tempMax_) {
    return 1;
  }
  ShowValueText(change->value);
  return 0;
}

int GraphView::OnPointChanged(GraphControl*, GraphPointChange* change) {
  if (mode_ == GRAPH_BLEEDING) {
    store_.SetBleeding(change->value);
  } else {
    SetTemperatureInUnit(change->value);
  }
  return 0;
}

void GraphView::GetRange(GraphControl*, std::int32_t& lowest, std::int32_t& highest) {
  if (mode_ == GRAPH_BLEEDING) {
    lowest = BLEEDING_FLOOR;
    highest = 3;
  } else if (unit_ == UNIT_CELSIUS) {
    lowest = 3600;
    highest = 3700;
  } else {
    lowest = 9700;
    highest = 9800;
  }
}
