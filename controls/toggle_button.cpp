#include "controls/toggle_button.h"

namespace {

constexpr int EDGE_WIDTH = 4;  // centred on the client's border: two pixels of it show
constexpr int CAPTION_CHARS = 32;

// One edge pair of the frame, with its own pen that is gone again afterwards.
void Edge(HDC dc, COLORREF color, const POINT (&points)[3]) {
  HPEN pen = CreatePen(PS_SOLID, EDGE_WIDTH, color);
  HGDIOBJ previous = SelectObject(dc, pen);
  Polyline(dc, points, 3);
  SelectObject(dc, previous);
  DeleteObject(pen);
}

}  // namespace

BOOL ToggleButton::Create(LPCWSTR caption, int x, int y, int width, int height, HWND parent, UINT id) {
  return Window::Create(0, nullptr, caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP, x, y, width, height, parent,
                        reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr);
}

void ToggleButton::SetCheck(WPARAM state) {
  state_ = state == BST_UNCHECKED || state == BST_CHECKED ? static_cast<int>(state) : BST_INDETERMINATE;
  // Always with erasing: the face colour comes only from the erase step.
  if (Handle()) Invalidate(TRUE);
}

int ToggleButton::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
  LRESULT answer = 0;
  switch (message) {
    case WM_PAINT:
      PaintWith([this](HDC dc) { Paint(dc); });
      break;
    case WM_ERASEBKGND:
      EraseBackground(reinterpret_cast<HDC>(wParam));
      answer = 1;
      break;
    case WM_LBUTTONUP:
      sinks_.ForEach([this](ToggleButtonSink* sink) { sink->OnClicked(sink, this); });
      break;
    case BM_SETCHECK:
      SetCheck(wParam);
      break;
    case BM_GETCHECK:
      answer = GetCheck();
      break;
    default:
      return 0;
  }
  if (result) *result = answer;
  return 1;
}

void ToggleButton::EraseBackground(HDC dc) const {
  RECT r;
  GetClientRect(Handle(), &r);
  HBRUSH face = CreateSolidBrush(FACE);
  FillRect(dc, &r, face);
  DeleteObject(face);
}

void ToggleButton::Paint(HDC dc) const {
  RECT r;
  GetClientRect(Handle(), &r);
  int previousMode = SetBkMode(dc, TRANSPARENT);
  // Only the pressed state looks pressed; indeterminate is drawn raised.
  bool raised = state_ != BST_CHECKED;
  Edge(dc, raised ? LIGHT_EDGE : DARK_EDGE, {{r.left, r.bottom}, {r.left, r.top}, {r.right, r.top}});
  Edge(dc, raised ? DARK_EDGE : LIGHT_EDGE, {{r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top}});
  if (!raised) r = RECT{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
  WCHAR caption[CAPTION_CHARS] = {};
  int length = GetWindowTextW(Handle(), caption, CAPTION_CHARS);
  DrawTextW(dc, caption, length, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SetBkMode(dc, previousMode);
}
