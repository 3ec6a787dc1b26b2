// SPDX-License-Identifier: GPL-3.0-or-later
// "combobox" (drop-down list): the box, its items and selection, and the list
// it drops as a pop-up window of its own.
//
// The list is only a view and a stylus catcher: what it shows (items, the
// highlighted one, how far it is scrolled) belongs to the box, and it tells
// the box what the stylus did by messages, so that a box destroyed by its
// parent while answering is never touched again from the list.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/ctl/classes.h"
#include "platform/ctl/scroll_model.h"
#include "platform/ctl/scroll_paint.h"
#include "platform/ctl/scroll_tracker.h"
#include "platform/dc_scope.h"
#include "platform/scrollbar.h"

namespace platform::ctl {
namespace {

// From the list to its box.
constexpr UINT CBM_LISTPICK = WM_USER + 0x50;    // wParam: the item picked
constexpr UINT CBM_LISTCANCEL = WM_USER + 0x51;  // closed without a pick
constexpr UINT CBM_LISTHOT = WM_USER + 0x52;     // wParam: the item under the stylus

constexpr WCHAR LIST_CLASS[] = u"ComboBoxDropList";
constexpr UINT VK_F4 = 0x73;
constexpr int MIN_ROWS = 5;  // a list a stylus can use, whatever the template allowed
constexpr int TEXT_INSET = 3;

char16_t Fold(char16_t c) {
  if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 32);
  return c;
}

// <0, 0, >0 as a sorts before, with, after b; case does not count.
int CompareFolded(std::u16string_view a, std::u16string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t x = Fold(a[i]), y = Fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool BeginsWith(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && CompareFolded(text.substr(0, prefix.size()), prefix) == 0;
}

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

class ComboBox;

// The dropped list: a WS_POPUP | WS_BORDER window above everything that
// holds the stylus while it is open, so that a tap anywhere else closes it.
class DropList : public Control, private ScrollSite {
 public:
  using Control::Control;

 protected:
  bool OnCreate(const CREATESTRUCTW& create) override;
  void Paint(HDC dc, const RECT& client) override;
  void OnStylusDown(POINT p) override;
  void OnStylusMove(POINT p) override;
  void OnStylusUp(POINT p) override;
  void OnCaptureLost() override;
  void OnTimer(UINT_PTR id) override {
    if (id == 1) tracker_.Repeat();
  }

 private:
  bool HasBar();
  RECT BarRectIn(const RECT& client);
  int RowAt(POINT p);  // the item under a client point, -1 for none
  void Tell(UINT message, WPARAM wParam = 0) { SendMessageW(box_, message, wParam, 0); }

  ScrollModel& Model() override;
  RECT BarRect() override {
    RECT client{};
    GetClientRect(Handle(), &client);
    return BarRectIn(client);
  }
  bool Vertical() override { return true; }
  bool Notify(WORD request, int pos) override {
    SendMessageW(box_, WM_VSCROLL, MAKEWPARAM(request, pos), reinterpret_cast<LPARAM>(Handle()));
    return Alive();
  }
  void Redraw() override { Control::Redraw(); }
  void StartRepeat(UINT ms) override { SetTimer(Handle(), 1, ms, nullptr); }
  void StopRepeat() override { KillTimer(Handle(), 1); }

  HWND box_ = nullptr;
  ComboBox* owner_ = nullptr;  // lives while this window does: it destroys the list as it goes
  ScrollTracker tracker_;
};

class ComboBox : public Control {
 public:
  using Control::Control;

  // What the list shows.
  const std::vector<std::u16string>& Items() const { return items_; }
  int Hot() const { return hot_; }
  ScrollModel& ListScroll() { return listScroll_; }
  int ItemHeight() const { return itemHeight_; }
  HFONT ListFont() const { return Font(); }

 protected:
  bool OnCreate(const CREATESTRUCTW& create) override {
    MeasureItems();
    int closed = itemHeight_ + 4;
    listHeight_ = std::max(create.cy - closed, 0);
    // A scroll-bar style is meant for the list, which scrolls when it must;
    // the box draws its own frame.
    SetWindowLongW(Handle(), GWL_STYLE, static_cast<LONG_PTR>(Style() & ~(WS_VSCROLL | WS_HSCROLL | WS_BORDER)));
    SetWindowPos(Handle(), nullptr, 0, 0, create.cx, closed,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return true;
  }

  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    auto text = reinterpret_cast<LPCWSTR>(lParam);
    int index = static_cast<int>(wParam);
    int count = static_cast<int>(items_.size());
    switch (message) {
      case CB_ADDSTRING:
      case CB_INSERTSTRING: {
        if (!text) return CB_ERR;
        if (message == CB_INSERTSTRING && (index < -1 || index > count)) return CB_ERR;
        int at = message == CB_INSERTSTRING ? (index < 0 ? count : index) : count;
        if (message == CB_ADDSTRING && (Style() & CBS_SORT)) {
          auto before = [](std::u16string_view a, const std::u16string& b) { return CompareFolded(a, b) < 0; };
          auto place = std::upper_bound(items_.begin(), items_.end(), std::u16string_view(text), before);
          at = static_cast<int>(place - items_.begin());
        }
        items_.insert(items_.begin() + at, text);
        if (sel_ >= at) ++sel_;
        if (hot_ >= at) ++hot_;
        ItemsChanged();
        return at;
      }
      case CB_DELETESTRING:
        if (index < 0 || index >= count) return CB_ERR;
        items_.erase(items_.begin() + index);
        if (sel_ == index) sel_ = -1;
        else if (sel_ > index) --sel_;
        if (hot_ >= static_cast<int>(items_.size())) hot_ = static_cast<int>(items_.size()) - 1;
        ItemsChanged();
        return static_cast<LRESULT>(items_.size());
      case CB_RESETCONTENT:
        items_.clear();
        sel_ = hot_ = -1;
        ItemsChanged();
        return CB_OKAY;
      case CB_GETCOUNT: return count;
      case CB_GETCURSEL: return sel_ < 0 ? CB_ERR : sel_;
      case CB_SETCURSEL:
        Select(index >= 0 && index < count ? index : -1);
        return sel_ < 0 ? CB_ERR : sel_;
      case CB_GETLBTEXTLEN: return index >= 0 && index < count ? static_cast<LRESULT>(items_[index].size()) : CB_ERR;
      case CB_GETLBTEXT: {
        if (index < 0 || index >= count || lParam == 0) return CB_ERR;
        auto out = reinterpret_cast<LPWSTR>(lParam);
        std::copy(items_[index].begin(), items_[index].end(), out);
        out[items_[index].size()] = 0;
        return static_cast<LRESULT>(items_[index].size());
      }
      case CB_FINDSTRING:
      case CB_FINDSTRINGEXACT:
      case CB_SELECTSTRING: {
        if (!text) return CB_ERR;
        int found = Find(index, text, message == CB_FINDSTRINGEXACT);
        if (message == CB_SELECTSTRING && found >= 0) Select(found);
        return found < 0 ? CB_ERR : found;
      }
      case CB_SHOWDROPDOWN:
        if (wParam) Drop();
        else Close(CBN_SELENDCANCEL);
        return TRUE;
      case CB_GETDROPPEDSTATE: return list_ != nullptr;
      case WM_GETTEXTLENGTH: return sel_ < 0 ? 0 : static_cast<LRESULT>(items_[sel_].size());
      case WM_GETTEXT: {
        auto out = reinterpret_cast<LPWSTR>(lParam);
        if (!out || wParam == 0) return 0;
        std::u16string_view shown = sel_ < 0 ? std::u16string_view() : std::u16string_view(items_[sel_]);
        size_t n = std::min(shown.size(), static_cast<size_t>(wParam) - 1);
        std::copy_n(shown.begin(), n, out);
        out[n] = 0;
        return static_cast<LRESULT>(n);
      }
      case CBM_LISTPICK: Pick(index); return 0;
      case CBM_LISTCANCEL: Close(CBN_SELENDCANCEL); return 0;
      case CBM_LISTHOT: SetHot(index); return 0;
      case WM_VSCROLL: ScrollList(LOWORD(wParam), HIWORD(wParam)); return 0;
      case WM_CANCELMODE: Close(CBN_SELENDCANCEL); return std::nullopt;
      case WM_DESTROY: CloseQuietly(); return std::nullopt;
    }
    return std::nullopt;
  }

  void Paint(HDC dc, const RECT& client) override {
    HBRUSH field = ParentColors(dc);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT inside{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    FillRect(dc, &inside, Enabled() ? field : GetSysColorBrush(COLOR_BTNFACE));
    RECT button = ButtonRect(client);
    PaintArrowBox(dc, button, ArrowDirection::Down, list_ != nullptr, Enabled());
    RECT text{inside.left + 1, inside.top + 1, button.left - 1, inside.bottom - 1};
    if (HasFocus() && !list_) {
      FillRect(dc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    if (!Enabled()) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    if (sel_ < 0) return;
    SetBkMode(dc, TRANSPARENT);
    text.left += platform::Scaled(TEXT_INSET) - 1;
    DrawTextW(dc, items_[sel_].c_str(), static_cast<int>(items_[sel_].size()), &text,
              DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  UINT ColorMessage() const override { return WM_CTLCOLOREDIT; }

  void OnStylusDown(POINT) override {
    if (!HasFocus()) SetFocus(Handle());
    if (!Alive()) return;
    if (list_) Close(CBN_SELENDCANCEL);
    else Drop();
  }

  void OnKeyDown(UINT key) override {
    bool alt = GetKeyState(VK_MENU) < 0;
    if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP))) {
      if (list_) Pick(hot_);
      else Drop();
      return;
    }
    if (list_ && key == VK_RETURN) return Pick(hot_);
    if (list_ && key == VK_ESCAPE) return Close(CBN_SELENDCANCEL);
    int count = static_cast<int>(items_.size());
    if (count == 0) return;
    int from = list_ ? hot_ : sel_;
    int rows = list_ ? std::max(listScroll_.Page(), 1) : 1;
    int to;
    switch (key) {
      case VK_UP:
      case VK_LEFT: to = from < 0 ? 0 : from - 1; break;
      case VK_DOWN:
      case VK_RIGHT: to = from + 1; break;
      case VK_PRIOR: to = from - rows; break;
      case VK_NEXT: to = from + rows; break;
      case VK_HOME: to = 0; break;
      case VK_END: to = count - 1; break;
      default: return;
    }
    MoveTo(std::clamp(to, 0, count - 1));
  }

  void OnChar(WCHAR ch) override {
    if (ch < u' ') return;
    int found = Find(list_ ? hot_ : sel_, std::u16string(1, ch), false);
    if (found >= 0) MoveTo(found);
  }

  void OnFocusChanged(bool focused) override {
    if (!focused) CloseQuietly();
    NotifyParent(focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
  }
  void OnEnabledChanged(bool enabled) override {
    if (!enabled) Close(CBN_SELENDCANCEL);
  }

  UINT DialogCode() const override {
    // While the list is down, Enter and Escape are its own, not the dialog's.
    return DLGC_WANTARROWS | DLGC_WANTCHARS | (list_ ? DLGC_WANTALLKEYS : 0);
  }

 private:
  // One line of the font the box has now (a dialog may set another after creation).
  void MeasureItems() {
    HDC dc = GetDC(Handle());
    TEXTMETRICW tm{};
    {
      SelectIn font(dc, Font());
      GetTextMetricsW(dc, &tm);
    }
    ReleaseDC(Handle(), dc);
    itemHeight_ = std::max(static_cast<int>(tm.tmHeight) + 2, 1);
  }

  RECT ButtonRect(const RECT& client) const {
    int width = std::min(GetSystemMetrics(SM_CXVSCROLL), client.right - client.left);
    return {client.right - width, client.top, client.right, client.bottom};
  }

  int Find(int after, std::u16string_view text, bool exact) const {
    int count = static_cast<int>(items_.size());
    if (after < -1 || after >= count) after = -1;
    for (int i = 1; i <= count; ++i) {
      int at = (after + i) % count;
      if (exact ? CompareFolded(items_[at], text) == 0 : BeginsWith(items_[at], text)) return at;
    }
    return -1;
  }

  void Select(int index) {
    if (index != sel_) {
      sel_ = index;
      Control::Redraw();
    }
    if (list_) SetHot(index);
  }

  // A step by the keys: in the dropped list it only moves the highlight.
  void MoveTo(int index) {
    if (list_) return SetHot(index);
    if (index == sel_) return;
    Select(index);
    NotifyParent(CBN_SELCHANGE);
  }

  void SetHot(int index) {
    if (index == hot_) return;
    hot_ = index;
    if (hot_ >= 0) {
      // Keeps the highlighted item in view.
      int top = listScroll_.Pos();
      int rows = std::max(listScroll_.Page(), 1);
      if (hot_ < top) listScroll_.SetPos(hot_);
      else if (hot_ >= top + rows) listScroll_.SetPos(hot_ - rows + 1);
    }
    if (list_) InvalidateRect(list_, nullptr, FALSE);
  }

  void ScrollList(WORD request, int) {
    int rows = std::max(listScroll_.Page(), 1);
    int pos = listScroll_.Pos();
    switch (request) {
      case SB_LINEUP: pos -= 1; break;
      case SB_LINEDOWN: pos += 1; break;
      case SB_PAGEUP: pos -= rows; break;
      case SB_PAGEDOWN: pos += rows; break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: pos = listScroll_.TrackPos(); break;
      default: return;
    }
    listScroll_.SetPos(pos);
    if (list_) InvalidateRect(list_, nullptr, FALSE);
  }

  void ItemsChanged() {
    listScroll_.SetRange(0, std::max(static_cast<int>(items_.size()) - 1, 0));
    Control::Redraw();
    if (list_) InvalidateRect(list_, nullptr, FALSE);
  }

  // Below the box, or above it where there is more room; as many rows as
  // there are items, the template allows and the screen holds.
  void Drop() {
    if (list_ || !Enabled()) return;
    NotifyParent(CBN_DROPDOWN);
    if (!Alive() || list_) return;
    MeasureItems();
    RECT box{};
    GetWindowRect(Handle(), &box);
    int count = static_cast<int>(items_.size());
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int wanted = std::min(std::max(count, 1), std::max(MIN_ROWS, (listHeight_ - 2) / itemHeight_));
    int below = (screenHeight - box.bottom - 2) / itemHeight_;
    int above = (box.top - 2) / itemHeight_;
    bool down = wanted <= below || below >= above;
    int rows = std::max(std::min(wanted, down ? below : above), 1);
    int height = rows * itemHeight_ + 2;
    // Overlapping the box by a pixel, so that the two frames share a line.
    int top = down ? box.bottom - 1 : box.top - height + 1;
    listScroll_.SetRange(0, std::max(count - 1, 0));
    listScroll_.SetPage(rows);
    hot_ = -1;
    listScroll_.SetPos(0);
    listScroll_.EndTrack();  // a thumb still held when the last list went
    RegisterList();
    list_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, LIST_CLASS, u"", WS_POPUP | WS_BORDER, box.left, top,
                            box.right - box.left, height, Handle(), nullptr, nullptr, this);
    if (!list_) return;
    SetHot(sel_);
    ShowWindow(list_, SW_SHOWNOACTIVATE);
    SetCapture(list_);
    Control::Redraw();
  }

  static void RegisterList() {
    static bool registered = [] {
      WNDCLASSW c{};
      c.lpfnWndProc = &ControlProc<DropList>;
      c.cbWndExtra = sizeof(LONG_PTR);
      c.lpszClassName = LIST_CLASS;
      return RegisterClassW(&c) != 0;
    }();
    (void)registered;
  }

  // Takes the list away without telling anyone; true when it was down.
  bool CloseQuietly() {
    if (!list_) return false;
    HWND list = list_;
    list_ = nullptr;  // first: losing the capture as it goes makes the list ask to close again
    DestroyWindow(list);
    if (Alive()) Control::Redraw();
    return true;
  }

  void Close(WORD how) {
    if (!CloseQuietly()) return;
    NotifyParent(how);
    if (Alive()) NotifyParent(CBN_CLOSEUP);
  }

  void Pick(int index) {
    if (index < 0) return Close(CBN_SELENDCANCEL);  // an empty list, or nothing highlighted
    if (!CloseQuietly()) return;
    bool changed = index != sel_;
    if (changed) Select(index);
    if (changed) NotifyParent(CBN_SELCHANGE);
    if (Alive()) NotifyParent(CBN_SELENDOK);
    if (Alive()) NotifyParent(CBN_CLOSEUP);
  }

  std::vector<std::u16string> items_;
  int sel_ = -1;
  int hot_ = -1;  // the highlighted item of the dropped list
  ScrollModel listScroll_;  // its position is the list's first visible item, its page the rows shown
  HWND list_ = nullptr;
  int itemHeight_ = 16;
  int listHeight_ = 0;  // what the template left below the box for the list
};

// --- DropList ---

bool DropList::OnCreate(const CREATESTRUCTW& create) {
  owner_ = static_cast<ComboBox*>(create.lpCreateParams);
  box_ = create.hwndParent;
  return owner_ != nullptr;
}

ScrollModel& DropList::Model() { return owner_->ListScroll(); }

bool DropList::HasBar() {
  ScrollModel& scroll = owner_->ListScroll();
  return scroll.Max() - scroll.Min() + 1 > scroll.Page();
}

RECT DropList::BarRectIn(const RECT& client) {
  if (!HasBar()) return {};
  return {client.right - GetSystemMetrics(SM_CXVSCROLL), client.top, client.right, client.bottom};
}

int DropList::RowAt(POINT p) {
  RECT client{};
  GetClientRect(Handle(), &client);
  RECT bar = BarRectIn(client);
  if (!Inside(client, p) || Inside(bar, p)) return -1;
  int row = owner_->ListScroll().Pos() + p.y / owner_->ItemHeight();
  return row < static_cast<int>(owner_->Items().size()) ? row : -1;
}

void DropList::Paint(HDC dc, const RECT& client) {
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  RECT bar = BarRectIn(client);
  SelectIn font(dc, owner_->ListFont());
  SetBkMode(dc, TRANSPARENT);
  const auto& items = owner_->Items();
  int height = owner_->ItemHeight();
  int first = owner_->ListScroll().Pos();
  int right = bar.right > bar.left ? bar.left : client.right;
  for (int i = first, y = 0; i < static_cast<int>(items.size()) && y < client.bottom; ++i, y += height) {
    RECT row{client.left, y, right, y + height};
    bool hot = i == owner_->Hot();
    if (hot) FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT text{row.left + platform::Scaled(TEXT_INSET), row.top, row.right - 1, row.bottom};
    DrawTextW(dc, items[i].c_str(), static_cast<int>(items[i].size()), &text,
              DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  if (bar.right > bar.left) {
    // The bar's outline stands on the list's frame at the top, right and bottom.
    RECT outline{bar.left, bar.top - 1, bar.right + 1, bar.bottom + 1};
    PaintScrollBar(dc, ScrollGeometry(outline, true, owner_->ListScroll()), true, tracker_.PressedZone());
  }
}

void DropList::OnStylusDown(POINT p) {
  RECT client{};
  GetClientRect(Handle(), &client);
  if (!Inside(client, p)) {
    // The tap that closes the list does nothing else.
    Tell(CBM_LISTCANCEL);
    return;
  }
  if (tracker_.Press(*this, p)) return;
  Tell(CBM_LISTHOT, static_cast<WPARAM>(RowAt(p)));
}

void DropList::OnStylusMove(POINT p) {
  if (tracker_.Active()) return tracker_.Move(p);
  // A stylus pressed on the box and drawn into the list picks there too.
  int row = RowAt(p);
  if (row >= 0) Tell(CBM_LISTHOT, static_cast<WPARAM>(row));
}

void DropList::OnStylusUp(POINT p) {
  if (tracker_.Active()) return tracker_.Release(p);
  int row = RowAt(p);
  if (row >= 0) Tell(CBM_LISTPICK, static_cast<WPARAM>(row));
}

void DropList::OnCaptureLost() {
  tracker_.Abandon();
  Tell(CBM_LISTCANCEL);
}

}  // namespace

ControlClass ComboBoxClass() { return ControlClassOf<ComboBox>(WC_COMBOBOX); }

}  // namespace platform::ctl
