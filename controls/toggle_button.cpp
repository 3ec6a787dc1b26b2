#include "controls/toggle_button.h"

#include "platform/dc_scope.h"

namespace {

constexpr int EDGE_WIDTH = 4;  // centred on the client's border: two pixels of it show
constexpr int CAPTION_CHARS = 32;

// One edge pair of the frame, with its own pen that is gone again afterwards.
void Edge(HDC dc, COLORREF color, const POINT (&points)[3]) {
  platform::GdiObject pen(CreatePen(PS_SOLID, EDGE_WIDTH, color));
  platform::SelectIn selected(dc, pen);
  Polyline(dc, points, 3);
}

}  // namespace

BOOL ToggleButton::Create(LPCWSTR caption, int x, int y, int width, int height, HWND parent, UINT id) {
  return Control::Create(caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP, x, y, width, height, parent, id);
}

void ToggleButton::SetCheck(WPARAM state) {
  const int kept = state == BST_UNCHECKED || state == BST_CHECKED ? static_cast<int>(state) : BST_INDETERMINATE;
  if (kept == state_) return;
  state_ = kept;
  // Always with erasing: the face colour comes only from the erase step.
  if (Handle()) Invalidate(TRUE);
}

bool ToggleButton::OnControlMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  switch (message) {
    case BM_SETCHECK:
      SetCheck(wParam);
      return true;
    case BM_GETCHECK:
      result = GetCheck();
      return true;
    default:
      return false;
  }
}

void ToggleButton::OnStylusUp(POINT) { Click(); }

void ToggleButton::Click() {
  Sinks().ForEach([this](ToggleButtonSink* sink) { sink->OnClicked(sink, this); });
}

void ToggleButton::OnKeyDown(UINT virtualKey) {
  if (virtualKey == VK_SPACE || virtualKey == VK_RETURN) Click();
}

void ToggleButton::OnSetFocus() { Invalidate(TRUE); }
void ToggleButton::OnKillFocus() { Invalidate(TRUE); }

bool ToggleButton::OnEraseBackground(HDC dc) {
  RECT r;
  GetClientRect(Handle(), &r);
  platform::GdiObject face(CreateSolidBrush(FACE));
  FillRect(dc, &r, static_cast<HBRUSH>(face.Get()));
  return true;
}

void ToggleButton::OnPaint(HDC dc, const RECT&) {
  RECT r;
  GetClientRect(Handle(), &r);
  platform::TextState text(dc);
  SetBkMode(dc, TRANSPARENT);
  // Only the pressed state looks pressed; indeterminate is drawn raised.
  bool raised = state_ != BST_CHECKED;
  Edge(dc, raised ? LIGHT_EDGE : DARK_EDGE, {{r.left, r.bottom}, {r.left, r.top}, {r.right, r.top}});
  Edge(dc, raised ? DARK_EDGE : LIGHT_EDGE, {{r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top}});
  if (!raised) r = RECT{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
  WCHAR caption[CAPTION_CHARS] = {};
  int length = GetWindowTextW(Handle(), caption, CAPTION_CHARS);
  DrawTextW(dc, caption, length, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (GetFocus() == Handle()) {
    RECT c;
    GetClientRect(Handle(), &c);
    const RECT mark{c.left + 3, c.top + 3, c.right - 3, c.bottom - 3};  // inside the edges
    DrawFocusRect(dc, &mark);
  }
}
