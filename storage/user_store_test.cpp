/*
 * Tests the store's setter protocol and its file handling. Each UserDataTest fixes the clock
 * through TestDeviceRoot, puts CurrentDay on that clock's today at noon, and then registers
 * listeners a and b in that order, so every log shows a's entry before b's. File tests write and
 * read bytes under the test device root through UserFile, then open a fresh UserStore to check
 * what a later session would find. FixtureTest runs once per stored form and compares Open and
 * Save with prepared files byte for byte.
 */
#include "storage/user_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/last_error.h"
#include "core/unicode.h"
#include "core/test_device_root.h"
#include "core/test_file_size_limit.h"
#include "resources/strings/string_table.h"
#include "storage/test_recording_listener.h"

namespace {

using platform::TestDeviceRoot;

// Packs the date as year above bit 16, month in bits 8 to 15 and day in the low byte (month 3, day
// 10 gives year<<16 | 0x030A), then sets the hour, so tests can give two times of one date.
SYSTEMTIME Day(int y, int m, int d, int h = 0) {
  SYSTEMTIME t = FromDateKey(static_cast<DateKey>(y << 16 | m << 8 | d));
  t.wHour = static_cast<WORD>(h);
  return t;
}

// Host path of a file in the user's folder under the device root; an empty file name gives the
// folder itself, which Folder and the directory listings use.
std::string UserFile(const char16_t* user, const char* file) {
  return TestDeviceRoot::Host((std::u16string(u"\\Program Files\\Lunetta\\") + user).c_str()) + "/" + file;
}

class UserDataTest : public ::testing::Test {
 protected:
  // CurrentDay is assigned directly before any listener is added, so no call is logged and log_
  // starts empty in every test.
  UserDataTest() {
    store_.CurrentDay = Day(2006, 3, 10, 12);  // today, as the fixed clock says
    store_.AddListener(&a_);
    store_.AddListener(&b_);
  }
  // Declared before store_, so the fixed clock and device root exist before the store is built.
  TestDeviceRoot root_{"2006-03-10T12:00"};
  UserStore store_;
  std::vector<std::string> log_;
  // Both listeners append to the one log_ with their label, which lets a test check the order of
  // calls across listeners.
  storetest::RecordingListener a_{&log_, "a"}, b_{&log_, "b"};
};

// a refuses, yet b is still asked; neither is told, and the table gets no record and no modified
// flag. The old value reads 9750 because the day has no record.
TEST_F(UserDataTest, RefusalStillAsksEveryoneAndChangesNothing) {
  a_.refuse = true;
  EXPECT_FALSE(store_.SetTemperature(9800));
  EXPECT_EQ(log_, (std::vector<std::string>{"a: TemperatureChanging 9750>9800", "b: TemperatureChanging 9750>9800"}));
  EXPECT_EQ(store_.TemperatureTable.count, 0);
  EXPECT_EQ(store_.TemperatureTable.modified, 0);
  log_.clear();
  // A refused day change logs the two asks only, and the date of CurrentDay stays.
  EXPECT_FALSE(store_.SetCurrentDay(Day(2006, 3, 9)));
  EXPECT_EQ(log_.size(), 2u);
  EXPECT_EQ(ToDateKey(store_.CurrentDay), ToDateKey(Day(2006, 3, 10)));
}

// A second SetBleeding with the same value still asks and tells both listeners, but overwriting
// with an equal value sets no modified flag and leaves PredictionValid as it was.
TEST_F(UserDataTest, SameValueStillNotifiesButChangesNothing) {
  ASSERT_TRUE(store_.SetBleeding(2));
  store_.BleedingTable.modified = 0;
  store_.PredictionValid = 1;
  log_.clear();
  ASSERT_TRUE(store_.SetBleeding(2));
  EXPECT_EQ(log_, (std::vector<std::string>{"a: BleedingChanging 2>2", "b: BleedingChanging 2>2", "a: BleedingChanged 2",
                                            "b: BleedingChanged 2"}));
  EXPECT_EQ(store_.BleedingTable.modified, 0);
  EXPECT_EQ(store_.PredictionValid, 1);
}

TEST_F(UserDataTest, NothingValuesRemoveRecordsAndAreNeverStored) {
  // No record and the "nothing" value: the table keeps count 0 and modified 0, yet the log has
  // four entries, two asks and two tells.
  ASSERT_TRUE(store_.SetTemperature(NO_TEMPERATURE));  // nothing there: nothing changes
  EXPECT_EQ(store_.TemperatureTable.count + store_.TemperatureTable.modified, 0);
  EXPECT_EQ(log_.size(), 4u);  // but everyone was asked and told
  ASSERT_TRUE(store_.SetTemperature(9810));
  EXPECT_EQ(store_.GetTemperature(), 9810);
  store_.TemperatureTable.modified = 0;
  store_.PredictionValid = 1;
  // Removing an existing record is a real change: modified goes to 1 and PredictionValid to 0.
  ASSERT_TRUE(store_.SetTemperature(NO_TEMPERATURE));
  EXPECT_EQ(store_.TemperatureTable.count, 0);
  EXPECT_EQ(store_.TemperatureTable.modified, 1);
  EXPECT_EQ(store_.PredictionValid, 0);
  // 3 then 1 on the same day overwrites the one record in place (data[0]) rather than adding a
  // second; 0 then removes it.
  ASSERT_TRUE(store_.SetBleeding(3));
  ASSERT_TRUE(store_.SetBleeding(1));
  EXPECT_EQ(store_.BleedingTable.data[0].value, 1);
  ASSERT_TRUE(store_.SetBleeding(0));
  EXPECT_EQ(store_.BleedingTable.count, 0);
}

TEST_F(UserDataTest, FutureDaysReadAsSpecialValues) {
  // The day after today: the setters store values, but the getters report the future markers
  // instead.
  ASSERT_TRUE(store_.SetCurrentDay(Day(2006, 3, 11)));
  ASSERT_TRUE(store_.SetTemperature(9800));  // the store itself does not refuse the future
  ASSERT_TRUE(store_.SetBleeding(2));
  EXPECT_EQ(store_.GetTemperature(), FUTURE_TEMPERATURE);
  EXPECT_EQ(store_.GetBleeding(), FUTURE_BLEEDING);
  log_.clear();
  ASSERT_TRUE(store_.SetTemperature(9810));
  // The old value handed to listeners is what the getter reports, -100 here, not the stored 9800.
  EXPECT_EQ(log_[0], "a: TemperatureChanging -100>9810");
  // Today at hour 23 reads as having no record: days are matched by date, and the future records
  // stay on their own day.
  EXPECT_EQ(store_.GetTemperature(Day(2006, 3, 10, 23)), NO_TEMPERATURE);
  EXPECT_EQ(store_.GetBleeding(Day(2006, 3, 10)), 0);
}

TEST_F(UserDataTest, CurrentDayChangesOnlyForAnotherDate) {
  // Same date at 18:00: accepted with no listener call, and the stored hour 12 is kept.
  ASSERT_TRUE(store_.SetCurrentDay(Day(2006, 3, 10, 18)));
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(store_.CurrentDay.wHour, 12);  // the stored time stays
  ASSERT_TRUE(store_.SetCurrentDay(Day(2006, 3, 1, 7)));
  const std::string from = std::to_string(ToDateKey(Day(2006, 3, 10))), to = std::to_string(ToDateKey(Day(2006, 3, 1)));
  EXPECT_EQ(log_, (std::vector<std::string>{"a: DayChanging " + from + ">" + to, "b: DayChanging " + from + ">" + to,
                                            "a: DayChanged " + from + ">" + to + " live",
                                            "b: DayChanged " + from + ">" + to + " live"}));
  // For another date the whole argument is taken, hour 7 included.
  EXPECT_EQ(store_.CurrentDay.wHour, 7);
  // After a is removed only b is called, one ask and one tell.
  store_.RemoveListener(&a_);
  log_.clear();
  ASSERT_TRUE(store_.SetCurrentDay(Day(2006, 3, 2)));
  EXPECT_EQ(log_.size(), 2u);
}

// The earliest day is appended to Temperature last, after a later Bleeding day, so the answer
// cannot come from table order or from one table alone.
TEST_F(UserDataTest, FirstDataDayIsTheEarliestOfBothTables) {
  SYSTEMTIME first{};
  EXPECT_FALSE(store_.FirstDataDay(&first));
  store_.SetCurrentDay(Day(2006, 3, 5));
  store_.SetBleeding(2);
  store_.SetCurrentDay(Day(2006, 3, 7));
  store_.SetTemperature(9800);
  store_.SetCurrentDay(Day(2006, 3, 2));
  store_.SetTemperature(9800);  // appended last, earliest
  ASSERT_TRUE(store_.FirstDataDay(&first));
  EXPECT_EQ(ToDateKey(first), ToDateKey(Day(2006, 3, 2)));
}

TEST_F(UserDataTest, OpenOfANewUserGivesEmptyTables) {
  // Open clears PredictionValid even for a user with no files.
  store_.PredictionValid = 1;
  ASSERT_TRUE(store_.Open(u"Nobody", DiaryKey::Handheld(u"pw")));
  EXPECT_EQ(store_.IsOpen, 1);
  EXPECT_EQ(store_.PredictionValid, 0);
  // Every file is missing, so Open succeeds with empty tables and leaves this code as the last
  // error.
  EXPECT_EQ(GetLastError(), IDS_FILE_DOES_NOT_EXIST);
  // Nothing modified: a save writes nothing, not even the folder's files.
  ASSERT_TRUE(store_.Save(u"Nobody", DiaryKey::Handheld(u"pw")));
  EXPECT_FALSE(std::filesystem::exists(UserFile(u"Nobody", "Bleeding.dat")));
}

TEST_F(UserDataTest, OpenStopsAtTheFirstFailingFile) {
  // A Bleeding.dat the reader rejects as too new; Temperature.dat, read first, is simply missing.
  TestDeviceRoot::WriteBytes(UserFile(u"Ann", "Bleeding.dat"), {'L', 'T', 2, 0});
  store_.SetCurrentDay(Day(2006, 3, 1));
  // Marks set before the Open belong to the earlier diary; the failed Open empties them, so the
  // Save under another name has nothing to write.
  store_.SetNoteMarks(NOTE_PMS);
  EXPECT_FALSE(store_.Open(u"Ann", DiaryKey()));
  EXPECT_EQ(GetLastError(), IDS_NEWER_VERSION);
  EXPECT_EQ(store_.IsOpen, 0);
  // Nothing of the earlier diary is left to be saved under the new name.
  EXPECT_EQ(store_.NotesTable.count, 0);
  ASSERT_TRUE(store_.Save(u"Bob", DiaryKey()));
  EXPECT_FALSE(std::filesystem::exists(UserFile(u"Bob", "Notes.dat")));
}

TEST_F(UserDataTest, SaveCreatesTheFolderAndMarkAllModifiedRewritesEverything) {
  store_.SetCurrentDay(Day(2006, 3, 1));
  ASSERT_TRUE(store_.SetBleeding(2));
  ASSERT_TRUE(store_.SetNoteText(u"hello"));
  ASSERT_TRUE(store_.Save(u"Ann", DiaryKey::Handheld(u"old")));
  EXPECT_TRUE(std::filesystem::exists(UserFile(u"Ann", "Bleeding.dat")));
  EXPECT_TRUE(std::filesystem::exists(UserFile(u"Ann", "NotePages.dat")));
  // Only note text was set, so the Notes table is empty and the handheld format writes no
  // Notes.dat for it.
  EXPECT_FALSE(std::filesystem::exists(UserFile(u"Ann", "Notes.dat")));
  // A stale Notes.dat (say, from a restore) goes when every table is rewritten.
  TestDeviceRoot::WriteBytes(UserFile(u"Ann", "Notes.dat"), {'L', 'T', 1, 0});
  store_.MarkAllModified();
  // With every table marked modified and Notes empty, this save deletes the planted Notes.dat and
  // enciphers all files under the new key.
  ASSERT_TRUE(store_.Save(u"Ann", DiaryKey::Handheld(u"new")));
  EXPECT_FALSE(std::filesystem::exists(UserFile(u"Ann", "Notes.dat")));
  UserStore again;
  // The old key now fails as a wrong password, not as damage.
  EXPECT_FALSE(again.Open(u"Ann", DiaryKey::Handheld(u"old")));
  EXPECT_EQ(GetLastError(), IDS_USER_PASSWORD_INVALID);
  ASSERT_TRUE(again.Open(u"Ann", DiaryKey::Handheld(u"new")));
  EXPECT_EQ(again.GetBleeding(Day(2006, 3, 1)), 2);
  EXPECT_EQ(std::u16string(again.GetNoteText(Day(2006, 3, 1)).get()), u"hello");
  // Close empties the tables and resets IsOpen.
  again.Close();
  EXPECT_EQ(again.IsOpen, 0);
  EXPECT_EQ(again.BleedingTable.count + again.NotePages.count, 0);
}

// A damaged file is told as damaged, with its name, wherever the program can
// tell it from a wrong password: a wrong password garbles every file from its
// first record on, damage spoils one file.
TEST_F(UserDataTest, ADamagedFileIsNoWrongPassword) {
  store_.SetCurrentDay(Day(2006, 3, 1));
  ASSERT_TRUE(store_.SetBleeding(2));
  ASSERT_TRUE(store_.SetTemperature(9800));
  ASSERT_TRUE(store_.Save(u"Ann", DiaryKey::Handheld(u"pw")));
  const std::string temperature = UserFile(u"Ann", "Temperature.dat");
  auto bytes = TestDeviceRoot::ReadBytes(temperature);
  bytes[4] ^= 0xFF;  // the first record's key
  TestDeviceRoot::WriteBytes(temperature, bytes);

  UserStore again;
  // With a wrong password the damaged file still reports a wrong password, since every file is
  // garbled anyway.
  EXPECT_FALSE(again.Open(u"Ann", DiaryKey::Handheld(u"wrong")));
  EXPECT_EQ(GetLastError(), IDS_USER_PASSWORD_INVALID);
  // With the right password only the flipped file fails, and the detail names Temperature.dat and
  // the user's folder.
  EXPECT_FALSE(again.Open(u"Ann", DiaryKey::Handheld(u"pw")));
  EXPECT_EQ(GetLastError(), IDS_FILE_CORRUPTED);
  const std::u16string detail = platform::FailureDetailText();
  EXPECT_EQ(detail.rfind(u"Temperature.dat in ", 0), 0u) << platform::ToUtf8(detail);
  EXPECT_NE(detail.find(u"Program Files/Lunetta/Ann: "), std::u16string::npos) << platform::ToUtf8(detail);
  // The message names the file below the code's words.
  EXPECT_EQ(FailureMessage(IDS_FILE_CORRUPTED), u"Data file is corrupted or wrong type\n" + detail);
  // A new open starts without the old file's name.
  EXPECT_TRUE(again.Open(u"Nobody", DiaryKey::Handheld(u"pw")));
  EXPECT_EQ(platform::FailureDetailText(), u"");
}

// Bytes of each of the user's four files, hidden ones included: the whole
// folder as a later open would find it.
std::map<std::string, std::vector<unsigned char>> Folder(const char16_t* user) {
  // Keyed by file name, so comparing two snapshots catches any file added, removed or changed,
  // hidden staging files included; empty when the folder does not exist.
  std::map<std::string, std::vector<unsigned char>> files;
  const std::string folder = UserFile(user, "");
  if (!std::filesystem::exists(folder)) return files;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    files[e.path().filename().string()] = TestDeviceRoot::ReadBytes(e.path());
  }
  return files;
}

