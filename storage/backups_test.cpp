#include "storage/backups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/last_error.h"
#include "core/test_device_root.h"
#include "core/test_file_size_limit.h"
#include "core/unicode.h"
#include "resources/strings/string_table.h"
#include "storage/diary_key.h"
#include "storage/user_store.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using platform::TestDeviceRoot;

// Every file under the device root with its bytes, hidden ones included, so
// that a comparison also catches a leftover staging folder.
std::map<std::string, Bytes> Tree(const TestDeviceRoot& root) {
  std::map<std::string, Bytes> files;
  for (const auto& e : fs::recursive_directory_iterator(root.Root())) {
    const std::string rel = fs::relative(e.path(), root.Root()).string();
    if (rel.rfind(".windows", 0) == 0 || rel == "registry.txt") continue;
    if (e.is_symlink()) {  // an unreadable file (below): where it points
      const std::string target = fs::read_symlink(e.path()).string();
      files[rel + "@"] = Bytes(target.begin(), target.end());
    } else {
      files[rel + (e.is_directory() ? "/" : "")] = e.is_directory() ? Bytes{} : TestDeviceRoot::ReadBytes(e.path());
    }
  }
  return files;
}

class BackupsTest : public ::testing::Test {
 protected:
  std::string User(const std::string& file) { return root.Root() + "/Program Files/Lunetta/Ann/" + file; }
  std::string Backup(const std::string& name) { return root.Root() + "/My Documents/LunettaBackup/Ann/" + name; }
  // The bytes as a data file's records, after its header and padded to whole
  // records, so that a restore takes them for a diary.
  static Bytes Shaped(Bytes records) {
    Bytes file{'L', 'T', 1, 0};
    file.insert(file.end(), records.begin(), records.end());
    file.resize(4 + (records.size() + 7) / 8 * 8);
    return file;
  }
  void WriteUser(const std::string& file, Bytes bytes) { TestDeviceRoot::WriteBytes(User(file), Shaped(bytes)); }
  std::map<std::string, Bytes> UserFiles() {
    std::map<std::string, Bytes> files;
    for (const auto& e : fs::directory_iterator(User("")))
      files[e.path().filename().string()] = TestDeviceRoot::ReadBytes(e.path());
    return files;
  }

  TestDeviceRoot root;
};

TEST_F(BackupsTest, RestorePutsBackTheFilesExactlyAsTheyWereAtBackup) {
  WriteUser("Bleeding.dat", {1, 2, 3});
  WriteUser("Notes.dat", {4, 5});
  ASSERT_TRUE(BackupUser(u"Ann", u"23-May-2006 12-03"));
  const auto atBackup = UserFiles();

  WriteUser("Bleeding.dat", {9, 9, 9, 9});
  fs::remove(User("Notes.dat"));
  WriteUser("Temperature.dat", {7});
  ASSERT_TRUE(RestoreUser(u"Ann", u"23-May-2006 12-03"));
  EXPECT_EQ(UserFiles(), atBackup);
  // Nothing of the work is left beside the users' folders or the backups
  // (her lock file stays, for the next writer).
  std::vector<std::string> beside;
  for (const auto& e : fs::directory_iterator(root.Root() + "/Program Files/Lunetta")) {
    beside.push_back(e.path().filename().string());
  }
  std::sort(beside.begin(), beside.end());
  EXPECT_EQ(beside, (std::vector<std::string>{".lock-ANN", "Ann"}));
  EXPECT_EQ(ListBackups(u"Ann"), std::vector<std::u16string>{u"23-May-2006 12-03"});
}

TEST_F(BackupsTest, ABackupUnderAnExistingNameReplacesItWhole) {
  WriteUser("Bleeding.dat", {1});
  WriteUser("Notes.dat", {2});
  ASSERT_TRUE(BackupUser(u"Ann", u"b"));
  fs::remove(User("Notes.dat"));  // the table became empty
  WriteUser("Bleeding.dat", {3, 3});
  ASSERT_TRUE(BackupUser(u"Ann", u"b"));
  EXPECT_FALSE(fs::exists(Backup("b/Notes.dat")));
  EXPECT_EQ(TestDeviceRoot::ReadBytes(Backup("b/Bleeding.dat")), Shaped({3, 3}));
}

TEST_F(BackupsTest, AnEmptyDiarysBackupEmptiesTheUsersFolderWhenRestored) {
  // A user who never saved has no folder: her backup is an empty folder.
  ASSERT_TRUE(BackupUser(u"Ann", u"empty"));
  EXPECT_TRUE(fs::is_directory(Backup("empty")));
  EXPECT_TRUE(fs::is_empty(Backup("empty")));

  WriteUser("Bleeding.dat", {1});
  ASSERT_TRUE(RestoreUser(u"Ann", u"empty"));
  EXPECT_TRUE(fs::is_directory(User("")));
  EXPECT_TRUE(UserFiles().empty());
}

