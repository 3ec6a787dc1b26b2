#include "controls/graph_ctrl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "controls/control_test_screen.h"
#include "platform/surface.h"

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFF, BLACK = 0x000000, GREY = 0x808080, RED = 0xFF0000;

// The owner's side, as a test needs it: it hands out copies of `points`,
// answers scales, range and labels, and writes down every record it gets.
struct Owner : GraphListener {
  std::vector<GraphPoint> points;
  std::vector<GraphScale> scales;
  std::int32_t low = 9700, high = 9800;
  // Nonzero refuses; may also act on the control, as a real owner does.
  std::function<int(GraphControl*, const GraphPointChange&)> changing;

  struct Change {
    UINT code;
    std::int32_t index, value;
    bool operator==(const Change&) const = default;
  };
  std::vector<Change> changes;
  std::vector<std::int32_t> labels;
  int dataQueries = 0;
  HWND lastFrom = nullptr;
  UINT lastId = 0;

  int GetScales(GraphControl*, GraphScaleQuery* q) override {
    q->count = static_cast<std::int32_t>(scales.size());
    q->scales = scales.empty() ? nullptr : scales.data();
    return 0;
  }
  int GetLabel(GraphControl*, GraphLabelQuery* q) override {
    labels.push_back(q->value);
    std::string text = std::to_string(q->value / 10);
    for (size_t i = 0; i < text.size(); ++i) q->text[i] = text[i];
    return 0;
  }
  int GetData(GraphControl*, GraphDataQuery* q) override {
    ++dataQueries;
    lastFrom = q->header.hwndFrom;
    lastId = q->header.idFrom;
    EXPECT_EQ(q->header.code, GN_DATA);
    if (points.empty()) return 0;
    q->points = static_cast<GraphPoint*>(std::malloc(points.size() * sizeof(GraphPoint)));
    std::memcpy(q->points, points.data(), points.size() * sizeof(GraphPoint));
    q->count = static_cast<std::int32_t>(points.size());
    return 0;
  }
  int OnPointChanging(GraphControl* control, GraphPointChange* c) override {
    changes.push_back({c->header.code, c->index, c->value});
    return changing ? changing(control, *c) : 0;
  }
  int OnPointChanged(GraphControl*, GraphPointChange* c) override {
    changes.push_back({c->header.code, c->index, c->value});
    return 0;
  }
  void GetRange(GraphControl*, std::int32_t& lowest, std::int32_t& highest) override {
    lowest = low;
    highest = high;
  }
};

const GraphScale TEMPERATURE_SCALES[] = {{100, 10, 10, 50, 1}, {200, 10, 50, 100, 1}};