// A save of several tables stopped by a full disk at any of them changes no
// file, keeps every table to be written again, and a later save writes all.
TEST_F(UserDataTest, ASaveIsAllOrNothing) {
  store_.SetCurrentDay(Day(2006, 3, 1));
  ASSERT_TRUE(store_.SetTemperature(9800));
  ASSERT_TRUE(store_.SetBleeding(2));
  ASSERT_TRUE(store_.SetNoteText(u"old"));
  ASSERT_TRUE(store_.Save(u"Ann", DiaryKey::Handheld(u"pw")));
  const auto before = Folder(u"Ann");
  // 200 records set straight on the table, bypassing listeners: days 1 to 28 repeat while i/28 (0
  // to 7) is added to the month byte, giving eight months of the year before with values 9700 to
  // 9899; the modified flag is therefore set by hand.
  for (int i = 0; i < 200; ++i) store_.TemperatureTable.Set(ToDateKey(Day(2005, 1, 1 + i % 28)) + (i / 28 << 8), 9700 + i);
  store_.TemperatureTable.modified = 1;
  ASSERT_TRUE(store_.SetBleeding(3));
  ASSERT_TRUE(store_.SetNoteText(u"new text, long enough to need more than the old pages hold"));
  {
    // Scoped so that the size limit ends before the retry below.
    platform::FileSizeLimit limit(600);  // the new Temperature.dat does not fit
    EXPECT_FALSE(store_.Save(u"Ann", DiaryKey::Handheld(u"pw")));
  }
  EXPECT_EQ(Folder(u"Ann"), before) << "no file changed, nothing left over";
  // The failed save keeps all three tables modified, not only the one that did not fit.
  EXPECT_TRUE(store_.TemperatureTable.modified && store_.BleedingTable.modified && store_.NotePages.modified);
  // Without the limit the same tables are written in full and read back.
  ASSERT_TRUE(store_.Save(u"Ann", DiaryKey::Handheld(u"pw")));
  UserStore again;
  ASSERT_TRUE(again.Open(u"Ann", DiaryKey::Handheld(u"pw")));
  EXPECT_EQ(again.GetBleeding(Day(2006, 3, 1)), 3);
  EXPECT_EQ(again.TemperatureTable.count, store_.TemperatureTable.count);
}

