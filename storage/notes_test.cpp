/*
 * Tests how note texts become pages and come back. The tests cover the page count for each length,
 * the zeros after a text, and the move of a day's pages to the end on every edit. They also cover
 * removal by an empty or null text, a day whose pages are split by another day, and the order of
 * listener calls for marks and text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/test_device_root.h"
#include "storage/test_recording_listener.h"
#include "storage/user_store.h"

namespace {

// The key holds the year above bit 16, the month in the second byte and the day in the low byte.
SYSTEMTIME Day(int m, int d) { return FromDateKey(static_cast<DateKey>(2006 << 16 | m << 8 | d)); }

class NotesTest : public ::testing::Test {
 protected:
  // The day of every page, in array order.
  std::vector<int> PageDays() const {
    std::vector<int> days;
    // The low byte of a key is the day of the month.
    for (int i = 0; i < store_.NotePages.count; ++i) days.push_back(store_.NotePages.data[i].key & 0xFF);
    return days;
  }
  platform::TestDeviceRoot root_;
  UserStore store_;
};

TEST_F(NotesTest, TextsArePagedWithATerminatingZeroPage) {
  struct Case {
    size_t length;
    int pages;
  } cases[] = {{1, 1}, {33, 1}, {34, 2}, {68, 3}, {70, 3}, {127, 4}};
  for (const Case& c : cases) {
    std::u16string text;
    for (size_t i = 0; i < c.length; ++i) text += static_cast<char16_t>(u'a' + i % 26);
    // Every case rewrites the same day, so its old pages go first and count is this text's pages
    // alone.
    ASSERT_TRUE(store_.SetNoteText(text.c_str(), Day(3, 1)));
    EXPECT_EQ(store_.NotePages.count, c.pages) << c.length;
    const auto back = store_.GetNoteText(Day(3, 1));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::u16string(back.get()), text);
    // The allocation is whole pages; everything after the text is zero.
    for (size_t i = c.length; i < static_cast<size_t>(c.pages) * 34; ++i) EXPECT_EQ(back[i], 0) << c.length;
  }
  const NotePage& last = store_.NotePages.data[store_.NotePages.count - 1];
  // The 127-unit text leaves 25 units on its fourth page, which starts at 102, so unit 25 of that
  // page is its terminator.
  EXPECT_EQ(last.text[127 - 102], 0);
}

TEST_F(NotesTest, EveryEditMovesTheDaysPagesToTheEnd) {
  const std::u16string long40(40, u'x');
  ASSERT_TRUE(store_.SetNoteText(long40.c_str(), Day(3, 3)));
  ASSERT_TRUE(store_.SetNoteText(u"one", Day(3, 1)));
  // Day 3's two pages for 40 units are removed and one page is appended after day 1's.
  ASSERT_TRUE(store_.SetNoteText(u"three", Day(3, 3)));
  EXPECT_EQ(PageDays(), (std::vector<int>{1, 3}));
  store_.NotePages.modified = 0;
  // The flag is cleared first to show that rewriting an unchanged text still marks the array.
  ASSERT_TRUE(store_.SetNoteText(u"one", Day(3, 1)));  // the same text still moves it
  EXPECT_EQ(PageDays(), (std::vector<int>{3, 1}));
  EXPECT_EQ(store_.NotePages.modified, 1);
  EXPECT_EQ(store_.GetNoteText(Day(3, 2)), nullptr);
}

TEST_F(NotesTest, EmptyTextRemovesTheNoteOrChangesNothing) {
  ASSERT_TRUE(store_.SetNoteText(u"", Day(3, 1)));
  // With no note for the day, both an empty and a null text leave the array untouched and
  // unmarked.
  ASSERT_TRUE(store_.SetNoteText(nullptr, Day(3, 1)));
  EXPECT_EQ(store_.NotePages.count, 0);
  EXPECT_EQ(store_.NotePages.modified, 0);
  const std::u16string text(50, u'y');
  ASSERT_TRUE(store_.SetNoteText(text.c_str(), Day(3, 1)));
  ASSERT_TRUE(store_.SetNoteText(u"z", Day(3, 2)));
  // Set by hand to show that a removal clears it.
  store_.PredictionValid = 1;
  ASSERT_TRUE(store_.SetNoteText(nullptr, Day(3, 1)));
  EXPECT_EQ(PageDays(), (std::vector<int>{2}));
  EXPECT_EQ(store_.PredictionValid, 0);
}

// Pages 0 and 2 carry day 1 and page 1 carries day 2.
TEST_F(NotesTest, PagesOfADayThatAreNotTogetherStopAtTheFirstGap) {
  // Only a hand-made file can hold this; it must not be read past the run.
  NotePage p{ToDateKey(Day(3, 1)), {u'a'}}, q{ToDateKey(Day(3, 2)), {u'b'}};
  store_.NotePages.SetAt(0, p);
  store_.NotePages.SetAt(1, q);
  store_.NotePages.SetAt(2, p);
  const auto text = store_.GetNoteText(Day(3, 1));
  // RunLength from index 0 stops at the day-2 page, so only the first page is read.
  EXPECT_EQ(std::u16string(text.get()), u"a");
  ASSERT_TRUE(store_.SetNoteText(nullptr, Day(3, 1)));
  // Removal takes only the first run, so the stray day-1 page after day 2 remains.
  EXPECT_EQ(PageDays(), (std::vector<int>{2, 1}));
}

TEST_F(NotesTest, MarksAndTextFollowTheChangeProtocol) {
  std::vector<std::string> log;
  storetest::RecordingListener l(&log, "l");
  store_.AddListener(&l);
  // The value 3 read back below is CRAMPS together with PMS.
  ASSERT_TRUE(store_.SetNoteMarks(NOTE_CRAMPS | NOTE_PMS, Day(3, 4)));  // not CurrentDay
  EXPECT_EQ(store_.GetNoteMarks(Day(3, 4)), 3u);
  EXPECT_EQ(store_.GetNoteMarks(), 0u);
  ASSERT_TRUE(store_.SetNoteText(u"hi", Day(3, 4)));
  l.refuse = true;
  // A refused change logs only its Changing call, and the stored text stays "hi".
  EXPECT_FALSE(store_.SetNoteText(u"bye", Day(3, 4)));
  EXPECT_FALSE(store_.SetNoteMarks(0, Day(3, 4)));
  EXPECT_EQ(std::u16string(store_.GetNoteText(Day(3, 4)).get()), u"hi");
  l.refuse = false;
  ASSERT_TRUE(store_.SetNoteMarks(0, Day(3, 4)));
  // Clearing the marks empties NotesTable, even though the day still has a text in NotePages.
  EXPECT_EQ(store_.NotesTable.count, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"l: NoteMarksChanging 0>3", "l: NoteMarksChanged 3",
                                          "l: NoteTextChanging (null)>hi", "l: NoteTextChanged hi",
                                          "l: NoteTextChanging hi>bye", "l: NoteMarksChanging 3>0",
                                          "l: NoteMarksChanging 3>0", "l: NoteMarksChanged 0"}));
}

}  // namespace
