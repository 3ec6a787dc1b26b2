// SPDX-License-Identifier: GPL-3.0-or-later
// The base of the program's own controls: the message switch, creation as a
// child with a control id, the listeners, and painting in two steps.
//
// A control overrides typed handlers (OnPaint, OnStylusDown, OnKeyDown, ...)
// instead of OnMessage; each has a default that does nothing. Every message
// that has a handler counts as handled with result 0, except WM_ERASEBKGND,
// which counts as handled (result 1) only when OnEraseBackground says it
// erased. Messages without a handler go to OnControlMessage, where a control
// answers its own (CCM_*, BM_*, ...); what that leaves goes to DefaultProc.
//
// A control that paints what its owner says derives from AskingControl: a
// paint first asks the owner everything into a snapshot and only then draws,
// from that snapshot alone. An owner that changes the control while it
// answers (new columns, new data, a repaint) changes the next paint, never
// the one under way.
#pragma once

#include <utility>

#include "foundation/sink_list.h"
#include "framework/window.h"

// Leads every notification record of the custom controls. Laid out like the
// platform's notification header, so a record can also travel as WM_NOTIFY.
struct ControlNotify {
  HWND hwndFrom;  // the control's window
  UINT idFrom;    // the control id given at creation
  UINT code;      // what the record is; the listener operation's slot + 1
};

class Control : public Window {
 public:
  Control() = default;
  ~Control() override = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // A window of the framework class with the control id; style as given
  // (WS_CHILD | WS_VISIBLE and the control's own bits). 1 when made.
  BOOL Create(LPCWSTR text, DWORD style, int x, int y, int width, int height, HWND parent, UINT id);

  // The id given at creation, 0 without a window.
  UINT ControlId() const;

 protected:
  // Turns the message into a call of its typed handler.
  int OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) final;

  // WM_PAINT, between BeginPaint and EndPaint; `dirty` is the part to
  // paint, in client coordinates.
  virtual void OnPaint(HDC dc, const RECT& dirty);
  // True when the handler filled the background; false leaves it to the
  // default (the framework class has no brush, so the paint is told to erase).
  virtual bool OnEraseBackground(HDC dc);
  virtual void OnSize(int width, int height);
  // The stylus, in client coordinates (signed: a captured stylus may be
  // outside the window).
  virtual void OnStylusDown(POINT point);
  virtual void OnStylusMove(POINT point);
  virtual void OnStylusUp(POINT point);
  virtual void OnKeyDown(UINT virtualKey);
  virtual void OnKeyUp(UINT virtualKey);
  virtual void OnChar(WCHAR unit);
  virtual void OnSetFocus();
  virtual void OnKillFocus();
  // Another window took the stylus capture from this one.
  virtual void OnCaptureLost();
  // Before the window goes; the object stays.
  virtual void OnDestroy();
  // Any other message. True when the control answered it (result set).
  virtual bool OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  // The header of a notification record from this control.
  ControlNotify Notification(UINT code) const { return ControlNotify{Handle(), ControlId(), code}; }
};

// A control with listeners of one interface, at most SinkList's ten.
template <typename Sink>
class SinkControl : public Control {
 public:
  // The sink must outlive its registration; the owner removes it before it goes.
  BOOL AddSink(Sink* sink) { return sinks_.Add(sink) ? TRUE : FALSE; }
  BOOL RemoveSink(Sink* sink) { return sinks_.Remove(sink) ? TRUE : FALSE; }

 protected:
  // Not for const members: a drawing step cannot reach the owner.
  SinkList<Sink>& Sinks() { return sinks_; }

 private:
  SinkList<Sink> sinks_;
};

// A control whose picture depends on its owner's answers. Derived defines
//
//   struct Snapshot { ... };  // what one paint needs, complete in the class
//   void Ask(Snapshot& snapshot, const RECT& dirty);   // dirty: the part to paint
//   void Draw(HDC dc, const Snapshot& snapshot) const;
//
// and befriends AskingControl<Derived, Sink>. Ask may call the owner, which may
// change the control meanwhile: it copies the control's own state it relies
// on into the snapshot before the first question and uses only the copy from
// then on. Draw is const and the owners' interfaces take a control that is
// not, so drawing can neither ask nor change anything: whatever happens while
// the owner answers, the picture is drawn from one consistent snapshot. A
// change made while answering has invalidated the control again (the paint
// had already begun), so it shows at the next paint.
//
// An owner may even have the control painted while it answers (a setter
// that updates at once): what that paint drew is newer than this snapshot,
// so this one draws nothing and leaves its area to the next paint.
template <typename Derived, typename Sink>
class AskingControl : public SinkControl<Sink> {
 protected:
  void OnPaint(HDC dc, const RECT& dirty) final {
    auto& self = static_cast<Derived&>(*this);
    const unsigned paint = ++paints_;
    typename Derived::Snapshot snapshot{};
    self.Ask(snapshot, dirty);
    if (paints_ != paint) {
      InvalidateRect(this->Handle(), &dirty, FALSE);
      return;
    }
    std::as_const(self).Draw(dc, std::as_const(snapshot));
  }

 private:
  unsigned paints_ = 0;  // paints begun, to notice one begun while the owner answers
};