// A save killed after it committed is finished by the next open; one killed
// before leaves the old files and hidden leftovers, which the open removes.
TEST_F(UserDataTest, TheNextOpenFinishesOrUndoesAnInterruptedSave) {
  store_.SetCurrentDay(Day(2006, 3, 1));
  ASSERT_TRUE(store_.SetBleeding(2));
  ASSERT_TRUE(store_.SetNoteMarks(NOTE_PMS));
  ASSERT_TRUE(store_.Save(u"Ann", DiaryKey()));
  const auto bleeding = TestDeviceRoot::ReadBytes(UserFile(u"Ann", "Bleeding.dat"));
  // Committed: the journal names a staged Temperature.dat and the removal of Notes.dat.
  TestDeviceRoot::WriteBytes(UserFile(u"Ann", ".Temperature.dat.saving"), {'L', 'T', 1, 0, 1, 3, 0xD6, 7, 0x44, 0x26, 0, 0});
  TestDeviceRoot::WriteBytes(UserFile(u"Ann", ".save-journal"),
                             {'R', ' ', 'T', 'e', 'm', 'p', 'e', 'r', 'a', 't', 'u', 'r', 'e', '.', 'd', 'a', 't', '\n',
                              'D', ' ', 'N', 'o', 't', 'e', 's', '.', 'd', 'a', 't', '\n'});
  UserStore reader;
  // Open carries out the journal: the temperature comes from the staged file, Notes.dat is removed
  // so the marks read 0, and Bleeding.dat is untouched.
  ASSERT_TRUE(reader.Open(u"Ann", DiaryKey()));
  EXPECT_EQ(reader.GetTemperature(Day(2006, 3, 1)), 9796);
  EXPECT_EQ(reader.GetNoteMarks(Day(2006, 3, 1)), 0u);
  EXPECT_EQ(reader.GetBleeding(Day(2006, 3, 1)), 2);
  // Not committed: a staged file without a journal, a killed single write.
  TestDeviceRoot::WriteBytes(UserFile(u"Ann", ".Bleeding.dat.saving"), {'L', 'T', 1, 0});
  TestDeviceRoot::WriteBytes(UserFile(u"Ann", ".Bleeding.dat.Ab12Cd"), {'L', 'T', 1, 0});
  ASSERT_TRUE(reader.Open(u"Ann", DiaryKey()));
  EXPECT_EQ(reader.GetBleeding(Day(2006, 3, 1)), 2);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(UserFile(u"Ann", ""))) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  // Open removed every leftover and the journal, leaving only the two data files, with
  // Bleeding.dat unchanged.
  EXPECT_EQ(names, (std::vector<std::string>{"Bleeding.dat", "Temperature.dat"}));
  EXPECT_EQ(TestDeviceRoot::ReadBytes(UserFile(u"Ann", "Bleeding.dat")), bleeding);
}

