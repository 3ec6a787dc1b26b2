/*
 * Tests TextBuffer as its callers see it. Overflowing appends end in full stops that later appends
 * leave alone, and tiny capacities never put a stop before the buffer's start. CopyTo cuts into a
 * short destination without writing past size. AppendResource formats a table text or names an id
 * the table lacks.
 */
#include "resources/strings/text_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "resources/strings/string_table.h"

namespace {

std::u16string Text(const TextBuffer& b) { return b.Text(); }

TEST(TextBufferTest, OverflowEndsInFullStopsAndStaysThere) {
  TextBuffer b(10);
  EXPECT_TRUE(b.IsEmpty());
  b.Append(u"abcdefgh");
  EXPECT_EQ(Text(b), u"abcdefgh");
  b.Append(u"xyz");
  // Capacity 10 with 8 units used leaves room for 1, so "x" lands at index 8. Since 8 + 3 ≥ 10,
  // units 6 to 8 become full stops.
  EXPECT_EQ(Text(b), u"abcdef...");
  // With room 0 nothing is copied, but 9 + 4 ≥ 10 marks units 6 to 8 again, so the text stays as
  // it was.
  b.Append(u"more");
  EXPECT_EQ(Text(b), u"abcdef...");

  TextBuffer exact(10);
  exact.Append(u"abcd");
  exact.Append(u"efghi");  // nine units and the terminator: fits
  EXPECT_EQ(Text(exact), u"abcdefghi");
}

TEST(TextBufferTest, SmallCapacitiesKeepTheirFullStopsInside) {
  // Capacity 0 has no buffer. Capacity 1 marks from max(0 − 3, 0) up to 0, which is none. Capacity
  // 5 marks units 1 to 3 and keeps "a".
  const std::u16string expected[] = {u"", u"", u".", u"..", u"...", u"a..."};
  for (std::int32_t capacity = 0; capacity <= 5; ++capacity) {
    TextBuffer b(capacity);
    b.Append(u"abcdefgh");
    EXPECT_EQ(Text(b), expected[capacity]) << "capacity " << capacity;
  }
}

TEST(TextBufferTest, CopyToCutsWithFullStops) {
  TextBuffer b(16);
  b.Append(u"abcdefgh");
  const struct {
    std::int32_t size;
    std::u16string expected;
  } cases[] = {{1, u""}, {2, u"."}, {3, u".."}, {5, u"a..."}, {8, u"abcd..."}, {9, u"abcdefgh"}, {16, u"abcdefgh"}};
  for (const auto& c : cases) {
    WCHAR dest[17];
    std::fill(std::begin(dest), std::end(dest), u'#');
    b.CopyTo(dest, c.size);
    EXPECT_EQ(std::u16string(dest), c.expected) << "size " << c.size;
    // The unit at dest[size] must still hold '#', which proves CopyTo stayed inside size units.
    EXPECT_EQ(dest[c.size], u'#') << "written past size " << c.size;
  }
  WCHAR untouched[2] = {u'#', 0};
  b.CopyTo(untouched, 0);
  EXPECT_EQ(untouched[0], u'#');

  TextBuffer none(0);
  WCHAR dest[4] = u"abc";
  none.CopyTo(dest, 4);
  EXPECT_EQ(dest[0], 0);
}

TEST(TextBufferTest, AppendResourceFormatsOrNamesTheMissingId) {
  TextBuffer b(128);
  b.AppendResource(IDS_DISCARDED_AND_INVALID, 2, 1);
  EXPECT_EQ(Text(b), u"2 discarded period(s). 1 invalid cycle(s). ");
  TextBuffer missing(128);
  missing.AppendResource(2);
  EXPECT_EQ(Text(missing), u"Resource message 0x00000002\n");
}

}  // namespace