// A 200 x 200 graph in the top left corner of the screen. With the range
// 9700..9800 and the span-200 scale, value v lies on row 9850 - v.
class GraphTest : public controltest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    graph_.AddListener(&owner_);
    owner_.scales.assign(std::begin(TEMPERATURE_SCALES), std::end(TEMPERATURE_SCALES));
    // Point 0 is the lead-in; its value, above the range, must not widen it.
    owner_.points = {{10, 9900}, {60, 9750}, {100, 9780}, {140, 9760}};
  }
  void Show(int width = 200, int height = 200) {
    ASSERT_TRUE(graph_.Create(u"No data", WS_CHILD | WS_VISIBLE, 0, 0, width, height, parent_, 3001));
    UpdateWindow(parent_);
  }
  HWND Hwnd() const { return graph_.Handle(); }
  static std::uint32_t At(int x, int y) { return platform::Screen().At(x, y); }
  static std::vector<std::uint32_t> Pixels() { return platform::Screen().pixels; }

  void Down(int x, int y) { SendMessageW(Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
  void Move(int x, int y) { SendMessageW(Hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y)); }
  void Up(int x, int y) { SendMessageW(Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }

  Owner owner_;
  GraphControl graph_;
};

TEST_F(GraphTest, ChoosesTheFirstScaleThatHoldsTheDataWithTenPercentToSpare) {
  owner_.points = {{10, 9900}, {60, 9760}, {100, 9780}, {140, 9750}};
  Show();
  // Span 100 needs 110: the span-200 scale, centred on 9700..9800.
  EXPECT_EQ(graph_.Lowest(), 9650);
  EXPECT_EQ(graph_.Highest(), 9850);
  EXPECT_EQ(graph_.Scale().span, 200);
  EXPECT_EQ(owner_.labels, (std::vector<std::int32_t>{9650, 9700, 9750, 9800, 9850}));
  EXPECT_EQ(owner_.lastFrom, Hwnd());
  EXPECT_EQ(owner_.lastId, 3001u);

  for (int y : {0, 57, 199}) EXPECT_EQ(At(25, y), BLACK) << "the axis at the margin, row " << y;
  // 9700 is major: a solid line across and an 18-pixel tick.
  for (int x = 8; x < 200; ++x) ASSERT_EQ(At(x, 150), BLACK) << x;
  EXPECT_EQ(At(7, 150), WHITE);
  // 9750 is minor: a dashed grey line and a 12-pixel tick.
  int grey = 0;
  for (int x = 26; x < 120; ++x) {
    ASSERT_TRUE(At(x, 100) == GREY || At(x, 100) == WHITE) << x;
    grey += At(x, 100) == GREY;
  }
  EXPECT_GT(grey, 40);
  EXPECT_LT(grey, 94) << "dashed";
  EXPECT_EQ(At(14, 100), BLACK);
  EXPECT_EQ(At(13, 100), WHITE);
  // 9660 is neither: a 6-pixel tick only.
  EXPECT_EQ(At(20, 190), BLACK);
  EXPECT_EQ(At(19, 190), WHITE);
  EXPECT_EQ(At(100, 190), WHITE);
}

TEST_F(GraphTest, ScaleChoiceAndItsFallbacks) {
  const struct {
    const char* what;
    std::int32_t low, high;
    std::vector<std::int32_t> values;  // of points 1.., at x 60, 100, ...
    std::vector<GraphScale> scales;
    std::int32_t lowest, highest, step;
  } cases[] = {
      {"nothing fits: 5% either side, steps of 50", 9700, 9800, {9750}, {{100, 10, 10, 50, 1}}, 9695, 9805, 50},
      {"no scales at all", 9700, 9800, {}, {}, 9695, 9805, 50},
      {"a value outside the range widens it", 9700, 9800, {9900, -100}, {{300, 10, 50, 100, 1}}, 9650, 9950, 10},
      {"not centred: the bottom stays", 0, 3, {2}, {{4, 1, 0, 1, 0}}, 0, 4, 1},
      // Mended: an empty range would divide by zero; it gets one step either side.
      {"all values equal", 9750, 9750, {9750, 9750}, {}, 9700, 9800, 50},
      // Mended: scales without extent or without a step cannot be used.
      {"unusable scales are passed over", 9700, 9800, {}, {{200, 0, 0, 0, 1}, {0, 10, 0, 0, 1}}, 9695, 9805, 50},
      {"a range given upside down", 9800, 9700, {}, {{200, 10, 50, 100, 1}}, 9650, 9850, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    owner_.low = c.low;
    owner_.high = c.high;
    owner_.scales = c.scales;
    owner_.points = {{10, 1}};
    for (size_t i = 0; i < c.values.size(); ++i) owner_.points.push_back({60 + 40 * int(i), c.values[i]});
    if (!Hwnd()) Show();
    graph_.ResetData();
    UpdateWindow(Hwnd());
    EXPECT_EQ(graph_.Lowest(), c.lowest);
    EXPECT_EQ(graph_.Highest(), c.highest);
    EXPECT_EQ(graph_.Scale().step, c.step);
    EXPECT_EQ(graph_.Scale().span, c.highest - c.lowest);
  }
}

TEST_F(GraphTest, CurveSkipsPointsWithoutValueAndMarksTheSelectedPoint) {
  owner_.points = {{10, 9755}, {60, 9755}, {100, -1}, {140, 9795}};
  Show();
  // The curve joins points 1 and 3 straight across point 2: (60, 95) to (140, 55).
  EXPECT_EQ(At(100, 75), RED);
  EXPECT_EQ(At(100, 190), WHITE) << "the curve does not dive towards the point without value";
  EXPECT_EQ(At(60, 92), BLACK) << "circle marker of point 1";
  EXPECT_EQ(At(57, 92), WHITE) << "a circle, not a square";
  EXPECT_EQ(At(24, 95), WHITE) << "the curve is clipped at the axis";
  EXPECT_EQ(At(30, 95), RED) << "the lead-in point starts the curve";

  EXPECT_TRUE(graph_.SetSelection(3));
  EXPECT_EQ(At(135, 55), BLACK) << "the selected point is a square";
  EXPECT_EQ(At(145, 60), BLACK);
  EXPECT_EQ(At(146, 61), WHITE);
  EXPECT_EQ(At(138, 52), WHITE) << "filled white";

  EXPECT_FALSE(SendMessageW(Hwnd(), GCM_SETSELECTION, 4, 0)) << "the point count is out of range";
  EXPECT_EQ(graph_.Selected(), 4) << "stored all the same";
  EXPECT_EQ(At(135, 55), WHITE) << "and no point is marked";
  EXPECT_EQ(At(145, 60), WHITE);

  SendMessageW(Hwnd(), GCM_SETMARGIN, 0, 0);
  UpdateWindow(Hwnd());
  EXPECT_EQ(At(25, 30), WHITE) << "margin 0: no axis";
  EXPECT_EQ(At(199, 150), WHITE) << "no grid";
  EXPECT_EQ(At(17, 95), RED) << "the curve reaches x = 0";
}

TEST_F(GraphTest, StylusHitsAPointWithinFourPixelsEachWay) {
  Show();
  owner_.changing = [](GraphControl*, const GraphPointChange&) { return 1; };
  const struct {
    int dx, dy;
    bool hit;
  } cases[] = {{4, 0, true}, {5, 0, false}, {0, -4, true}, {0, 5, false}, {-4, 4, true}, {-5, -4, false}};
  for (const auto& c : cases) {
    owner_.changes.clear();
    Down(60 + c.dx, 100 + c.dy);  // point 1 at (60, 100)
    Up(60 + c.dx, 100 + c.dy);
    if (c.hit) {
      EXPECT_EQ(owner_.changes, (std::vector<Owner::Change>{{GN_POINTCHANGING, 1, 9750}})) << c.dx << ", " << c.dy;
    } else {
      EXPECT_TRUE(owner_.changes.empty()) << c.dx << ", " << c.dy;
    }
  }
}

TEST_F(GraphTest, DragSnapsToTheNearestGridValueAndLeavesTheScreenAsItWas) {
  Show();
  const std::vector<std::uint32_t> before = Pixels();
  Down(61, 100);
  EXPECT_EQ(GetCapture(), Hwnd());
  EXPECT_NE(At(57, 97), before[97 * 240 + 57]) << "the band's square is drawn inverted";
  Move(70, 83);  // nearer 9770 (row 80) than 9760 (row 90)
  Move(70, 85);  // halfway: the higher value
  Move(70, 86);
  Move(70, -40);  // above the top edge: the top row
  Move(70, 94);
  Up(70, 94);
  using C = Owner::Change;
  EXPECT_EQ(owner_.changes, (std::vector<C>{{GN_POINTCHANGING, 1, 9750},  // asked before the drag starts
                                            {GN_POINTCHANGING, 1, 9750},  // the tap snaps at once
                                            {GN_POINTCHANGING, 1, 9770},
                                            {GN_POINTCHANGING, 1, 9770},
                                            {GN_POINTCHANGING, 1, 9760},
                                            {GN_POINTCHANGING, 1, 9850},
                                            {GN_POINTCHANGING, 1, 9760},
                                            {GN_POINTCHANGED, 1, 9760}}));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(graph_.IsDragging());
  EXPECT_TRUE(Pixels() == before) << "the band is erased exactly; the owner redraws the new value";
}

TEST_F(GraphTest, RefusedValuesKeepThePointAndARefusedStartPreventsTheDrag) {
  Show();
  const std::vector<std::uint32_t> before = Pixels();
  owner_.changing = [](GraphControl*, const GraphPointChange& c) { return c.value > 9760 ? 1 : 0; };
  Down(140, 90);  // point 3, value 9760
  Move(140, 80);  // 9770: refused, the band stays on 9760
  EXPECT_NE(At(137, 87), before[87 * 240 + 137]) << "the square still stands on row 90";
  EXPECT_EQ(At(137, 77), before[77 * 240 + 137]);
  Up(140, 80);
  EXPECT_EQ(owner_.changes.back(), (Owner::Change{GN_POINTCHANGED, 3, 9760}));
  EXPECT_TRUE(Pixels() == before);

  owner_.changes.clear();
  owner_.changing = [](GraphControl*, const GraphPointChange&) { return 1; };
  Down(100, 70);
  EXPECT_EQ(owner_.changes.size(), 1u);
  EXPECT_EQ(GetCapture(), nullptr);
  Move(100, 40);
  Up(100, 40);
  EXPECT_EQ(owner_.changes.size(), 1u) << "no drag: nothing more is asked or told";
  EXPECT_TRUE(Pixels() == before);
}

TEST_F(GraphTest, AnOwnerRepaintingDuringADragLeavesNoTraceOfTheBand) {
  Show();
  const std::vector<std::uint32_t> before = Pixels();
  owner_.changing = [](GraphControl* control, const GraphPointChange&) {
    control->Invalidate(FALSE);
    control->Update();  // repaints at once
    return 0;
  };
  Down(100, 70);
  Move(100, 52);
  Move(100, 90);
  Up(100, 90);
  EXPECT_TRUE(Pixels() == before);
}

// Mended: the grid starts at the first multiple of step not below the
// lowest value, for negative values too.
TEST_F(GraphTest, GridStartsAtTheLowestMultipleBelowZeroToo) {
  owner_.low = -100;
  owner_.high = 100;
  owner_.scales = {{300, 50, 50, 100, 1}};
  owner_.points = {{10, 0}, {60, 0}};
  Show();
  EXPECT_EQ(graph_.Lowest(), -150);
  EXPECT_EQ(owner_.labels, (std::vector<std::int32_t>{-150, -100, -50, 0, 50, 100, 150}));
}

TEST_F(GraphTest, LosingTheCaptureDropsTheDragWithoutReportingIt) {
  Show();
  const std::vector<std::uint32_t> before = Pixels();
  Down(60, 100);
  Move(60, 70);
  SetCapture(parent_);
  EXPECT_FALSE(graph_.IsDragging());
  EXPECT_TRUE(Pixels() == before);
  Up(60, 70);
  EXPECT_NE(owner_.changes.back().code, GN_POINTCHANGED);
}

TEST_F(GraphTest, WithoutDataShowsItsTextAndAsksAgainAfterAReset) {
  owner_.points.clear();
  Show(200, 100);
  EXPECT_EQ(owner_.dataQueries, 1);
  EXPECT_TRUE(owner_.labels.empty()) << "no scale is chosen";
  int black = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (At(x, y) != BLACK) continue;
      ++black;
      EXPECT_LT(std::abs(2 * y - 100), 30) << "text on the middle line, row " << y;
      EXPECT_LT(std::abs(2 * x - 200), 120) << "centred, column " << x;
    }
  }
  EXPECT_GT(black, 20);
  UpdateWindow(Hwnd());
  EXPECT_EQ(owner_.dataQueries, 1) << "nothing to paint, nothing asked";
  owner_.points = {{10, 9750}, {60, 9750}};
  SendMessageW(Hwnd(), GCM_RESETDATA, 0, 0);
  UpdateWindow(Hwnd());
  EXPECT_EQ(owner_.dataQueries, 2);
  // Point 1 on row 50: a circle, and the segment from point 0 drawn over it to its centre.
  EXPECT_EQ(At(60, 47), BLACK);
  EXPECT_EQ(At(60, 52), WHITE) << "the circle's inside";
  EXPECT_EQ(At(57, 50), RED);
}