// A file another program replaced under an open session (a synchronised copy)
// is kept aside, named so, and the session's table is saved.
TEST_F(UserDataTest, AFileChangedOnDiskIsKeptAsideNotOverwritten) {
  store_.SetCurrentDay(Day(2006, 3, 1));
  ASSERT_TRUE(store_.SetBleeding(2));
  ASSERT_TRUE(store_.Save(u"Ann", DiaryKey()));
  // A second session on the same folder saves after store_, so Bleeding.dat no longer matches the
  // file store_ last read or wrote.
  UserStore other;
  ASSERT_TRUE(other.Open(u"Ann", DiaryKey()));
  other.SetCurrentDay(Day(2006, 3, 2));
  ASSERT_TRUE(other.SetBleeding(1));
  ASSERT_TRUE(other.Save(u"Ann", DiaryKey()));
  const auto theirs = TestDeviceRoot::ReadBytes(UserFile(u"Ann", "Bleeding.dat"));

  ASSERT_TRUE(store_.SetBleeding(3));
  // store_'s save moves the other session's file aside and still writes its own table.
  ASSERT_TRUE(store_.Save(u"Ann", DiaryKey()));
  ASSERT_EQ(store_.KeptAside.size(), 1u);
  // KeptAside holds device paths; Host maps one to the test folder. The name carries the fixed
  // clock's year.
  const std::string aside = TestDeviceRoot::Host(store_.KeptAside[0].c_str());
  EXPECT_NE(aside.find("/Ann/Bleeding.dat.changed-elsewhere-2006"), std::string::npos) << aside;
  EXPECT_EQ(TestDeviceRoot::ReadBytes(aside), theirs);
  UserStore reader;
  ASSERT_TRUE(reader.Open(u"Ann", DiaryKey()));
  EXPECT_EQ(reader.GetBleeding(Day(2006, 3, 1)), 3);
  // Its own files are its own: the next save keeps nothing aside.
  ASSERT_TRUE(store_.SetBleeding(1));
  ASSERT_TRUE(store_.Save(u"Ann", DiaryKey()));
  EXPECT_TRUE(store_.KeptAside.empty());
}