TEST_F(BackupsTest, RestoreMakesTheUsersFolderWhenItIsMissing) {
  WriteUser("Bleeding.dat", {1});
  ASSERT_TRUE(BackupUser(u"Ann", u"b"));
  fs::remove_all(User(""));
  ASSERT_TRUE(RestoreUser(u"Ann", u"b"));
  EXPECT_EQ(TestDeviceRoot::ReadBytes(User("Bleeding.dat")), Shaped({1}));
}

// A backup that is not a sound diary is never put in place: the user's own
// files would be replaced by fewer or broken ones.
TEST_F(BackupsTest, ARestoreRefusesABackupThatIsNoSoundDiary) {
  WriteUser("Bleeding.dat", {1});
  WriteUser("Notes.dat", {2});
  ASSERT_TRUE(BackupUser(u"Ann", u"b"));
  WriteUser("Bleeding.dat", {3});
  struct Case {
    const char* what;
    std::function<void()> spoil;
  } cases[] = {
      {"a folder for a file", [&] { fs::remove(Backup("b/Notes.dat")); fs::create_directory(Backup("b/Notes.dat")); }},
      {"a folder beside the files", [&] { fs::create_directory(Backup("b/extra")); }},
      {"a file that is none of the diary's", [&] { TestDeviceRoot::WriteBytes(Backup("b/notes.txt"), {1}); }},
      {"a cut file", [&] { fs::resize_file(Backup("b/Bleeding.dat"), 7); }},
      {"a file without the header", [&] { TestDeviceRoot::WriteBytes(Backup("b/Notes.dat"), Bytes(12, 0)); }},
      {"note pages of the wrong size", [&] { TestDeviceRoot::WriteBytes(Backup("b/NotePages.dat"), Shaped({1})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Backup("b"));
    ASSERT_TRUE(BackupUser(u"Ann", u"b"));
    c.spoil();
    const auto before = Tree(root);
    platform::ClearFailureDetail();
    EXPECT_FALSE(RestoreUser(u"Ann", u"b"));
    EXPECT_EQ(GetLastError(), IDS_RESTORE_FAILS);
    EXPECT_NE(platform::FailureDetailText(), u"");  // the wrong entry is named
    EXPECT_EQ(Tree(root), before);
  }
  // Hidden leftovers of a copy are never restored and do not count.
  fs::remove_all(Backup("b"));
  ASSERT_TRUE(BackupUser(u"Ann", u"b"));
  TestDeviceRoot::WriteBytes(Backup("b/.Notes.dat.tmp"), {1});
  EXPECT_TRUE(RestoreUser(u"Ann", u"b"));
}

// A modern diary is restored as a handheld one is. Without the key a restore
// can only check each file's header and size; the seal is checked when the
// diary opens.
TEST_F(BackupsTest, AModernDiaryIsRestoredAndCheckedByItsShape) {
  constexpr BYTE KEY[MODERN_KEY_SIZE] = {7};
  constexpr BYTE SALT[MODERN_SALT_SIZE] = {3};
  const DiaryKey key = DiaryKey::ModernFromBytes(KEY, SALT, {1, 8});
  const SYSTEMTIME day{2006, 3, 0, 1, 12, 0, 0, 0};
  auto save = [&](std::int32_t bleeding) {
    UserStore store;
    ASSERT_TRUE(store.Open(u"Ann", key));
    store.SetCurrentDay(day);
    ASSERT_TRUE(store.SetBleeding(bleeding));
    ASSERT_TRUE(store.SetNoteText(u"a note"));
    ASSERT_TRUE(store.Save(u"Ann", key));
  };
  save(2);
  ASSERT_TRUE(BackupUser(u"Ann", u"m"));
  save(3);
  ASSERT_TRUE(RestoreUser(u"Ann", u"m"));
  UserStore restored;
  ASSERT_TRUE(restored.Open(u"Ann", key));
  EXPECT_EQ(restored.GetBleeding(day), 2);

  struct Case {
    const char* what;
    const char* file;
    std::function<void(const std::string&)> spoil;
  } cases[] = {
      {"cut within a record", "Bleeding.dat", [](const std::string& f) { fs::resize_file(f, fs::file_size(f) - 1); }},
      {"shorter than its header", "Notes.dat", [](const std::string& f) { fs::resize_file(f, 40); }},
      {"a header changed", "Temperature.dat",
       [](const std::string& f) {
         Bytes b = TestDeviceRoot::ReadBytes(f);
         b[20] ^= 1;  // the salt, under the header's checksum
         TestDeviceRoot::WriteBytes(f, b);
       }},
      {"a table's records as note pages", "NotePages.dat",
       [&](const std::string& f) { fs::copy_file(Backup("m/Bleeding.dat"), f, fs::copy_options::overwrite_existing); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Backup("m"));
    ASSERT_TRUE(BackupUser(u"Ann", u"m"));
    c.spoil(Backup(std::string("m/") + c.file));
    const auto before = Tree(root);
    platform::ClearFailureDetail();
    EXPECT_FALSE(RestoreUser(u"Ann", u"m"));
    EXPECT_EQ(GetLastError(), IDS_RESTORE_FAILS);
    EXPECT_EQ(platform::FailureDetailText().rfind(platform::ToUtf16(c.file) + u" in ", 0), 0u);
    EXPECT_EQ(Tree(root), before);
  }
}

TEST_F(BackupsTest, ListingAndDeletingBackups) {
  EXPECT_TRUE(ListBackups(u"Ann").empty());  // no backup folder at all
  WriteUser("Bleeding.dat", {1});
  ASSERT_TRUE(BackupUser(u"Ann", u"zeta"));
  ASSERT_TRUE(BackupUser(u"Ann", u"alpha"));
  // Hidden folders (a leftover of a broken-off backup) and stray files are no backups.
  fs::create_directories(Backup(".incoming"));
  TestDeviceRoot::WriteBytes(Backup("stray.txt"), {0});
  EXPECT_EQ(ListBackups(u"Ann"), (std::vector<std::u16string>{u"alpha", u"zeta"}));

  ASSERT_TRUE(DeleteBackup(u"Ann", u"zeta"));
  ASSERT_TRUE(DeleteBackup(u"Ann", u"alpha"));
  EXPECT_TRUE(ListBackups(u"Ann").empty());
  EXPECT_FALSE(DeleteBackup(u"Ann", u"alpha"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  // A leftover staging folder does not stop the next backup.
  EXPECT_TRUE(BackupUser(u"Ann", u"again"));
}

TEST_F(BackupsTest, UnsafeBackupNamesAreRefusedAndReachNothing) {
  WriteUser("Bleeding.dat", {1});
  ASSERT_TRUE(BackupUser(u"Ann", u"keep"));
  TestDeviceRoot::WriteBytes(root.Root() + "/My Documents/LunettaBackup/Bob/b/Bleeding.dat", {5});
  const auto before = Tree(root);
  const std::u16string tooLong(MAX_BACKUP_NAME + 1, u'x');
  for (const char16_t* bad : {u"", u".", u"..", u"..\\Bob\\b", u"../Bob/b", u"a\\b", u"a/b", u"tab\there",
                              u".hidden", tooLong.c_str()}) {
    SCOPED_TRACE(fs::path(std::u16string(bad)).string());
    EXPECT_FALSE(BackupUser(u"Ann", bad));
    EXPECT_EQ(GetLastError(), IDS_INVALID_BACKUP_NAME);
    EXPECT_FALSE(RestoreUser(u"Ann", bad));
    EXPECT_EQ(GetLastError(), IDS_INVALID_BACKUP_NAME);
    EXPECT_FALSE(DeleteBackup(u"Ann", bad));
    EXPECT_EQ(GetLastError(), IDS_INVALID_BACKUP_NAME);
  }
  EXPECT_FALSE(BackupUser(u"..", u"b"));
  EXPECT_EQ(GetLastError(), IDS_INVALID_USER_NAME);
  EXPECT_EQ(Tree(root), before);
  EXPECT_TRUE(IsValidBackupName(std::u16string(MAX_BACKUP_NAME, u'x').c_str()));
}

// A copy that breaks off half-way, by the file size limit or an unreadable
// file, during a backup over an existing one or during a restore: the
// user's files and every backup stay byte for byte, and the failure is told.
class BackupFaultsTest : public BackupsTest {
 protected:
  void SetUp() override {
    WriteUser("Bleeding.dat", Bytes(64, 1));
    WriteUser("Notes.dat", Bytes(64, 2));
    ASSERT_TRUE(BackupUser(u"Ann", u"old"));
    WriteUser("Bleeding.dat", Bytes(64, 3));
    WriteUser("Temperature.dat", Bytes(4096, 4));  // too big for the limit below
  }
  void ExpectNothingChanged(bool ok, const std::map<std::string, Bytes>& before) {
    EXPECT_FALSE(ok);
    EXPECT_NE(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(Tree(root), before);
  }
};

using platform::FileSizeLimit;

TEST_F(BackupFaultsTest, FileSizeLimitDuringBackupAndRestore) {
  const auto before = Tree(root);
  {
    FileSizeLimit limit(1024);
    ExpectNothingChanged(BackupUser(u"Ann", u"old"), before);
  }
  // The restore's source is the too-big file now.
  TestDeviceRoot::WriteBytes(Backup("old/Temperature.dat"), Shaped(Bytes(4096, 5)));
  const auto withBigBackup = Tree(root);
  FileSizeLimit limit(1024);
  ExpectNothingChanged(RestoreUser(u"Ann", u"old"), withBigBackup);
}

// A file whose every read fails with an I/O error, for any user (the
// superuser reads a file without permissions): this process's own memory at
// address 0, which is never mapped.
void MakeUnreadable(const std::string& path) {
  fs::remove(path);
  fs::create_symlink("/proc/self/mem", path);
}

TEST_F(BackupFaultsTest, UnreadableFileDuringBackupAndRestore) {
  if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc";
  MakeUnreadable(User("Temperature.dat"));
  const auto before = Tree(root);
  ExpectNothingChanged(BackupUser(u"Ann", u"old"), before);
  fs::remove(User("Temperature.dat"));

  MakeUnreadable(Backup("old/Notes.dat"));
  const auto withUnreadableBackup = Tree(root);
  ExpectNothingChanged(RestoreUser(u"Ann", u"old"), withUnreadableBackup);
}

}  // namespace
