// ToggleButton: a small button drawn as a raised or pressed 3D frame with its
// window text centred. It never changes its own state: a tap is reported to
// the owner, and the owner sets the state with BM_SETCHECK (the °F/°C pair of
// the graph view keeps exactly one of its two buttons pressed that way).
#pragma once

#include "foundation/sink_list.h"
#include "framework/window.h"
#include "platform/controls.h"  // BM_GETCHECK, BM_SETCHECK and the BST_ states

class ToggleButton;

class ToggleButtonSink {
 public:
  // The user lifted the stylus over the button, whatever its state.
  virtual void OnClicked(ToggleButtonSink* sink, ToggleButton* button) = 0;

 protected:
  ~ToggleButtonSink() = default;  // owners are never deleted through their sink
};

class ToggleButton : public Window {
 public:
  // The 3D look, as RGB.
  static constexpr COLORREF LIGHT_EDGE = RGB(216, 208, 200);
  static constexpr COLORREF DARK_EDGE = RGB(120, 96, 88);
  static constexpr COLORREF FACE = RGB(168, 152, 144);

  ToggleButton() = default;
  ~ToggleButton() override = default;
  ToggleButton(const ToggleButton&) = delete;
  ToggleButton& operator=(const ToggleButton&) = delete;

  // A visible tab-stop child showing `caption`.
  BOOL Create(LPCWSTR caption, int x, int y, int width, int height, HWND parent, UINT id);

  // The sink must outlive its registration; the owner removes it before it goes.
  BOOL AddSink(ToggleButtonSink* sink) { return sinks_.Add(sink) ? TRUE : FALSE; }
  BOOL RemoveSink(ToggleButtonSink* sink) { return sinks_.Remove(sink) ? TRUE : FALSE; }

  // BM_SETCHECK: 0 and 1 are kept, anything else becomes indeterminate (2);
  // the button is redrawn on its face colour.
  void SetCheck(WPARAM state);
  // BM_GETCHECK.
  int GetCheck() const { return state_; }

 protected:
  int OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void Paint(HDC dc) const;
  void EraseBackground(HDC dc) const;

  SinkList<ToggleButtonSink> sinks_;
  int state_ = BST_UNCHECKED;
};