TEST_F(UserDataTest, NamesThatLeaveTheirFolderAreRefused) {
  store_.SetBleeding(1);
  for (const char16_t* name : {u"..", u".", u"", u"a/b", u"..\\x", u"tab\there"}) {
    // Cleared first, so a code left from an earlier call cannot pass the check.
    SetLastError(0);
    EXPECT_FALSE(store_.Open(name, DiaryKey()));
    EXPECT_EQ(GetLastError(), IDS_INVALID_USER_NAME);
    EXPECT_FALSE(store_.Save(name, DiaryKey()));
    EXPECT_EQ(GetLastError(), IDS_INVALID_USER_NAME);
  }
  // Refused saves keep the table modified and write nothing above the user folders, where an empty
  // or dotted name would lead.
  EXPECT_EQ(store_.BleedingTable.modified, 1);
  EXPECT_FALSE(std::filesystem::exists(TestDeviceRoot::Host(u"\\Program Files\\Bleeding.dat")));
  EXPECT_FALSE(std::filesystem::exists(TestDeviceRoot::Host(u"\\Program Files\\Lunetta\\Bleeding.dat")));
}

// The fixtures were written by an independent implementation of the format.
class FixtureTest : public ::testing::TestWithParam<const char*> {
 protected:
  // Path of one prepared file in the subfolder of the given form.
  static std::string Fixture(const char* kind, const char* file) {
    return std::string(LUNETTA_SOURCE_DIR) + "/tests/fixtures/datafiles/" + kind + "/" + file;
  }
  static constexpr const char* kFiles[] = {"Bleeding.dat", "Temperature.dat", "Notes.dat", "NotePages.dat"};
  // The plain form opens and saves with a null password, the enciphered one with a fixed password.
  LPCWSTR Password() const { return std::string(GetParam()) == "plain" ? nullptr : u"Luna2006"; }
  TestDeviceRoot root_{"2006-03-10T12:00"};
};

