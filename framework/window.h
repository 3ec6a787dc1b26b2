// SPDX-License-Identifier: GPL-3.0-or-later
// The base of every window object of the program, and the process-wide state
// that ties window handles to objects.
//
// A Window object exists before its window. It is attached to the window
// during WM_CREATE when the framework made the window (Create), or by Subclass
// for a window made by the shell or the dialog manager, and detached after its
// WM_DESTROY handling or by its destructor. Destroying the object never
// destroys the window; destroying the window leaves the object alive and
// detached. Each message of an attached window runs through the framework's
// window procedure into WindowProc, which offers it to OnMessage and leaves
// what that does not handle to DefaultProc.
//
// Everything here runs on the one user-interface thread and is not locked.
#pragma once

#include <memory>

#include "platform/window.h"

class Window;

// The framework's own window class: redraw on resize, double clicks, no background.
inline constexpr WCHAR FRAMEWORK_CLASS[] = u"wfcWnd_1_0";

// The module instance handle, set by the program's entry point before any
// window exists; used for the window class and the resources.
HINSTANCE ModuleInstance();
void SetModuleInstance(HINSTANCE instance);

// The message being dispatched to a framework window. Saved before and
// restored after every dispatch, so it always describes the innermost one.
struct WindowMessage {
  HWND window = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};
const WindowMessage& CurrentMessage();

// What ExchangeData gets: the direction, the dialog object whose child
// controls are exchanged, and the control the last helper looked up.
struct DataExchange {
  BOOL save = FALSE;  // TRUE: controls to members; FALSE: members to controls
  Window* dialog = nullptr;
  HWND control = nullptr;
};

class Window {
 public:
  Window() = default;
  // Detaches; the window itself stays.
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // OnMessage's result when it handled the message, else DefaultProc's.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The procedure that was replaced by Subclass, else DefWindowProcW.
  virtual LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Nonzero when handled; `result` may be null and is then not written.
  virtual int OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // May change the creation record; 0 cancels the creation. The base puts the
  // framework class into a record that names no class.
  virtual BOOL PreCreate(CREATESTRUCTW& create);
  // Moves values between the dialog's controls and the object's members.
  virtual void ExchangeData(DataExchange& exchange);

  // An empty class name (null or "") means the framework class. 1 when the
  // window was made and attached to this object, else 0.
  BOOL Create(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width, int height,
              HWND parent, HMENU menu, LPVOID param);
  // Attaches an existing window and puts the framework's procedure in place
  // of its own, which then gets what this object leaves unhandled.
  BOOL Subclass(HWND window);
  // Fails when the handle is already attached to an object, or when this
  // object already has a window.
  BOOL Attach(HWND window);
  // Puts a replaced procedure back; returns the handle that was attached.
  HWND Detach();
  // Builds a DataExchange and calls ExchangeData; always 1.
  BOOL UpdateData(BOOL save);
  // DefaultProc applied to CurrentMessage: runs the default behaviour of the
  // message being handled, for a handler that wants it before its own.
  LRESULT Default();
  // The whole client area, with or without erasing first.
  void Invalidate(BOOL erase);
  void Update();
  HWND Handle() const { return window_; }
  // The object attached to a window, null when there is none.
  static Window* FromHandle(HWND window);

 private:
  HWND window_ = nullptr;
  WNDPROC previousProc_ = nullptr;  // only for subclassed windows
};

// The framework's window procedure: attaches the pending object on WM_CREATE
// (and fails the creation with -1 when there is none), dispatches to the
// attached object, and detaches it after WM_DESTROY.
LRESULT FrameworkWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The registry from window handles to objects: an array of pairs kept sorted
// by handle on demand. There is one while any window is attached; it is made
// by the first Attach and deleted when its last entry goes.
class WindowMap {
 public:
  struct Entry {
    HWND window;
    Window* object;
  };

  // The map in use, null when no window is attached.
  static WindowMap* Current();

  // Replaces the object of a handle already present, else appends (growing
  // the array by 10 when full) and marks the array unsorted.
  void Insert(HWND window, Window* object);
  // Sorts first when marked unsorted; the index, or -1.
  int Find(HWND window);
  // Moves the later pairs down; gives back 10 places once 15 or more are free.
  bool Remove(HWND window);
  Window* ObjectAt(int index) const { return entries_[index].object; }
  int Count() const { return count_; }

 private:
  void Resize(int capacity);

  std::unique_ptr<Entry[]> entries_;
  int count_ = 0;
  int capacity_ = 0;
  bool unsorted_ = false;
};

// Control-data helpers for ExchangeData overrides. Each looks the control up
// among the dialog's children and keeps its handle in the exchange.
//
// Text: saving keeps at most maxChars - 1 characters and the terminator
// (longer text is cut); loading sets the control's text.
void ExchangeText(DataExchange& exchange, int controlId, LPWSTR buffer, int maxChars);
// Check box state 0..2: saving reads it; loading first turns a value outside
// 0..2 into 0 (in the member too).
void ExchangeCheck(DataExchange& exchange, int controlId, int& value);
// Combo box: saving copies the selected item's text (nothing without a
// selection), cut to maxChars - 1 characters like ExchangeText; loading
// selects the first item that starts with the text.
void ExchangeComboText(DataExchange& exchange, int controlId, LPWSTR buffer, int maxChars);

// Answers WM_PAINT for a window that is not a control (controls paint through
// Control::OnPaint): paint(dc) between BeginPaint and EndPaint, when a context
// could be had.
template <typename PaintFunction>
void PaintWindow(HWND window, PaintFunction&& paint) {
  PAINTSTRUCT ps;
  if (HDC dc = BeginPaint(window, &ps)) paint(dc);
  EndPaint(window, &ps);
}
