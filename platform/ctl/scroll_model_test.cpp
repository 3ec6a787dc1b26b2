/*
 * Checks the model's limits and stepping, and the geometry built on it, using small bars whose
 * pixels are worked out by hand. It also covers INT_MIN..INT_MAX ranges, which need 64-bit
 * arithmetic.
 */
#include "platform/ctl/scroll_model.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/ctl/scroll_geometry.h"

namespace platform::ctl {
namespace {

// Applied in the order range, page, position, so the position is clamped last.
ScrollModel Model(int min, int max, int page, int pos) {
  ScrollModel m;
  m.SetRange(min, max);
  m.SetPage(page);
  m.SetPos(pos);
  return m;
}

TEST(ScrollModel, PositionStaysWhereTheLastPageStillFits) {
  // Each row gives a range, page and requested position, followed by the position, MaxPos and
  // scrollability that must follow.
  struct Case {
    int min, max, page, pos;
    int wantPos, wantMaxPos;
    bool scrollable;
  } cases[] = {
      {0, 100, 0, 50, 50, 100, true},
      {0, 100, 0, 150, 100, 100, true},
      {0, 100, 0, -5, 0, 100, true},
      {0, 99, 10, 95, 90, 90, true},   // ten lines of a hundred visible: the last page starts at 90
      {0, 99, 1, 99, 99, 99, true},    // a page of one line costs nothing
      {0, 9, 50, 5, 0, 0, false},      // the page is cut to the range and nothing scrolls
      {5, 5, 0, 7, 5, 5, false},
      {0, 365, 0, 400, 365, 365, true},
      {INT_MIN, INT_MAX, 0, 3, 3, INT_MAX, true},
      {INT_MIN, INT_MAX, 10, INT_MAX, INT_MAX - 9, INT_MAX - 9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " page " << c.page << " pos " << c.pos);
    ScrollModel m = Model(c.min, c.max, c.page, c.pos);
    EXPECT_EQ(m.Pos(), c.wantPos);
    EXPECT_EQ(m.MaxPos(), c.wantMaxPos);
    EXPECT_EQ(m.IsScrollable(), c.scrollable);
  }
}

TEST(ScrollModel, NarrowingTheRangeOrWideningThePagePullsThePositionIn) {
  ScrollModel m = Model(0, 100, 0, 80);
  m.SetRange(0, 50);
  EXPECT_EQ(m.Pos(), 50);
  // The page of 20 lowers MaxPos to 50 - 19 = 31.
  m.SetPage(20);
  EXPECT_EQ(m.Pos(), 31);
}

TEST(ScrollModel, StepsGoTowardTheUpperBoundEvenWhenItIsTheSmallerOne) {
  ScrollModel up = Model(2, 7, 0, 6);
  EXPECT_EQ(up.Stepped(1), 7);
  EXPECT_EQ(up.Stepped(5), 7);
  EXPECT_EQ(up.Stepped(-10), 2);
  // 6 + 1 lies inside the range, so wrapping changes nothing.
  EXPECT_EQ(up.Stepped(1, true), 7);

  ScrollModel reversed;
  reversed.SetRange(10, 0);  // lower bound 10, upper 0: "up" counts down
  reversed.SetPos(4);
  EXPECT_EQ(reversed.Pos(), 4);
  EXPECT_EQ(reversed.Stepped(1), 3);
  EXPECT_EQ(reversed.Stepped(-1), 5);
  // 4 + 20 = 24 clamps to the lower bound 10.
  EXPECT_EQ(reversed.Stepped(-20), 10);

  ScrollModel wrap = Model(0, 3, 0, 3);
  // 3 + 1 wraps to 0, and 3 - 4 = -1 wraps to 3.
  EXPECT_EQ(wrap.Stepped(1, true), 0);
  EXPECT_EQ(wrap.Stepped(-4, true), 3);
}

TEST(ScrollModel, TrackPositionIsThePositionUntilADragBegins) {
  ScrollModel m = Model(0, 100, 0, 40);
  EXPECT_EQ(m.TrackPos(), 40);
  m.BeginTrack();
  m.Track(70);
  EXPECT_EQ(m.TrackPos(), 70);
  EXPECT_EQ(m.Pos(), 40);
  m.Track(500);
  // Clamped to MaxPos 100.
  EXPECT_EQ(m.TrackPos(), 100);
  m.EndTrack();
  // Once the drag ends, the track position reads the unchanged position again.
  EXPECT_EQ(m.TrackPos(), 40);
}

// A vertical bar 13 wide and 100 long: arrows 0..13 and 87..100, track 13..87.
TEST(ScrollGeometry, ZonesOfAVerticalBar) {
  RECT bar{0, 0, 13, 100};
  ScrollModel m = Model(0, 74 - 13, 0, 0);  // one position per pixel of travel
  ScrollGeometry top(bar, true, m);
  EXPECT_EQ(top.ZoneRect(ScrollZone::LineBack).bottom, 13);
  EXPECT_EQ(top.ZoneRect(ScrollZone::LineForward).top, 87);
  RECT thumb = top.ZoneRect(ScrollZone::Thumb);
  EXPECT_EQ(thumb.top, 13);
  EXPECT_EQ(thumb.bottom, 26);  // square without a page
  // At position 0 the page area above the thumb is empty.
  EXPECT_TRUE(top.ZoneRect(ScrollZone::PageBack).bottom <= top.ZoneRect(ScrollZone::PageBack).top);

  struct Hit {
    POINT p;
    ScrollZone zone;
  } hits[] = {{{6, 5}, ScrollZone::LineBack}, {{6, 20}, ScrollZone::Thumb}, {{6, 50}, ScrollZone::PageForward},
              {{6, 95}, ScrollZone::LineForward}, {{20, 50}, ScrollZone::None}};
  // x 20 lies to the right of the 13-wide bar.
  for (const Hit& h : hits) EXPECT_EQ(top.HitTest(h.p), h.zone) << h.p.x << "," << h.p.y;

  m.SetPos(61);
  ScrollGeometry bottom(bar, true, m);
  EXPECT_EQ(bottom.ZoneRect(ScrollZone::Thumb).bottom, 87);
  EXPECT_EQ(bottom.HitTest({6, 50}), ScrollZone::PageBack);
  // With the travel equal to the range, the rounding maps each start back to its own position.
  for (int pos : {0, 1, 30, 60, 61}) EXPECT_EQ(bottom.PosAtThumbStart(13 + pos), pos);
  // Starts outside the track clamp to its ends.
  EXPECT_EQ(bottom.PosAtThumbStart(-40), 0);
  EXPECT_EQ(bottom.PosAtThumbStart(400), 61);
}

TEST(ScrollGeometry, ThumbFollowsTheTrackPositionAndItsPage) {
  RECT bar{10, 0, 110, 13};  // horizontal, track 23..97 (74 pixels)
  ScrollModel m = Model(0, 99, 50, 0);
  ScrollGeometry half(bar, false, m);
  RECT thumb = half.ZoneRect(ScrollZone::Thumb);
  EXPECT_EQ(thumb.left, 23);
  EXPECT_EQ(thumb.right - thumb.left, 37);  // half the track for half the range
  m.BeginTrack();
  m.Track(50);
  // Track(50) is MaxPos for a page of 50 (99 - 49), so the thumb ends at the track's end: 23 + 37
  // + 37 = 97.
  EXPECT_EQ(ScrollGeometry(bar, false, m).ZoneRect(ScrollZone::Thumb).right, 97);
}

TEST(ScrollGeometry, ShortBarsSqueezeTheirArrowsAndDropTheThumb) {
  ScrollModel m = Model(0, 10, 0, 0);
  ScrollGeometry tiny({0, 0, 13, 20}, true, m);
  // A bar 20 long and 13 thick squeezes its arrows to 10 each and has no track.
  EXPECT_EQ(tiny.ZoneRect(ScrollZone::LineBack).bottom, 10);
  EXPECT_EQ(tiny.ZoneRect(ScrollZone::LineForward).top, 10);
  EXPECT_EQ(tiny.HitTest({6, 15}), ScrollZone::LineForward);
  RECT thumb = tiny.ZoneRect(ScrollZone::Thumb);
  // A square thumb of 13 does not fit a track of 0.
  EXPECT_TRUE(thumb.right <= thumb.left);

  ScrollModel stuck = Model(0, 0, 0, 0);
  RECT none = ScrollGeometry({0, 0, 13, 100}, true, stuck).ZoneRect(ScrollZone::Thumb);
  // Range 0..0 is not scrollable, so no thumb is laid out.
  EXPECT_TRUE(none.right <= none.left);
}

}  // namespace
}  // namespace platform::ctl
