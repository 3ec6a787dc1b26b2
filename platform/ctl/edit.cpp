// SPDX-License-Identifier: GPL-3.0-or-later
// "edit": single-line, password and multi-line text entry.
//
// The text is kept here, not by the window manager. Every change goes through
// Replace (typing, deleting, EM_REPLACESEL) or SetText (WM_SETTEXT), after
// which the lines are laid out again, the caret is scrolled into view and the
// scroll bars follow; Paint only draws the lines, the selection and the caret
// from that state.
#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/ctl/classes.h"
#include "platform/dc_scope.h"
#include "platform/scrollbar.h"

namespace platform::ctl {
namespace {

constexpr size_t NO_LIMIT = 0x7FFFFFFE;  // what EM_LIMITTEXT 0 and a fresh edit allow
constexpr int MARGIN = 2;                // between the text and the left and right edges
constexpr WCHAR DEFAULT_MASK = u'*';

bool IsHigh(WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(WCHAR c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A memory context with the control's font, for measuring outside painting.
class Measuring {
 public:
  explicit Measuring(HFONT font) : dc_(CreateCompatibleDC(nullptr)), font_(dc_, font) {}
  ~Measuring() { DeleteDC(dc_); }
  Measuring(const Measuring&) = delete;
  Measuring& operator=(const Measuring&) = delete;
  HDC Dc() const { return dc_; }

 private:
  HDC dc_;
  SelectIn font_;
};

class Edit : public Control {
 public:
  using Control::Control;

 protected:
  bool OnCreate(const CREATESTRUCTW& create) override {
    if (create.lpszName) text_ = create.lpszName;
    // The style loses a bar's bit while the bar is hidden; the edit keeps the bars it was made with.
    bars_ = static_cast<DWORD>(create.style) & (WS_VSCROLL | WS_HSCROLL);
    if ((create.style & ES_PASSWORD) && !(create.style & ES_MULTILINE)) mask_ = DEFAULT_MASK;
    Relayout();
    return true;
  }

  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_SETTEXT:
        SetText(reinterpret_cast<LPCWSTR>(lParam));
        return TRUE;
      case WM_GETTEXT:
        return CopyText(reinterpret_cast<LPWSTR>(lParam), wParam);
      case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(text_.size());
      case EM_GETSEL: {
        auto [start, end] = Selection();
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
        return MAKELONG(static_cast<WORD>(std::min<size_t>(start, 0xFFFF)),
                        static_cast<WORD>(std::min<size_t>(end, 0xFFFF)));
      }
      case EM_SETSEL:
        SetSelection(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
      case EM_REPLACESEL:
        if (lParam) Replace(reinterpret_cast<LPCWSTR>(lParam));
        return 0;
      case EM_LIMITTEXT:
        limit_ = wParam == 0 ? NO_LIMIT : std::min<size_t>(wParam, NO_LIMIT);
        return 0;
      case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(limit_);
      case EM_SETREADONLY: {
        DWORD style = wParam ? Style() | ES_READONLY : Style() & ~ES_READONLY;
        SetWindowLongW(Handle(), GWL_STYLE, static_cast<LONG_PTR>(style));
        Redraw();  // a read-only edit takes the dialog's colours
        return TRUE;
      }
      case EM_GETMODIFY:
        return modified_;
      case EM_SETMODIFY:
        modified_ = wParam != 0;
        return 0;
      case EM_GETLINECOUNT:
        return static_cast<LRESULT>(lines_.size());
      case EM_GETFIRSTVISIBLELINE:
        return firstLine_;
      case EM_SCROLLCARET:
        ScrollToCaret();
        return TRUE;
      case EM_SETPASSWORDCHAR:
        if (!Multiline()) {
          mask_ = static_cast<WCHAR>(wParam);
          Relayout();
          ScrollToCaret();
          Redraw();
        }
        return 0;
      case EM_GETPASSWORDCHAR:
        return mask_;
      case WM_VSCROLL:
        ScrollLines(LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
        return 0;
      case WM_HSCROLL:
        ScrollSideways(LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
        return 0;
    }
    return std::nullopt;
  }

  // Read-only and disabled edits stand on the dialog's background like its texts.
  UINT ColorMessage() const override {
    return (Style() & ES_READONLY) || !Enabled() ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  }

  UINT DialogCode() const override {
    UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (Multiline() && (Style() & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
    return code;
  }

  void OnSize(int, int) override {
    Relayout();
    ScrollToCaret();
  }

  void OnFontChanged() override {
    Relayout();
    ScrollToCaret();
  }

  void OnFocusChanged(bool focused) override {
    pendingHigh_ = 0;
    NotifyParent(focused ? EN_SETFOCUS : EN_KILLFOCUS);
  }

  // --- The stylus places the caret and drags a selection ---

  void OnStylusDown(POINT point) override {
    if (!HasFocus()) {
      SetFocus(Handle());
      if (!Alive()) return;
    }
    SetCapture(Handle());
    dragging_ = true;
    size_t at = PositionAt(point);
    MoveCaret(at, false);
  }

  void OnStylusMove(POINT point) override {
    if (dragging_) MoveCaret(PositionAt(point), true);
  }

  void OnStylusUp(POINT point) override {
    if (!dragging_) return;
    MoveCaret(PositionAt(point), true);
    dragging_ = false;
    ReleaseCapture();
  }

  void OnCaptureLost() override { dragging_ = false; }

  // --- Keys move the caret; characters and Backspace change the text ---

  void OnKeyDown(UINT key) override {
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool control = GetKeyState(VK_CONTROL) < 0;
    auto [start, end] = Selection();
    switch (key) {
      case VK_LEFT:
        MoveCaret(!shift && start != end ? start : Previous(caret_), shift);
        break;
      case VK_RIGHT:
        MoveCaret(!shift && start != end ? end : Next(caret_), shift);
        break;
      case VK_UP:
      case VK_DOWN:
        if (Multiline()) MoveCaret(VerticalStep(key == VK_UP ? -1 : 1), shift);
        break;
      case VK_HOME:
        MoveCaret(control ? 0 : lines_[LineOf(caret_)].start, shift);
        break;
      case VK_END:
        MoveCaret(control ? text_.size() : LineEnd(LineOf(caret_)), shift);
        break;
      case VK_DELETE:
        Erase(true);
        break;
      case 'A':
        if (control) SetSelection(0, -1);
        break;
    }
  }

  void OnChar(WCHAR ch) override {
    // A character beyond the basic plane arrives as two units: they are put in together.
    if (IsHigh(ch)) {
      pendingHigh_ = ch;
      return;
    }
    WCHAR high = std::exchange(pendingHigh_, 0);
    if (IsLow(ch)) {
      if (high) Replace(std::u16string{high, ch});
      return;  // half a character is no character
    }
    switch (ch) {
      case u'\b':
        Erase(false);
        return;
      case u'\r':
      case u'\n':
        if (Multiline()) Replace(u"\r\n");
        return;
    }
    if (ch < 0x20 || ch == 0x7F) return;  // Tab, Escape and the like belong to the dialog
    Replace(std::u16string(1, ch));
  }

  void Paint(HDC dc, const RECT& client) override {
    FillRect(dc, &client, ParentColors(dc));
    if (!Enabled()) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    RECT area = TextArea(client);
    auto [start, end] = Selection();
    bool showSelection = start != end && (HasFocus() || (Style() & ES_NOHIDESEL));
    int last = std::min<int>(static_cast<int>(lines_.size()), firstLine_ + VisibleLines(area) + 1);
    for (int i = firstLine_; i < last; ++i) {
      const Line& line = lines_[static_cast<size_t>(i)];
      int y = area.top + (i - firstLine_) * lineHeight_;
      int x = LineX(dc, line, area);
      std::u16string shown = Shown(line.start, line.end);
      ExtTextOutW(dc, x, y, ETO_CLIPPED, &area, shown.c_str(), static_cast<UINT>(shown.size()), nullptr);
      if (showSelection && start < line.next && end > line.start) {
        std::vector<int> xs = Boundaries(dc, line, shown);
        size_t from = std::max(start, line.start), to = std::min(end, line.end);
        // A selected line break shows as a little room after the line.
        int extra = end > line.end && line.end != line.next ? lineHeight_ / 3 : 0;
        RECT band{x + xs[from - line.start], y, x + xs[to - line.start] + extra, y + lineHeight_};
        band = {std::max(band.left, area.left), std::max(band.top, area.top), std::min(band.right, area.right),
                std::min(band.bottom, area.bottom)};
        if (band.left < band.right && band.top < band.bottom) {
          TextState inner(dc);
          SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
          SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
          ExtTextOutW(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &band, shown.c_str(), static_cast<UINT>(shown.size()),
                      nullptr);
        }
      }
      if (HasFocus() && start == end && LineOf(caret_) == static_cast<size_t>(i)) {
        std::vector<int> xs = Boundaries(dc, line, shown);
        int cx = std::min(x + xs[caret_ - line.start], static_cast<int>(area.right) - 1);
        RECT bar{std::max(cx, static_cast<int>(area.left) - 1), std::max(y, static_cast<int>(area.top)), 0,
                 std::min(y + lineHeight_, static_cast<int>(area.bottom))};
        bar.right = bar.left + platform::Scaled(1);  // a line a pixel wide at 96 DPI
        GdiObject ink(CreateSolidBrush(GetTextColor(dc)));
        FillRect(dc, &bar, static_cast<HBRUSH>(ink.Get()));
      }
    }
  }

 private:
  // One shown line: text_[start, end) without its break; the next line begins at `next`.
  struct Line {
    size_t start, end, next;
  };

  bool Multiline() const { return Style() & ES_MULTILINE; }
  bool ReadOnly() const { return Style() & ES_READONLY; }
  bool Wraps() const { return Multiline() && !(Style() & ES_AUTOHSCROLL) && !(bars_ & WS_HSCROLL); }

  std::pair<size_t, size_t> Selection() const { return std::minmax(anchor_, caret_); }

  // --- Positions: never inside a line break or a surrogate pair ---

  size_t Next(size_t p) const {
    if (p >= text_.size()) return text_.size();
    if ((text_[p] == u'\r' && p + 1 < text_.size() && text_[p + 1] == u'\n') ||
        (IsHigh(text_[p]) && p + 1 < text_.size() && IsLow(text_[p + 1]))) {
      return p + 2;
    }
    return p + 1;
  }

  size_t Previous(size_t p) const {
    if (p == 0) return 0;
    if (p >= 2 && ((text_[p - 1] == u'\n' && text_[p - 2] == u'\r') || (IsLow(text_[p - 1]) && IsHigh(text_[p - 2])))) {
      return p - 2;
    }
    return p - 1;
  }

  size_t Snap(size_t p) const {
    p = std::min(p, text_.size());
    if (p > 0 && p < text_.size() &&
        ((text_[p] == u'\n' && text_[p - 1] == u'\r') || (IsLow(text_[p]) && IsHigh(text_[p - 1])))) {
      return p - 1;
    }
    return p;
  }

  // --- Changing the text ---

  void SetText(LPCWSTR text) {
    text_ = text ? std::u16string(text) : std::u16string();
    caret_ = anchor_ = 0;
    pendingHigh_ = 0;
    modified_ = false;
    firstLine_ = xOffset_ = 0;
    Relayout();
    Redraw();
  }

  // Puts `insert` in place of the selection, as far as the limit allows.
  void Replace(std::u16string insert) {
    if (ReadOnly()) return;
    auto [start, end] = Selection();
    size_t kept = text_.size() - (end - start);
    size_t room = limit_ > kept ? limit_ - kept : 0;
    bool cut = insert.size() > room;
    if (cut) {
      size_t n = room;
      if (n > 0 && IsHigh(insert[n - 1])) --n;
      if (n > 0 && insert[n - 1] == u'\r' && n < insert.size() && insert[n] == u'\n') --n;
      insert.resize(n);
    }
    if (insert.empty() && start == end) {
      if (cut) NotifyParent(EN_MAXTEXT);
      return;
    }
    text_.replace(start, end - start, insert);
    caret_ = anchor_ = start + insert.size();
    modified_ = true;
    Relayout();
    ScrollToCaret();
    Redraw();
    if (cut) {
      NotifyParent(EN_MAXTEXT);
      if (!Alive()) return;
    }
    NotifyParent(EN_CHANGE);
  }

  // Delete and Backspace: the selection, else the character after or before the caret.
  void Erase(bool forward) {
    if (ReadOnly()) return;
    if (anchor_ == caret_) {
      size_t other = forward ? Next(caret_) : Previous(caret_);
      if (other == caret_) return;
      anchor_ = other;
    }
    Replace(u"");
  }

  size_t CopyText(LPWSTR out, WPARAM size) const {
    if (!out || size == 0) return 0;
    size_t n = std::min(text_.size(), static_cast<size_t>(size) - 1);
    if (n > 0 && n < text_.size() && IsHigh(text_[n - 1])) --n;
    std::copy_n(text_.data(), n, out);
    out[n] = 0;
    return n;
  }

  // --- The caret and the selection ---

  void MoveCaret(size_t to, bool extend) {
    caret_ = Snap(to);
    if (!extend) anchor_ = caret_;
    ScrollToCaret();
    Redraw();
  }

  void SetSelection(int start, int end) {
    if (start < 0) {
      anchor_ = caret_;
    } else {
      anchor_ = Snap(static_cast<size_t>(start));
      caret_ = end < 0 ? text_.size() : Snap(static_cast<size_t>(end));
    }
    ScrollToCaret();
    Redraw();
  }

  // --- Lines ---

  // Lines are laid out afresh after every change: a note is short, and
  // wrapping depends on everything before the change anyway.
  void Relayout() {
    Measuring measure(Font());
    HDC dc = measure.Dc();
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    lineHeight_ = std::max<int>(1, tm.tmHeight);
    RECT client{};
    GetClientRect(Handle(), &client);
    int width = std::max<int>(1, TextArea(client).right - TextArea(client).left);
    lines_.clear();
    widest_ = 0;
    if (!Multiline()) {
      lines_.push_back({0, text_.size(), text_.size()});
    } else {
      size_t pos = 0;
      while (true) {
        size_t feed = text_.find(u'\n', pos);
        size_t next = feed == std::u16string::npos ? text_.size() : feed + 1;
        size_t end = feed == std::u16string::npos ? text_.size() : feed;
        if (end > pos && text_[end - 1] == u'\r') --end;
        if (Wraps()) {
          WrapParagraph(dc, pos, end, next, width);
        } else {
          lines_.push_back({pos, end, next});
        }
        if (feed == std::u16string::npos) break;
        pos = next;
      }
    }
    for (const Line& line : lines_) widest_ = std::max(widest_, Width(dc, line));
    firstLine_ = std::clamp(firstLine_, 0, MaxFirstLine());
    UpdateScrollBars();
  }

  // Breaks text_[start, end) after the last space that lets a line fit `width`,
  // or inside a word longer than the whole line.
  void WrapParagraph(HDC dc, size_t start, size_t end, size_t next, int width) {
    size_t s = start;
    while (true) {
      int fit = 0;
      SIZE size{};
      GetTextExtentExPointW(dc, text_.c_str() + s, static_cast<int>(end - s), width, &fit, nullptr, &size);
      if (s + static_cast<size_t>(fit) >= end) {
        lines_.push_back({s, end, next});
        return;
      }
      size_t cut = Snap(s + static_cast<size_t>(fit));
      size_t space = text_.find_last_of(u' ', cut);
      size_t stop = space != std::u16string::npos && space >= s && space < end ? space + 1 : cut;
      // Spaces that would begin the next line stay at the end of this one.
      while (stop < end && text_[stop] == u' ') ++stop;
      if (stop <= s) stop = Next(s);
      lines_.push_back({s, stop, stop});
      s = stop;
    }
  }

  size_t LineOf(size_t p) const {
    for (size_t i = 0; i + 1 < lines_.size(); ++i) {
      if (p < lines_[i].next) return i;
    }
    return lines_.size() - 1;
  }

  // Where End goes: a wrapped line's end is the next line's start, so End stops before its last character.
  size_t LineEnd(size_t i) const {
    const Line& line = lines_[i];
    return line.end == line.next && i + 1 < lines_.size() && line.end > line.start ? Previous(line.end) : line.end;
  }

  std::u16string Shown(size_t from, size_t to) const {
    if (!mask_) return text_.substr(from, to - from);
    size_t count = 0;
    for (size_t p = from; p < to; p = Next(p)) ++count;
    return std::u16string(count, mask_);
  }

  // The x of every position of the line from its start, indexed by position - line.start.
  std::vector<int> Boundaries(HDC dc, const Line& line, const std::u16string& shown) const {
    std::vector<int> extents(shown.size() + 1, 0);
    SIZE size{};
    if (!shown.empty()) {
      GetTextExtentExPointW(dc, shown.c_str(), static_cast<int>(shown.size()), INT_MAX, nullptr, extents.data(),
                            &size);
    }
    std::vector<int> xs(line.end - line.start + 1, 0);
    size_t k = 0;  // units of `shown` before p
    for (size_t p = line.start; p < line.end;) {
      size_t q = std::min(Next(p), line.end);
      k += mask_ ? 1 : q - p;
      for (size_t r = p + 1; r <= q; ++r) xs[r - line.start] = extents[k - 1];
      p = q;
    }
    return xs;
  }

  int Width(HDC dc, const Line& line) const {
    std::u16string shown = Shown(line.start, line.end);
    SIZE size{};
    GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
    return size.cx;
  }

  RECT TextArea(const RECT& client) const {
    RECT area{client.left + platform::Scaled(MARGIN), client.top, client.right - platform::Scaled(MARGIN), client.bottom};
    if (Multiline()) {
      area.top += 1;
    } else {
      // One line stands in the middle of the box.
      area.top += std::max<int>(0, (client.bottom - client.top - lineHeight_) / 2);
      area.bottom = std::min<int>(client.bottom, area.top + lineHeight_);
    }
    return area;
  }

  RECT TextArea() const {
    RECT client{};
    GetClientRect(Handle(), &client);
    return TextArea(client);
  }

  int VisibleLines(const RECT& area) const { return std::max(1, static_cast<int>(area.bottom - area.top) / lineHeight_); }
  int MaxFirstLine() const { return std::max(0, static_cast<int>(lines_.size()) - VisibleLines(TextArea())); }

  int LineX(HDC dc, const Line& line, const RECT& area) const {
    int room = area.right - area.left;
    int shift = 0;
    if (Style() & (ES_CENTER | ES_RIGHT)) {
      int free = std::max(0, room - Width(dc, line));
      shift = (Style() & ES_CENTER) ? free / 2 : free;
    }
    return area.left + shift - xOffset_;
  }

  // The position nearest to a client point; points beyond the text go to the nearest line and end.
  size_t PositionAt(POINT point) const {
    RECT area = TextArea();
    int row = point.y < area.top ? -1 : (point.y - area.top) / lineHeight_;
    int index = std::clamp(firstLine_ + row, 0, static_cast<int>(lines_.size()) - 1);
    return NearestInLine(static_cast<size_t>(index), point.x);
  }

  size_t NearestInLine(size_t index, int x) const {
    const Line& line = lines_[index];
    Measuring measure(Font());
    std::vector<int> xs = Boundaries(measure.Dc(), line, Shown(line.start, line.end));
    int left = LineX(measure.Dc(), line, TextArea());
    size_t best = line.start;
    for (size_t p = line.start; p <= line.end; p = Next(p)) {
      if (std::abs(left + xs[p - line.start] - x) < std::abs(left + xs[best - line.start] - x)) best = p;
      if (p == line.end) break;
    }
    // The end of a wrapped line is the start of the next one: stop before it.
    if (best == line.end && line.end == line.next && index + 1 < lines_.size()) best = LineEnd(index);
    return best;
  }

  size_t VerticalStep(int direction) const {
    size_t line = LineOf(caret_);
    if ((direction < 0 && line == 0) || (direction > 0 && line + 1 >= lines_.size())) return caret_;
    Measuring measure(Font());
    const Line& here = lines_[line];
    std::vector<int> xs = Boundaries(measure.Dc(), here, Shown(here.start, here.end));
    int x = LineX(measure.Dc(), here, TextArea()) + xs[caret_ - here.start];
    return NearestInLine(line + static_cast<size_t>(direction), x);
  }

  // --- Scrolling ---

  void ScrollToCaret() {
    RECT area = TextArea();
    int line = static_cast<int>(LineOf(caret_));
    int visible = VisibleLines(area);
    int first = firstLine_;
    if (line < first) first = line;
    if (line >= first + visible) first = line - visible + 1;
    int offset = xOffset_;
    if (!Wraps()) {
      const Line& l = lines_[static_cast<size_t>(line)];
      Measuring measure(Font());
      std::vector<int> xs = Boundaries(measure.Dc(), l, Shown(l.start, l.end));
      int x = LineX(measure.Dc(), l, area) + xOffset_ - area.left + xs[caret_ - l.start];  // in the unscrolled line
      int room = area.right - area.left;
      // A jump of a third of the box, so that typing on does not scroll at every character.
      if (x < offset) offset = std::max(0, x - room / 3);
      if (x >= offset + room) offset = x - room + room / 3;
    } else {
      offset = 0;
    }
    if (first != firstLine_ || offset != xOffset_) {
      firstLine_ = first;
      xOffset_ = offset;
      UpdateScrollBars();
      Redraw();
    }
  }

  void ScrollLines(WORD request, int thumb) {
    int visible = VisibleLines(TextArea());
    int first = firstLine_;
    switch (request) {
      case SB_LINEUP: --first; break;
      case SB_LINEDOWN: ++first; break;
      case SB_PAGEUP: first -= visible; break;
      case SB_PAGEDOWN: first += visible; break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: first = thumb; break;
      case SB_TOP: first = 0; break;
      case SB_BOTTOM: first = MaxFirstLine(); break;
      default: return;
    }
    first = std::clamp(first, 0, MaxFirstLine());
    if (first == firstLine_) return;
    firstLine_ = first;
    UpdateScrollBars();
    Redraw();
  }

  void ScrollSideways(WORD request, int thumb) {
    if (Wraps()) return;
    RECT area = TextArea();
    int room = area.right - area.left;
    int step = std::max(1, lineHeight_ / 2);
    int offset = xOffset_;
    switch (request) {
      case SB_LINELEFT: offset -= step; break;
      case SB_LINERIGHT: offset += step; break;
      case SB_PAGELEFT: offset -= room; break;
      case SB_PAGERIGHT: offset += room; break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: offset = thumb; break;
      case SB_LEFT: offset = 0; break;
      case SB_RIGHT: offset = widest_; break;
      default: return;
    }
    offset = std::clamp(offset, 0, std::max(0, widest_ - room + 1));
    if (offset == xOffset_) return;
    xOffset_ = offset;
    UpdateScrollBars();
    Redraw();
  }

  // The standard bars show where the box stands in the text. Showing or
  // hiding a bar resizes the box and lays it out again: the guard keeps
  // that from going round.
  void UpdateScrollBars() {
    if (!bars_ || updatingBars_) return;
    updatingBars_ = true;
    RECT area = TextArea();
    if (bars_ & WS_VSCROLL) {
      SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0,
                      static_cast<int>(lines_.size()) - 1, static_cast<UINT>(VisibleLines(area)), firstLine_, 0};
      SetBar(SB_VERT, info, shownV_);
    }
    if (bars_ & WS_HSCROLL) {
      SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, widest_),
                      static_cast<UINT>(std::max(1, static_cast<int>(area.right - area.left))), xOffset_, 0};
      SetBar(SB_HORZ, info, shownH_);
    }
    updatingBars_ = false;
  }

  void SetBar(int bar, const SCROLLINFO& info, SCROLLINFO& shown) {
    if (info.nMin == shown.nMin && info.nMax == shown.nMax && info.nPage == shown.nPage && info.nPos == shown.nPos &&
        shown.cbSize) {
      return;
    }
    shown = info;
    SetScrollInfo(Handle(), bar, &info, TRUE);
  }

  std::u16string text_;
  size_t caret_ = 0;   // where typing goes; the moving end of the selection
  size_t anchor_ = 0;  // the other end of the selection
  size_t limit_ = NO_LIMIT;
  WCHAR mask_ = 0;         // shown instead of every character of a password
  WCHAR pendingHigh_ = 0;  // the first half of a character still to come
  bool modified_ = false;
  bool dragging_ = false;
  std::vector<Line> lines_{{0, 0, 0}};
  int lineHeight_ = 1;
  int widest_ = 0;     // pixels of the widest line
  int firstLine_ = 0;  // the top line shown
  int xOffset_ = 0;    // pixels scrolled off to the left
  DWORD bars_ = 0;  // WS_VSCROLL, WS_HSCROLL: the standard bars that follow the text
  bool updatingBars_ = false;
  SCROLLINFO shownV_{}, shownH_{};
};

}  // namespace

ControlClass EditClass() { return ControlClassOf<Edit>(WC_EDIT); }

}  // namespace platform::ctl
