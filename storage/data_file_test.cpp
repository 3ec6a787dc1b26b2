/*
 * Tests of the data files: each test writes a byte image under the test device root, loads or
 * saves it through LoadDataFile, SaveDataFile or NotePageArray, then checks the result, the
 * last-error code, the table's count and flags, and the bytes or files left on disk. The fixture
 * gives every test a fresh root and one file path, and its Load seeds the table first so that a
 * failed load visibly empties it.
 */
#include "storage/data_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/last_error.h"
#include "core/test_device_root.h"
#include "core/test_file_size_limit.h"
#include "resources/strings/string_table.h"
#include "storage/note_pages.h"

namespace {

using Bytes = std::vector<unsigned char>;
using platform::TestDeviceRoot;

// In a subfolder, which the fixture creates, so that a test can count what the folder holds.
constexpr LPCWSTR PATH = u"\\t\\Temperature.dat";

// Defaults to the current version, 1.0, the same bytes as DATA_FILE_MAGIC, DATA_FILE_MAJOR and
// DATA_FILE_MINOR.
Bytes Header(unsigned char major = 1, unsigned char minor = 0) { return {'L', 'T', major, minor}; }

// Key then value, each little-endian, 8 bytes in all as DATA_FILE_RECORD_SIZE; key 0x07D60301 is
// written as 01 03 D6 07.
void AddRecord(Bytes& b, DWORD key, DWORD value) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(key >> (8 * i)));
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

class DataFileTest : public ::testing::Test {
 protected:
  // Only the parent folder is made; the file itself is left absent so that a missing file can be
  // tested.
  DataFileTest() { std::filesystem::create_directories(std::filesystem::path(Host()).parent_path()); }
  std::string Host() const { return TestDeviceRoot::Host(PATH); }
  void Write(const Bytes& b) const { TestDeviceRoot::WriteBytes(Host(), b); }
  // Loads PATH into a table that held something before, so that "empty
  // after failure" is visible.
  bool Load(RecordTable<std::int32_t>& t, LPCWSTR password = nullptr) {
    // The cleared error code keeps a code left by an earlier case from passing for this load's
    // own.
    t.Set(0x07D60101, 1);
    SetLastError(0);
    return LoadDataFile(t, PATH, password);
  }
  TestDeviceRoot root_;
};

TEST_F(DataFileTest, HeaderSizeAndKeyChecksGiveTheirCodes) {
  // Keys hold the year in the high 16 bits, then the month, then the day, as the cases below show:
  // 0x07D6 is 2006, so k1 is 1 March and k2 is 2 March.
  const DWORD k1 = 0x07D60301, k2 = 0x07D60302;
  struct Case {
    const char* what;
    Bytes file;
    bool loads;
    DWORD code;
  } cases[] = {
      {"header only", Header(), true, 0},
      {"older version", Header(0, 5), true, 0},
      {"newer minor", Header(1, 1), false, IDS_NEWER_VERSION},
      {"wrong magic", {'L', 'X', 1, 0}, false, IDS_NOT_A_DATA_FILE},
      {"shorter than header", {'L', 'T', 1}, false, IDS_FILE_CORRUPTED},
      {"empty file", {}, false, IDS_FILE_CORRUPTED},
      {"half a record", [] { Bytes b = Header(); AddRecord(b, 0x07D60301, 1); b.resize(b.size() + 4); return b; }(),
       false, IDS_FILE_CORRUPTED},
      {"day 0", [] { Bytes b = Header(); AddRecord(b, 0x07D60300, 1); return b; }(), false, IDS_USER_PASSWORD_INVALID},
      {"day 32", [] { Bytes b = Header(); AddRecord(b, 0x07D60320, 1); return b; }(), false, IDS_USER_PASSWORD_INVALID},
      {"month 13", [] { Bytes b = Header(); AddRecord(b, 0x07D60D01, 1); return b; }(), false, IDS_USER_PASSWORD_INVALID},
      {"year 1600", [] { Bytes b = Header(); AddRecord(b, 0x06400101, 1); return b; }(), false, IDS_USER_PASSWORD_INVALID},
      {"year 2501", [] { Bytes b = Header(); AddRecord(b, 0x09C50101, 1); return b; }(), false, IDS_USER_PASSWORD_INVALID},
      {"31 February", [] { Bytes b = Header(); AddRecord(b, 0x07D6021F, 1); return b; }(), true, 0},
      // A record after the first that fails while the first opens: the file
      // is damaged, which a wrong password could not have done.
      {"equal keys", [&] { Bytes b = Header(); AddRecord(b, k1, 1); AddRecord(b, k1, 2); return b; }(), false,
       IDS_FILE_CORRUPTED},
      {"descending keys", [&] { Bytes b = Header(); AddRecord(b, k2, 1); AddRecord(b, k1, 2); return b; }(), false,
       IDS_FILE_CORRUPTED},
      {"a later day that cannot be", [&] { Bytes b = Header(); AddRecord(b, k1, 1); AddRecord(b, 0x07D60D01, 2); return b; }(),
       false, IDS_FILE_CORRUPTED},
  };
  // Every case overwrites the same file and loads it into a new table.
  for (const Case& c : cases) {
    Write(c.file);
    RecordTable<std::int32_t> t;
    EXPECT_EQ(Load(t), c.loads) << c.what;
    if (!c.loads) {
      EXPECT_EQ(GetLastError(), c.code) << c.what;
      EXPECT_EQ(t.count, 0) << c.what;
    }
    // Success or failure, a loaded table has neither a pending save nor a pending sort.
    EXPECT_EQ(t.modified + t.sortPending, 0) << c.what;
  }
}