// Mended faults: none of these may crash, read freed memory or leak.
TEST_F(GraphTest, OwnerAnswersThatWouldBreakTheControlAreSurvived) {
  // Resetting the data while asked about the start of a drag frees the point.
  Show();
  owner_.changing = [](GraphControl* control, const GraphPointChange&) {
    control->ResetData();
    return 0;
  };
  Down(60, 100);
  EXPECT_FALSE(graph_.IsDragging());
  EXPECT_EQ(GetCapture(), nullptr);
  Up(60, 100);
  owner_.changing = nullptr;

  // An array handed over with no count is freed, and the control shows no data.
  struct Odd : Owner {
    int mode = 0;
    int GetData(GraphControl* c, GraphDataQuery* q) override {
      Owner::GetData(c, q);
      if (mode == 0) q->count = -3;
      return 0;
    }
    int GetScales(GraphControl*, GraphScaleQuery* q) override {
      q->count = 5;  // and no array
      return 0;
    }
    int GetLabel(GraphControl*, GraphLabelQuery* q) override {
      for (auto& ch : q->text) ch = u'8';  // no terminator
      return 0;
    }
  } odd;
  odd.points = owner_.points;
  graph_.RemoveListener(&owner_);
  graph_.AddListener(&odd);
  graph_.ResetData();
  UpdateWindow(Hwnd());
  EXPECT_EQ(At(100, 150), WHITE) << "no data";
  odd.mode = 1;
  graph_.ResetData();
  UpdateWindow(Hwnd());
  EXPECT_EQ(graph_.Scale().step, 50) << "the default scale";
  graph_.RemoveListener(&odd);

  // Resetting the data while asked for a label takes the points away from
  // under the paint: it ends without a curve, and the next one asks again.
  struct Resetting : Owner {
    bool reset = false;
    int GetLabel(GraphControl* c, GraphLabelQuery* q) override {
      if (!std::exchange(reset, true)) c->ResetData();
      return Owner::GetLabel(c, q);
    }
  } resetting;
  resetting.points = owner_.points;
  resetting.scales = owner_.scales;
  graph_.AddListener(&resetting);
  graph_.ResetData();
  UpdateWindow(Hwnd());
  EXPECT_EQ(resetting.dataQueries, 1);
  InvalidateRect(Hwnd(), nullptr, FALSE);
  UpdateWindow(Hwnd());
  EXPECT_EQ(resetting.dataQueries, 2);
  EXPECT_EQ(At(60, 97), BLACK) << "point 1 is back";
  graph_.RemoveListener(&resetting);
}

// Mended: with no rows every value maps to the bottom row, and that row back
// to the lowest value, instead of dividing by zero.
TEST_F(GraphTest, AGraphShrunkToNoHeightStillDrags) {
  Show();
  MoveWindow(Hwnd(), 0, 0, 200, 0, TRUE);
  Down(60, 100);  // where point 1 was painted last
  Move(60, 10);
  Up(60, 10);
  ASSERT_FALSE(owner_.changes.empty());
  EXPECT_EQ(owner_.changes.back(), (Owner::Change{GN_POINTCHANGED, 1, 9650}));
}

}  // namespace
