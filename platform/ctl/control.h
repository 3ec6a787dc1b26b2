// SPDX-License-Identifier: GPL-3.0-or-later
// The base of every system control. Internal to platform/.
//
// How to build a control on it:
//
//   1. Derive from Control, keep the control's state in members, and override
//      only the typed handlers the control needs; the rest do nothing. Input
//      never reaches a disabled control (the window manager gives it to the
//      parent), so no handler checks for that.
//   2. Paint(dc, client) reads the state and draws it; it never changes it.
//      The base has already begun painting, selected the control's font and
//      saved the text state, and puts both back afterwards. Fill the
//      background with the brush from ParentColors(dc), which also sets the
//      text and background colours the parent chose. Handlers that change
//      what is shown call Redraw() and never draw themselves.
//   3. Messages of the control's own (BM_*, EM_*, ...) and anything else
//      without a typed handler go to OnMessage; return nullopt to leave a
//      message to the default handling (the base's, then DefWindowProcW).
//   4. Tell the parent with NotifyParent(code) (WM_COMMAND) or
//      NotifyParent(record, code) (WM_NOTIFY). The parent may do anything in
//      its answer, even destroy the control: check Alive() before touching
//      the window again. The object itself stays valid until the handler has
//      returned.
//   5. Describe the class with ControlClassOf<YourControl>(name, ...) and add
//      it to the table in ctl/classes.cpp; the window manager registers the
//      classes there before it looks up any class name. Common controls
//      registered by InitCommonControlsEx carry their ICC_ flag instead and
//      are registered by RegisterCommonControlClasses.
//
// One object lives per window, made on WM_NCCREATE and deleted after
// WM_NCDESTROY (later if a handler of it is still running); it is kept in the
// class's first extra slot, so GWL_USERDATA stays the program's.
#pragma once

#include <optional>
#include <string>

#include "platform/window.h"

namespace platform::ctl {

class Control {
 public:
  explicit Control(HWND window) : window_(window) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // The whole procedure: control messages, typed handlers, defaults.
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

  HWND Handle() const { return window_; }

 protected:
  // --- Typed handlers: all do nothing unless overridden ---
  virtual std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Returning false fails the creation.
  virtual bool OnCreate(const CREATESTRUCTW& create);
  virtual void Paint(HDC dc, const RECT& client);
  // Client coordinates; moves arrive only while the stylus is down.
  virtual void OnStylusDown(POINT point);
  virtual void OnStylusMove(POINT point);
  virtual void OnStylusUp(POINT point);
  // The capture went elsewhere (or was released) while the control held it.
  virtual void OnCaptureLost();
  virtual void OnKeyDown(UINT virtualKey);
  virtual void OnKeyUp(UINT virtualKey);
  virtual void OnChar(WCHAR ch);
  // After the redraw has been asked for.
  virtual void OnFocusChanged(bool focused);
  virtual void OnEnabledChanged(bool enabled);
  virtual void OnSize(int width, int height);
  // After WM_SETFONT stored the font.
  virtual void OnFontChanged();
  virtual void OnTimer(UINT_PTR id);
  // After WM_SETTEXT stored a new text in the window (controls that keep
  // their own text answer WM_SETTEXT in OnMessage instead).
  virtual void OnTextChanged();
  // WM_GETDLGCODE's answer (DLGC_*).
  virtual UINT DialogCode() const;
  // Which WM_CTLCOLOR* message ParentColors sends.
  virtual UINT ColorMessage() const;

  // --- Helpers ---
  void Redraw();
  bool Alive() const;
  bool HasFocus() const;
  bool Enabled() const;
  DWORD Style() const;
  HWND Parent() const;
  int Id() const;
  // The text the window manager keeps for the window.
  std::u16string WindowText() const;
  // The font given by WM_SETFONT, else the system font.
  HFONT Font() const;
  // Asks the parent for the colours (ColorMessage()), sets them into dc and
  // returns the brush to fill the background with. A parent that answers
  // with no brush gets the system's colours for it.
  HBRUSH ParentColors(HDC dc) const;
  // WM_COMMAND (id, code) with the control's handle to the parent; its answer.
  LRESULT NotifyParent(WORD code);
  // WM_NOTIFY with a record that begins with the notification header
  // (hwndFrom, idFrom, code), filled in here; the parent's answer.
  template <typename Record>
  LRESULT NotifyParent(Record& record, UINT code) {
    record.hdr.hwndFrom = window_;
    record.hdr.idFrom = static_cast<decltype(record.hdr.idFrom)>(Id());
    record.hdr.code = code;
    return SendToParent(WM_NOTIFY, static_cast<WPARAM>(Id()), reinterpret_cast<LPARAM>(&record));
  }

 private:
  friend LRESULT ControlWindowProc(HWND, UINT, WPARAM, LPARAM, Control* (*)(HWND));
  friend LRESULT RunControl(Control* control, UINT message, WPARAM wParam, LPARAM lParam);

  LRESULT SendToParent(UINT message, WPARAM wParam, LPARAM lParam);
  void PaintNow();

  HWND window_;
  HFONT font_ = nullptr;
  int running_ = 0;    // handlers of this object on the stack
  bool gone_ = false;  // the window had WM_NCDESTROY: delete when running_ is back to 0
};

// Runs one message through a control and deletes it once its window is gone
// and no handler of it is running any more.
LRESULT RunControl(Control* control, UINT message, WPARAM wParam, LPARAM lParam);
// The object bound to the window; makes one with `make` on WM_NCCREATE.
LRESULT ControlWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Control* (*make)(HWND));

template <typename T>
LRESULT ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ControlWindowProc(window, message, wParam, lParam, [](HWND w) -> Control* { return new T(w); });
}

// What the window manager registers for one control class.
struct ControlClass {
  LPCWSTR name;
  WNDPROC proc;
  int background;  // COLOR_* the class erases with, -1 for none (the control paints all of itself)
  DWORD commonControls;  // ICC_* flag for a common control; 0: a system class, always there
};

template <typename T>
constexpr ControlClass ControlClassOf(LPCWSTR name, int background = -1, DWORD commonControls = 0) {
  return ControlClass{name, &ControlProc<T>, background, commonControls};
}

// The system classes; the window manager calls it once, before the first
// class look-up. Classes of the same name registered before are left alone.
void RegisterSystemControlClasses();
// The common controls of the ICC_* flags; later calls register what is
// still missing. FALSE when a class could not be registered.
BOOL RegisterCommonControlClasses(DWORD flags);

}  // namespace platform::ctl
