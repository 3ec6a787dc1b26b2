// SPDX-License-Identifier: GPL-3.0-or-later
// ToggleButton: a small button drawn as a raised or pressed 3D frame with its
// window text centred. It never changes its own state: a tap is reported to
// the owner, and the owner sets the state with BM_SETCHECK (the °F/°C pair of
// the graph view keeps exactly one of its two buttons pressed that way).
#pragma once

#include "framework/control.h"
#include "platform/controls.h"  // BM_GETCHECK, BM_SETCHECK and the BST_ states

class ToggleButton;

class ToggleButtonSink {
 public:
  // The user lifted the stylus over the button, or pressed Space or Enter
  // while it had the focus, whatever its state.
  virtual void OnClicked(ToggleButtonSink* sink, ToggleButton* button) = 0;

 protected:
  ~ToggleButtonSink() = default;  // owners are never deleted through their sink
};

class ToggleButton : public SinkControl<ToggleButtonSink> {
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

  // BM_SETCHECK: 0 and 1 are kept, anything else becomes indeterminate (2);
  // a new state is redrawn on the face colour.
  void SetCheck(WPARAM state);
  // BM_GETCHECK.
  int GetCheck() const { return state_; }

 protected:
  void OnPaint(HDC dc, const RECT& dirty) override;
  bool OnEraseBackground(HDC dc) override;
  void OnStylusUp(POINT point) override;
  // Space and Enter, with the focus, are a tap; the focus shows as a dotted frame.
  void OnKeyDown(UINT virtualKey) override;
  void OnSetFocus() override;
  void OnKillFocus() override;
  bool OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void Click();

  int state_ = BST_UNCHECKED;
};