TEST_P(FixtureTest, ReadsExactly) {
  for (const char* f : kFiles) {
    // Copies the four prepared files into the folder of user "Fix".
    TestDeviceRoot::WriteBytes(UserFile(u"Fix", f), TestDeviceRoot::ReadBytes(Fixture(GetParam(), f)));
  }
  UserStore store;
  ASSERT_TRUE(store.Open(u"Fix", DiaryKey::Handheld(Password())));
  const std::pair<SYSTEMTIME, int> bleeding[] = {{Day(2006, 2, 5), 2}, {Day(2006, 2, 6), 3}, {Day(2006, 2, 7), 2},
                                                 {Day(2006, 2, 8), 1}, {Day(2006, 3, 5), 2}, {Day(2006, 3, 6), 2},
                                                 {Day(2006, 3, 7), 1}};
  EXPECT_EQ(store.BleedingTable.count, 7);
  for (const auto& [day, value] : bleeding) EXPECT_EQ(store.GetBleeding(day), value);
  EXPECT_EQ(store.TemperatureTable.count, 4);
  EXPECT_EQ(store.GetTemperature(Day(2006, 2, 20)), 9790);
  EXPECT_EQ(store.GetTemperature(Day(2006, 3, 7)), 9830);
  EXPECT_EQ(store.GetNoteMarks(Day(2006, 3, 4)), NOTE_CRAMPS | NOTE_PMS);
  // Five pages: two for the 47-unit note, one for the short note and, by the count, two for the
  // 34-unit note, which fills a first page exactly.
  EXPECT_EQ(store.NotePages.count, 5);
  EXPECT_EQ(std::u16string(store.GetNoteText(Day(2006, 3, 5)).get()), u"Tired, took a long walk in the park after work.");
  EXPECT_EQ(std::u16string(store.GetNoteText(Day(2006, 3, 7)).get()), u"A note of exactly thirty-four char");

  UserStore wrong;
  // For the enciphered form a different password; for the plain form any password, which must also
  // be told as a wrong password.
  EXPECT_FALSE(wrong.Open(u"Fix", DiaryKey::Handheld(Password() ? u"Luna2007" : u"Luna2006")));
  EXPECT_EQ(GetLastError(), IDS_USER_PASSWORD_INVALID);
}

