// SPDX-License-Identifier: GPL-3.0-or-later
// GraphControl: a curve of daily values over a value scale with grid lines and
// axis labels, one point marked as selected, and points that the user drags
// with the stylus to change a value. It knows nothing of what the values mean:
// the owner, through GraphListener, places the points on pixel columns, offers
// the candidate scales, the range to cover and the label texts, and accepts or
// refuses every value a drag proposes. Drawing is double-buffered; coordinates
// are pixels of the control's client area. Created with the style
// WS_CHILD | WS_VISIBLE; its window text is shown while there are no data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/control.h"
#include "platform/dc_scope.h"

class GraphControl;

// Messages; each has a direct call of the same name without the prefix.
inline constexpr UINT GCM_RESETDATA = 1025;     // drop the points; the next paint asks for new ones
inline constexpr UINT GCM_SETMARGIN = 1026;     // wParam: left margin in pixels, where the value axis stands
inline constexpr UINT GCM_SETSELECTION = 1027;  // wParam: index of the selected point; result 1 when it exists

// Codes of the notification records, each the listener operation's slot + 1.
inline constexpr UINT GN_SCALES = 1;         // GraphScaleQuery
inline constexpr UINT GN_LABEL = 2;          // GraphLabelQuery
inline constexpr UINT GN_DATA = 3;           // GraphDataQuery
inline constexpr UINT GN_POINTCHANGING = 4;  // GraphPointChange
inline constexpr UINT GN_POINTCHANGED = 5;   // GraphPointChange

struct GraphPoint {
  std::int32_t x;      // pixel column in client coordinates
  std::int32_t value;  // in the owner's units; negative: the day has no value
};

struct GraphScale {
  std::int32_t span;        // the value range that the client height covers
  std::int32_t step;        // distance between grid values, and the granularity of dragging
  std::int32_t minorEvery;  // grid values divisible by it get a dashed grey line and a label (0: none)
  std::int32_t majorEvery;  // ... a solid black line and a label (0: none); tested before minorEvery
  std::int32_t centre;      // 1: the data range sits in the middle of the span
};

struct GraphScaleQuery {
  ControlNotify header;
  std::int32_t count;        // out
  const GraphScale* scales;  // out, in order of preference; stays the listener's
};

inline constexpr int GRAPH_LABEL_CHARS = 32;

struct GraphLabelQuery {
  ControlNotify header;
  std::int32_t value;
  WCHAR text[GRAPH_LABEL_CHARS];  // out; comes in empty, stays empty for no label
};

struct GraphDataQuery {
  ControlNotify header;
  std::int32_t count;  // out
  GraphPoint* points;  // out: allocated with malloc; the control frees it with free
};

struct GraphPointChange {
  ControlNotify header;
  std::int32_t index;  // of the point in the array the listener handed over
  std::int32_t value;
};

// The owner's side. Every listener in the list is asked every question; a
// change is refused when any of them refuses.
class GraphListener {
 public:
  virtual int GetScales(GraphControl* control, GraphScaleQuery* query) = 0;
  virtual int GetLabel(GraphControl* control, GraphLabelQuery* query) = 0;
  virtual int GetData(GraphControl* control, GraphDataQuery* query) = 0;
  // Nonzero refuses the value (while dragging) or the drag (at its start).
  virtual int OnPointChanging(GraphControl* control, GraphPointChange* change) = 0;
  // The drag ended on this value. The control keeps its points as they were:
  // the owner stores the value and resets the data to show it.
  virtual int OnPointChanged(GraphControl* control, GraphPointChange* change) = 0;
  // The values the graph must show at least; the listener sets both.
  virtual void GetRange(GraphControl* control, std::int32_t& lowest, std::int32_t& highest) = 0;

 protected:
  ~GraphListener() = default;  // owners are never deleted through their listener
};

class GraphControl : public AskingControl<GraphControl, GraphListener> {
 public:
  GraphControl() = default;
  ~GraphControl() override;
  GraphControl(const GraphControl&) = delete;
  GraphControl& operator=(const GraphControl&) = delete;

  // The listener must outlive its registration; the owner removes it before it goes.
  BOOL AddListener(GraphListener* listener) { return AddSink(listener); }
  BOOL RemoveListener(GraphListener* listener) { return RemoveSink(listener); }

  void ResetData();
  void SetMargin(int margin);
  // Kept even when out of range (then no point is marked); true when the point exists.
  BOOL SetSelection(int index);
  // A dotted frame just inside the edges: the owner shows with it that the
  // keyboard acts on the graph.
  void SetFocusMark(bool shown);

