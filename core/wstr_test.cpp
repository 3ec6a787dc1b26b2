/*
 * Tests the wide-string helpers: WcsFormat's printf-style conversions, its return of the full
 * formatted length even when the buffer cuts the text, its limits on huge widths and precisions,
 * and the counted copy, length, compare and copy functions.
 */
#include "core/wstr.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(WstrTest, FormatterConversions) {
  WCHAR buf[64];
  // The return is the whole length: "2 discarded, -1 invalid" is 23 characters.
  EXPECT_EQ(WcsFormat(buf, 64, u"%d discarded, %d invalid", 2, -1), 23);
  EXPECT_EQ(std::u16string(buf), u"2 discarded, -1 invalid");
  WcsFormat(buf, 64, u"%02d-%s-%02d", 5, u"Jan", 2007);
  EXPECT_EQ(std::u16string(buf), u"05-Jan-2007");
  // %.1f rounds the stored double, which lies just under 36.65, to 36.6; %08X zero-pads to eight
  // upper-case digits, %5s pads on the left and %-3s on the right.
  WcsFormat(buf, 64, u"%.1f %08X %% %5s|%-3s|", 36.65, 2u, u"ab", u"c");
  EXPECT_EQ(std::u16string(buf), u"36.6 00000002 %    ab|c  |");
  // %lu takes a value past any int; a null %s prints "(null)".
  WcsFormat(buf, 64, u"%c%lu %zu %s", u'\u00e9', 4000000000UL, size_t{7}, static_cast<LPCWSTR>(nullptr));
  EXPECT_EQ(std::u16string(buf), u"\u00e94000000000 7 (null)");
}

TEST(WstrTest, FormatterCutsAndTerminates) {
  WCHAR buf[8];
  // "Resource 12345" needs 14, but eight units hold only seven characters and the terminator.
  EXPECT_EQ(WcsFormat(buf, 8, u"Resource %d", 12345), 14);
  EXPECT_EQ(std::u16string(buf), u"Resourc");
  // A null buffer of size 0 only measures.
  EXPECT_EQ(WcsFormat(nullptr, 0, u"%s", u"abc"), 3);
}

// Found by fuzzing: widths and precisions past any int overflowed the count,
// and huge ones kept the C library padding for seconds. They count as the
// most a directive keeps.
TEST(WstrTest, FormatterBoundsHugeWidthsAndPrecisions) {
  WCHAR buf[8];
  // Each directive keeps at most 511 characters and the two bars add 2, so the first seven units
  // are padding spaces.
  EXPECT_EQ(WcsFormat(buf, 8, u"%99999999999d|%*d|%.*f", 5, INT_MIN, 7, INT_MAX, 0.5), 511 * 3 + 2);
  EXPECT_EQ(std::u16string(buf), std::u16string(7, u' '));
  // The precision never exceeds the string, so "abc" gives 3.
  EXPECT_EQ(WcsFormat(buf, 8, u"%.99999999999s", u"abc"), 3);
}

TEST(WstrTest, CountedCopyPadsAndMayNotTerminate) {
  WCHAR buf[6] = {u'x', u'x', u'x', u'x', u'x', u'x'};
  WcsNCopy(buf, u"ab", 5);
  // A short source is padded with zeros up to the count; the unit past it is kept.
  EXPECT_EQ(std::u16string(buf, 6), std::u16string(u"ab\0\0\0x", 6));
  WcsNCopy(buf, u"abcdefgh", 5);
  // A source as long as the count or longer is cut with no terminator.
  EXPECT_EQ(std::u16string(buf, 6), u"abcdex");
  EXPECT_EQ(WcsLen(u"abc"), 3u);
  EXPECT_EQ(WcsLen(nullptr), 0u);
  EXPECT_LT(WcsCmp(u"ab", u"abc"), 0);
  // Compares by code unit, so é (0xE9) sorts after z (0x7A).
  EXPECT_GT(WcsCmp(u"\u00e9", u"z"), 0);
  // WcsCopy returns its destination, so its result feeds WcsCmp directly.
  EXPECT_EQ(WcsCmp(WcsCopy(buf, u"hi"), u"hi"), 0);
}

}  // namespace