TEST_F(DataFileTest, MissingFileIsAnEmptyTableButAnUnreadableOneIsNot) {
  RecordTable<std::int32_t> t;
  EXPECT_TRUE(Load(t));
  EXPECT_EQ(GetLastError(), IDS_FILE_DOES_NOT_EXIST);
  EXPECT_EQ(t.count, 0);
  // Something that is there but cannot be read must not pass for an empty
  // table: the next save would replace it.
  std::filesystem::create_directories(Host());
  // A folder at the path fails to open for a reason other than not-found, so the load reports
  // IDS_FILE_CORRUPTED instead of an empty table.
  EXPECT_FALSE(Load(t));
  EXPECT_EQ(GetLastError(), IDS_FILE_CORRUPTED);
}

TEST_F(DataFileTest, LoadedTableHasRoundedCapacityAndIsClean) {
  Bytes b = Header();
  // Eleven records, days 1 to 11, values 9701 to 9711.
  for (DWORD d = 1; d <= 11; ++d) AddRecord(b, 0x07D60300 + d, 9700 + d);
  Write(b);
  RecordTable<std::int32_t> t;
  ASSERT_TRUE(Load(t));
  EXPECT_EQ(t.count, 11);
  // Capacity is rounded up: 11 records give room for 20.
  EXPECT_EQ(t.capacity, 20);
  // Index 10 is the eleventh record read, so the table keeps file order.
  EXPECT_EQ(t.data[10].value, 9711);
}

TEST_F(DataFileTest, NotePagesAcceptRepeatedAndDescendingKeys) {
  Bytes b = Header();
  // Each page is 72 bytes: AddRecord writes the key and 4 text bytes, the UTF-16 units 'a' and 0,
  // and 64 zero bytes fill the rest of the 68.
  for (DWORD key : {0x07D60305u, 0x07D60305u, 0x07D60301u}) {
    AddRecord(b, key, 'a');
    b.resize(b.size() + 64);
  }
  TestDeviceRoot::WriteBytes(TestDeviceRoot::Host(u"\\t\\NotePages.dat"), b);
  NotePageArray pages;
  ASSERT_TRUE(pages.Load(u"\\t\\NotePages.dat", nullptr));
  EXPECT_EQ(pages.count, 3);
  EXPECT_EQ(pages.data[2].key, 0x07D60301u);
  EXPECT_EQ(pages.data[0].text[0], u'a');
  // 3 × 72 − 8 = 208 bytes is no whole number of pages, so the load fails as damaged.
  b.resize(b.size() - 8);
  TestDeviceRoot::WriteBytes(TestDeviceRoot::Host(u"\\t\\NotePages.dat"), b);
  EXPECT_FALSE(pages.Load(u"\\t\\NotePages.dat", nullptr));
  EXPECT_EQ(GetLastError(), IDS_FILE_CORRUPTED);
}

