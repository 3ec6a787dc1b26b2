/*
 * Checks the kept copy against real saves in both key formats. The first test saves a diary,
 * changes bleeding and a note in a session, keeps the session's changes, and lets another store
 * write a temperature. It then checks that bringing the copy back replaces only the changed
 * tables. The second test covers a second keep replacing the first, a wrong key, and a folder
 * whose list was removed.
 */
#include "storage/unsaved_session.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/test_device_root.h"
#include "foundation/date.h"
#include "storage/test_kdf_limits.h"
#include "storage/user_store.h"

namespace {

using platform::TestDeviceRoot;

// Packs year 2006, month 3 and day d as year << 16 | month << 8 | day; Day(9) is March 9 2006, one
// day before the test root's date.
SYSTEMTIME Day(int d) { return FromDateKey(static_cast<DateKey>(2006 << 16 | 3 << 8 | d)); }

// The same key again for each call, in either format.
class Keys {
 public:
  explicit Keys(bool modern) : modern_(modern) {}
  // Builds a new key on each call; the modern key comes from fixed bytes and salt, so every call
  // gives the same key.
  DiaryKey Get() const {
    if (!modern_) return DiaryKey::Handheld(u"pw");
    BYTE key[MODERN_KEY_SIZE], salt[MODERN_SALT_SIZE];
    for (BYTE& b : key) b = 7;
    for (BYTE& b : salt) b = 9;
    return DiaryKey::ModernFromBytes(key, salt, TEST_KDF_LIMITS);
  }

 private:
  bool modern_;
};

TEST(UnsavedSessionTest, OnlyTheChangedTablesComeBackOverWhatAnotherWriterSavedMeanwhile) {
  // Each format runs in its own fresh root, and SCOPED_TRACE names the format in any failure.
  for (const bool modern : {false, true}) {
    SCOPED_TRACE(modern ? "modern" : "handheld");
    TestDeviceRoot root{"2006-03-10T12:00"};
    const Keys keys(modern);
    {
      UserStore first;
      first.CurrentDay = Day(9);
      ASSERT_TRUE(first.SetBleeding(2) && first.SetTemperature(9800));
      ASSERT_TRUE(first.Save(u"Ann", keys.Get()));
    }
    UserStore session;
    ASSERT_TRUE(session.Open(u"Ann", keys.Get()));
    session.CurrentDay = Day(9);
    ASSERT_TRUE(session.SetBleeding(0));  // the table emptied: no file at all in the handheld format
    session.CurrentDay = Day(10);
    ASSERT_TRUE(session.SetNoteText(u"cramps at night"));
    ASSERT_TRUE(KeepUnsavedSession(session, u"Ann", keys.Get()));
    // KeepUnsavedSession put the flags back, so the session still shows its bleeding change and an
    // unchanged temperature.
    EXPECT_EQ(session.BleedingTable.modified, 1) << "the session is left as it was";
    EXPECT_EQ(session.TemperatureTable.modified, 0);
    {
      UserStore other;  // a tool wrote a temperature after the session ended
      ASSERT_TRUE(other.Open(u"Ann", keys.Get()));
      other.CurrentDay = Day(10);
      ASSERT_TRUE(other.SetTemperature(9810));
      ASSERT_TRUE(other.Save(u"Ann", keys.Get()));
    }
    EXPECT_TRUE(HasUnsavedSession(u"ANN")) << "found without regard to case";
    UserStore next;
    ASSERT_TRUE(next.Open(u"Ann", keys.Get()));
    ASSERT_TRUE(BringBackUnsavedSession(next, u"Ann", keys.Get()));
    EXPECT_EQ(next.GetBleeding(Day(9)), 0);
    // The copy did not list the temperature table, so the other writer's 9810 stays.
    EXPECT_EQ(next.GetTemperature(Day(10)), 9810) << "a table the session had not changed is not replaced";
    EXPECT_NE(next.GetNoteText(Day(10)), nullptr);
    EXPECT_EQ(next.BleedingTable.modified, 1);
    EXPECT_EQ(next.TemperatureTable.modified, 0);
    ASSERT_TRUE(next.Save(u"Ann", keys.Get()));
    EXPECT_TRUE(DiscardUnsavedSession(u"Ann"));
    EXPECT_FALSE(HasUnsavedSession(u"Ann"));
    UserStore reader;
    ASSERT_TRUE(reader.Open(u"Ann", keys.Get()));
    // The emptied bleeding table came back, and the save wrote it as empty.
    EXPECT_EQ(reader.BleedingTable.count, 0);
    EXPECT_EQ(reader.GetTemperature(Day(10)), 9810);
    EXPECT_NE(reader.GetNoteText(Day(10)), nullptr);
  }
}

TEST(UnsavedSessionTest, ACopyCutShortOrUnderAnotherKeyBringsNothingBack) {
  TestDeviceRoot root{"2006-03-10T12:00"};
  const auto keep = [](std::int32_t bleeding) {
    UserStore session;
    session.CurrentDay = Day(8);
    EXPECT_TRUE(session.SetBleeding(bleeding));
    EXPECT_TRUE(KeepUnsavedSession(session, u"Ann", DiaryKey::Handheld(u"pw")));
  };
  keep(1);
  keep(3);  // replaces the first copy whole
  UserStore store;
  // With the wrong key the load fails, and the store's bleeding table stays empty.
  EXPECT_FALSE(BringBackUnsavedSession(store, u"Ann", DiaryKey::Handheld(u"other")));
  EXPECT_EQ(store.BleedingTable.count, 0);
  ASSERT_TRUE(BringBackUnsavedSession(store, u"Ann", DiaryKey::Handheld(u"pw")));
  EXPECT_EQ(store.GetBleeding(Day(8)), 3);

  const std::filesystem::path folder = TestDeviceRoot::Host(u"\\Program Files\\Lunetta") + "/.unsaved-ANN";
  ASSERT_TRUE(std::filesystem::exists(folder / "Tables")) << "named without regard to case";
  std::filesystem::remove(folder / "Tables");  // as a kill before the list was written leaves it
  EXPECT_FALSE(HasUnsavedSession(u"Ann"));
  UserStore untouched;
  // Without the list the copy is ignored, even though its table files are still there.
  EXPECT_FALSE(BringBackUnsavedSession(untouched, u"Ann", DiaryKey::Handheld(u"pw")));
  EXPECT_TRUE(DiscardUnsavedSession(u"Ann"));
  // Discarding removes the whole folder, not only the files in it.
  EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
