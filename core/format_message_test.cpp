/*
 * Tests the string form of FormatMessageW with table-driven cases for inserts and escapes. It also
 * covers failures, which must empty the buffer and set ERROR_INVALID_PARAMETER, and cuts, which
 * must stop exactly at the buffer's size without splitting a surrogate pair. The last test checks
 * the system form: an allocated copy that LocalFree gives back, a cut into a caller's buffer, and
 * failures that leave the pointer null.
 */
#include "core/format_message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/last_error.h"

namespace {

// The string form never reads ARGUMENT_ARRAY; FROM_STRING alone is what lets these calls succeed.
constexpr DWORD FLAGS = FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY;

// Stores a signed value as its 32-bit pattern, zero-extended to pointer width, because the
// formatter reads only the low 32 bits. Int(-3) becomes 4294967293, which %d turns back into -3.
DWORD_PTR Int(std::int32_t v) { return static_cast<DWORD_PTR>(static_cast<std::uint32_t>(v)); }

struct FormatCase {
  const char* what;
  std::u16string source;
  std::vector<DWORD_PTR> args;
  std::u16string expected;
};

TEST(FormatMessageTest, FillsInsertsAndEscapes) {
  static const WCHAR kName[] = u"Ann";
  // In "%1!05.3d!" the precision makes printf ignore the 0 flag, hence blanks before "042". The
  // two-digit case passes ten arguments so that insert 10 exists; the zeros between are never
  // read.
  const FormatCase cases[] = {
      {"day text inserts", u"Period len %1!d!. Cycle len %2!d!. ", {Int(5), Int(28)}, u"Period len 5. Cycle len 28. "},
      {"inserts in any order, reused", u"%2!d!-%1!d!-%2!d!", {Int(1), Int(2)}, u"2-1-2"},
      {"flags, width, precision", u"[%1!5d!][%1!-4d!][%1!05.3d!][%2!#x!][%2!X!][%2!o!]", {Int(42), Int(255)},
       u"[   42][42  ][  042][0xff][FF][377]"},
      {"32-bit values: signed and unsigned", u"%1!d! %1!u! %2!c!", {Int(-3), Int(u'Z')}, u"-3 4294967293 Z"},
      {"size prefixes change nothing", u"%1!ld! %1!hd! %1!lu!", {Int(7)}, u"7 7 7"},
      {"text inserts, with and without a conversion", u"%1 and %1!5s!|%1!-5s!|", {reinterpret_cast<DWORD_PTR>(kName)},
       u"Ann and   Ann|Ann  |"},
      {"two-digit insert numbers", u"%10!d!%1!d!0", {Int(1), 0, 0, 0, 0, 0, 0, 0, 0, Int(9)}, u"910"},
      {"percent, full stop, exclamation mark, blank", u"100%% %. %! % x", {}, u"100% . !  x"},
      {"line breaks and tab", u"a%nb%rc%td", {}, u"a\r\nb\rc\td"},
      {"%0 ends the output", u"kept%0 dropped", {}, u"kept"},
      {"a lone percent sign at the end shows nothing", u"50%", {}, u"50"},
  };
  // 64 units hold every expected result, so each case must succeed and return its full length.
  for (const FormatCase& c : cases) {
    WCHAR buf[64];
    const DWORD n =
        FormatMessageW(FLAGS, c.source.c_str(), buf, 64, c.args.data(), static_cast<DWORD>(c.args.size()));
    EXPECT_EQ(std::u16string(buf), c.expected) << c.what;
    EXPECT_EQ(n, c.expected.size()) << c.what;
  }
}

TEST(FormatMessageTest, IgnoredInsertsStayAsWritten) {
  WCHAR buf[32];
  // 19 counts the result after "%%" became one percent sign, with the inserts copied unchanged
  // although no arguments are given.
  EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_IGNORE_INSERTS, u"%1!d! of %2 in 100%%", buf,
                           32, nullptr, 0),
            19u);
  EXPECT_EQ(std::u16string(buf), u"%1!d! of %2 in 100%");
}

TEST(FormatMessageTest, RefusesWhatItCannotFormat) {
  const DWORD_PTR one[] = {Int(1)};
  const struct {
    const char* what;
    DWORD flags;
    LPCWSTR source;
  } cases[] = {
      {"insert past the arguments", FLAGS, u"%1!d! %2!d!"},
      {"insert without a closing mark", FLAGS, u"%1!d"},
      {"floating point conversion", FLAGS, u"%1!5.2f!"},
      {"width taken from an argument", FLAGS, u"%1!*d!"},
      {"narrow text", FLAGS, u"%1!hs!"},
      {"source other than a string", FORMAT_MESSAGE_ARGUMENT_ARRAY, u"%1!d!"},
  };
  for (const auto& c : cases) {
    // The buffer starts out filled, so the check below proves that the failure cleared its first
    // unit.
    WCHAR buf[16] = u"untouched";
    SetLastError(0);
    EXPECT_EQ(FormatMessageW(c.flags, c.source, buf, 16, one, 1), 0u) << c.what;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << c.what;
    EXPECT_EQ(buf[0], 0) << c.what;
  }
  WCHAR buf[16];
  // Inserts with no arguments at all fail as well.
  EXPECT_EQ(FormatMessageW(FLAGS, u"%1!d!", buf, 16, nullptr, 0), 0u);  // inserts but no arguments
}