TEST_F(DataFileTest, PasswordMismatchEitherWayIsInvalidUnlessThereAreNoRecords) {
  RecordTable<std::int32_t> t;
  t.Set(0x07D60301, 9800);
  t.Set(0x07D60302, 9800);
  t.modified = 1;
  // Two records make 4 + 2 × 8 = 20 bytes.
  ASSERT_TRUE(SaveDataFile(t, PATH, u"secret"));
  const Bytes written = TestDeviceRoot::ReadBytes(Host());
  ASSERT_EQ(written.size(), 20u);
  EXPECT_EQ(Bytes(written.begin(), written.begin() + 4), Header());  // never enciphered
  // Equal values under one key encipher alike only when the whole block is
  // equal; the keys differ here, so the blocks do too.
  EXPECT_NE(Bytes(written.begin() + 4, written.begin() + 12), Bytes(written.begin() + 12, written.end()));
  // With the wrong password, or none, the first key deciphers to something that is not a date,
  // which reads as a wrong password; a change of case is just as wrong.
  EXPECT_FALSE(Load(t, nullptr));
  EXPECT_EQ(GetLastError(), IDS_USER_PASSWORD_INVALID);
  EXPECT_FALSE(Load(t, u"Secret"));
  EXPECT_EQ(GetLastError(), IDS_USER_PASSWORD_INVALID);
  ASSERT_TRUE(Load(t, u"secret"));
  EXPECT_EQ(t.count, 2);
  // A header without records has no key to check, so any password opens it.
  Write(Header());
  EXPECT_TRUE(Load(t, u"anything"));
}

TEST_F(DataFileTest, SaveWritesOnlyModifiedTablesAndDeletesEmptyOnes) {
  RecordTable<std::int32_t> t;
  t.Set(0x07D60302, 2);
  // Set in descending order; the bytes checked below still ascend.
  t.Set(0x07D60301, 1);  // unsorted: the file must still ascend
  t.modified = 1;
  ASSERT_TRUE(SaveDataFile(t, PATH, nullptr));
  EXPECT_EQ(t.modified, 0);
  Bytes expected = Header();
  AddRecord(expected, 0x07D60301, 1);
  AddRecord(expected, 0x07D60302, 2);
  EXPECT_EQ(TestDeviceRoot::ReadBytes(Host()), expected);

  std::filesystem::remove(Host());
  // The save above cleared the flag, so this one writes nothing.
  ASSERT_TRUE(SaveDataFile(t, PATH, nullptr));  // not modified: not recreated
  EXPECT_FALSE(std::filesystem::exists(Host()));

  Write(expected);
  t.Clear();
  t.modified = 1;
  // Handheld format: an emptied table deletes its file instead of writing a header only.
  ASSERT_TRUE(SaveDataFile(t, PATH, nullptr));  // emptied: the file goes
  EXPECT_FALSE(std::filesystem::exists(Host()));
  t.modified = 1;
  EXPECT_TRUE(SaveDataFile(t, PATH, nullptr));  // already gone is fine
  EXPECT_EQ(t.modified, 0);
}

using platform::FileSizeLimit;

TEST_F(DataFileTest, FailingSaveKeepsTheOldFileAndTheModifiedFlag) {
  RecordTable<std::int32_t> t;
  for (DWORD d = 1; d <= 3; ++d) t.Set(0x07D60300 + d, 9700);
  t.modified = 1;
  ASSERT_TRUE(SaveDataFile(t, PATH, u"pw"));
  const Bytes before = TestDeviceRoot::ReadBytes(Host());

  // Twenty-eight April days join the three March ones: 31 records, 4 + 31 × 8 = 252 bytes, above
  // the 100-byte limit.
  for (DWORD d = 1; d <= 28; ++d) t.Set(0x07D60400 + d, 9800);
  t.modified = 1;
  {
    FileSizeLimit full(100);  // the new file needs 4 + 31 * 8 bytes
    EXPECT_FALSE(SaveDataFile(t, PATH, u"pw"));
  }
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_EQ(t.modified, 1);
  EXPECT_EQ(TestDeviceRoot::ReadBytes(Host()), before);
  // No half-written temporary file is left beside it.
  int entries = 0;
  // The folder should hold only the old file.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(std::filesystem::path(Host()).parent_path())) {
    ++entries;
  }
  EXPECT_EQ(entries, 1);

  // The size limit ended with its scope, so this save can succeed.
  ASSERT_TRUE(SaveDataFile(t, PATH, u"pw"));  // a later save retries
  RecordTable<std::int32_t> back;
  ASSERT_TRUE(LoadDataFile(back, PATH, u"pw"));
  EXPECT_EQ(back.count, 31);
}

TEST_F(DataFileTest, SaveFailsWhenTheFileCannotBeReplaced) {
  // A folder with something inside, at the file's path, can be neither replaced nor deleted.
  std::filesystem::create_directories(Host() + "/occupied");
  RecordTable<std::int32_t> t;
  t.Set(0x07D60301, 1);
  t.modified = 1;
  EXPECT_FALSE(SaveDataFile(t, PATH, nullptr));
  EXPECT_EQ(t.modified, 1);
  t.Clear();
  t.modified = 1;
  // Deleting fails as well, and the modified flag stays set for a later save.
  EXPECT_FALSE(SaveDataFile(t, PATH, nullptr));  // nor deleted
  EXPECT_EQ(t.modified, 1);
}

}  // namespace