  int Selected() const { return selected_; }
  bool HasFocusMark() const { return focusMark_; }
  int Margin() const { return margin_; }
  // The values at the bottom and the top edge, and the scale, as last chosen.
  std::int32_t Lowest() const { return lowest_; }
  std::int32_t Highest() const { return highest_; }
  const GraphScale& Scale() const { return scale_; }
  bool IsDragging() const { return drag_.has_value(); }

 protected:
  void OnStylusDown(POINT point) override;
  void OnStylusMove(POINT point) override;
  void OnStylusUp(POINT point) override;
  void OnCaptureLost() override;
  void OnDestroy() override;
  bool OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  friend AskingControl<GraphControl, GraphListener>;

  // Values to pixel rows and back, for the client rectangle and value range of
  // the last paint or drag start.
  struct Transform {
    double sy = 0;  // pixels per value unit, negative: values grow upwards
    LONG bottom = 0;
    std::int32_t lowest = 0;
    LONG ToPixel(double value) const;
    std::int32_t ToValue(LONG row) const;
  };

  // What a paint draws: the graph as it was when the paint began, the
  // points, and the label of every labelled grid value, bottom up.
  struct Snapshot {
    RECT client;
    RECT dirty;
    bool hasData;
    std::u16string text;  // shown without data
    std::int32_t margin, selected;
    bool focusMark;
    GraphScale scale;
    std::int32_t lowest, highest;
    Transform transform;
    std::vector<GraphPoint> points;
    std::vector<std::u16string> labels;
  };

  // The window's own context for the rubber band, held while a drag lasts:
  // inverting raster mode, a dashed pen, the black brush, clipped to the
  // drag area. Everything is put back and the context released when it goes.
  class DragContext {
   public:
    DragContext(HWND window, const RECT& area);
    ~DragContext();
    DragContext(const DragContext&) = delete;
    DragContext& operator=(const DragContext&) = delete;

    HDC Dc() const { return dc_.dc; }
    // The pen the context had before: the outline of the band's square.
    HGDIOBJ ContextPen() const { return contextPen_; }
    // Clips to the drag area again, after a paint narrowed the clip.
    void RestoreClip() const { SelectClipRgn(dc_.dc, static_cast<HRGN>(clip_.Get())); }

   private:
    struct WindowDc {
      HWND window;
      HDC dc;
      ~WindowDc() { ReleaseDC(window, dc); }
    } dc_;  // first: released after everything else is put back
    int savedRop_;
    HGDIOBJ contextPen_;
    platform::GdiObject dashedPen_;
    platform::SelectIn pen_;
    platform::SelectIn brush_;
    platform::GdiObject clip_;
  };

  void Ask(Snapshot& snapshot, const RECT& dirty);
  void Draw(HDC dc, const Snapshot& snapshot) const;
  static void DrawPicture(HDC dc, const Snapshot& snapshot);
  static void DrawGrid(HDC dc, const Snapshot& snapshot);
  static void DrawLabel(HDC dc, const std::u16string& label, POINT p, const RECT& client);
  static void DrawCurve(HDC dc, const Snapshot& snapshot);
  bool FetchData();
  void ChooseScale(const std::vector<GraphPoint>& points);
  POINT PixelOf(int index) const;
  Transform MakeTransform(const RECT& client) const;

  void StartDrag(int x, int y);
  void MoveDrag(int x, int y);
  void EndDrag(bool tellListeners);
  void DrawBand() const;

  bool AskPointChanging(int index, std::int32_t value);
  void TellPointChanged(int index, std::int32_t value);
  void FreePoints();

  GraphPoint* points_ = nullptr;  // owned, from malloc
  std::int32_t pointCount_ = 0;
  GraphScale scale_{};
  std::int32_t margin_ = 25;
  std::int32_t lowest_ = 0, highest_ = 0;
  std::int32_t selected_ = -1;
  bool focusMark_ = false;
  // Counts resets, so that a drag can tell that a listener replaced the points under it.
  std::uint32_t dataGeneration_ = 0;

  // Valid while dragging.
  std::optional<DragContext> drag_;
  POINT band_[3] = {};  // previous, dragged and next point, in pixels
  RECT dragArea_ = {};  // the client rectangle right of the margin
  int dragIndex_ = 0;

  Transform transform_;
};