// Builds the same diary through the setters, in an order unlike the files', and expects Save to
// produce the prepared bytes.
TEST_P(FixtureTest, WritesTheSameBytes) {
  UserStore store;
  auto at = [&](const SYSTEMTIME& d) { ASSERT_TRUE(store.SetCurrentDay(d)); };
  // Each pair gives month*100+day and a value; 305 is month 3, day 5.
  for (auto [d, v] : std::vector<std::pair<int, int>>{{205, 2}, {206, 3}, {207, 2}, {208, 1}, {305, 2}, {306, 2}, {307, 1}}) {
    at(Day(2006, d / 100, d % 100));
    ASSERT_TRUE(store.SetBleeding(v));
  }
  for (auto [d, v] : std::vector<std::pair<int, int>>{{220, 9790}, {221, 9810}, {301, 9755}, {307, 9830}}) {
    at(Day(2006, d / 100, d % 100));
    ASSERT_TRUE(store.SetTemperature(v));
  }
  ASSERT_TRUE(store.SetNoteMarks(NOTE_CRAMPS, Day(2006, 2, 6)));
  ASSERT_TRUE(store.SetNoteMarks(NOTE_CRAMPS | NOTE_PMS, Day(2006, 3, 4)));
  ASSERT_TRUE(store.SetNoteMarks(NOTE_PMS, Day(2006, 3, 5)));
  // Texts are set in this order because NotePages lists notes by their last edit, which the bytes
  // must match.
  ASSERT_TRUE(store.SetNoteText(u"Tired, took a long walk in the park after work.", Day(2006, 3, 5)));
  ASSERT_TRUE(store.SetNoteText(u"Short note", Day(2006, 2, 6)));
  ASSERT_TRUE(store.SetNoteText(u"A note of exactly thirty-four char", Day(2006, 3, 7)));
  ASSERT_TRUE(store.Save(u"Out", DiaryKey::Handheld(Password())));
  for (const char* f : kFiles) {
    EXPECT_EQ(TestDeviceRoot::ReadBytes(UserFile(u"Out", f)), TestDeviceRoot::ReadBytes(Fixture(GetParam(), f))) << f;
  }
}

// Each value names the fixture subfolder and selects the password through Password().
INSTANTIATE_TEST_SUITE_P(BothForms, FixtureTest, ::testing::Values("plain", "enciphered"));

}  // namespace