TEST(FormatMessageTest, CutsCleanlyWhenTheResultDoesNotFit) {
  const DWORD_PTR args[] = {Int(5), Int(28)};
  WCHAR buf[12];
  // Sizes 1, 2, 8 and 10 cut at several points inside the first 13 characters, including size 1,
  // which holds only the terminator. The unit at buf[size] must keep its fill.
  for (DWORD size : {1u, 2u, 8u, 10u}) {
    std::fill(std::begin(buf), std::end(buf), u'#');
    SetLastError(0);
    EXPECT_EQ(FormatMessageW(FLAGS, u"Period len %1!d!. Cycle len %2!d!. ", buf, size, args, 2), 0u) << size;
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER) << size;
    EXPECT_EQ(std::u16string(buf), std::u16string(u"Period len 5.").substr(0, size - 1)) << size;
    EXPECT_EQ(buf[size], u'#') << "written past the buffer, size " << size;
  }
  // The terminator's unit is needed too: exactly size units of text do not fit.
  EXPECT_EQ(FormatMessageW(FLAGS, u"abc", buf, 3, nullptr, 0), 0u);
  EXPECT_EQ(std::u16string(buf), u"ab");
  EXPECT_EQ(FormatMessageW(FLAGS, u"abc", buf, 4, nullptr, 0), 3u);
  // A wide insert is cut inside it.
  EXPECT_EQ(FormatMessageW(FLAGS, u"<%1!20d!>", buf, 6, args, 2), 0u);
  EXPECT_EQ(std::u16string(buf), u"<    ");
  // No room at all: nothing is written.
  buf[0] = u'#';
  EXPECT_EQ(FormatMessageW(FLAGS, u"abc", buf, 0, nullptr, 0), 0u);
  EXPECT_EQ(buf[0], u'#');
}

TEST(FormatMessageTest, CutNeverSplitsASurrogatePair) {
  WCHAR buf[4];
  // "a" then U+1F600 as a pair: with room for 2 units the pair's first half
  // would be last, so only "a" is kept.
  EXPECT_EQ(FormatMessageW(FLAGS, u"a\U0001F600b", buf, 3, nullptr, 0), 0u);
  EXPECT_EQ(std::u16string(buf), u"a");
  // With 4 units the whole pair fits before the terminator, so both halves are kept while "b" is
  // cut.
  EXPECT_EQ(FormatMessageW(FLAGS, u"a\U0001F600b", buf, 4, nullptr, 0), 0u);
  EXPECT_EQ(std::u16string(buf), u"a\U0001F600");
}

}  // namespace

TEST(FormatMessageTest, SystemTableGivesWordsForLastErrorCodes) {
  constexpr DWORD SYSTEM = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM;
  LPWSTR text = nullptr;
  // With ALLOCATE_BUFFER, the pointer's address is passed in place of the buffer, and size 0 asks
  // for no minimum.
  const DWORD n = FormatMessageW(SYSTEM, nullptr, ERROR_DISK_FULL, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text), std::u16string(platform::SystemErrorText(ERROR_DISK_FULL)));
  EXPECT_EQ(n, std::u16string(text).size());
  EXPECT_EQ(LocalFree(text), nullptr);

  // Into the caller's buffer, cut as the string form cuts.
  WCHAR small[5];
  // Size 5 keeps the text's first four units and fails with ERROR_INSUFFICIENT_BUFFER, as the
  // string form does.
  EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_DISK_FULL, 0, small, 5, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(small), std::u16string(platform::SystemErrorText(ERROR_DISK_FULL)).substr(0, 4));

  struct {
    DWORD flags;
    DWORD code;
    DWORD error;
  } failures[] = {
      {SYSTEM, 57354, ERROR_MR_MID_NOT_FOUND},  // the program's own codes are string-table texts
      {SYSTEM, 99999, ERROR_MR_MID_NOT_FOUND},
      {FORMAT_MESSAGE_ALLOCATE_BUFFER, ERROR_DISK_FULL, ERROR_INVALID_PARAMETER},
  };
  for (const auto& f : failures) {
    // The pointer is set to a non-null value first, so the check below proves that each failure
    // clears it.
    text = reinterpret_cast<LPWSTR>(&text);  // anything but null
    EXPECT_EQ(FormatMessageW(f.flags, nullptr, f.code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), f.error) << f.code;
    EXPECT_EQ(text, nullptr) << "nothing to free";
  }
}
