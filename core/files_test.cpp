/*
 * Tests the device file calls against a fresh device root that each test gets from its
 * TestDeviceRoot member, checking both results and the last-error code left by failures. The
 * fixture's Find helper runs FindFirstFileW, FindNextFileW and FindClose in the order they must be
 * called and collects the names. CreateFolderForTest builds nested folders one level at a time,
 * because CreateDirectoryW needs the parent to exist. The tests cover making and removing folders
 * and files, making a missing root, case-insensitive device paths, copying, wildcard search, the
 * module name and the streamed atomic writer.
 */
#include "core/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/last_error.h"
#include "core/unicode.h"
#include "core/test_device_root.h"

namespace {

using platform::TestDeviceRoot;

class FilesTest : public ::testing::Test {
 protected:
  // Returns every name a pattern matches, in the order the calls give them. When FindFirstFileW
  // fails it returns an empty list, so a caller cannot tell "no match" from "missing folder".
  // After the loop the last-error code must be ERROR_NO_MORE_FILES, which shows the listing ended
  // normally and not on an error.
  std::vector<std::u16string> Find(LPCWSTR pattern) {
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW data{};
    HANDLE h = FindFirstFileW(pattern, &data);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
      names.push_back(data.cFileName);
    } while (FindNextFileW(h, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    FindClose(h);
    return names;
  }
  // Creates each prefix that ends before a backslash, then the whole path. The results of the
  // intermediate calls are ignored, so folders that already exist do not stop it; only the last
  // call's result counts. For "\\P\\L\\A" it calls CreateDirectoryW on "\\P", then "\\P\\L", then
  // "\\P\\L\\A". The leading backslash is skipped because sofar is still empty there.
  static bool CreateFolderForTest(LPCWSTR path) {
    std::u16string sofar;
    for (const char16_t* p = path; *p; ++p) {
      if (*p == u'\\' && !sofar.empty()) CreateDirectoryW(sofar.c_str(), nullptr);
      sofar += *p;
    }
    return CreateDirectoryW(sofar.c_str(), nullptr) != FALSE;
  }
  // Each test gets its own device root, and the tests reach its host folder through Root().
  TestDeviceRoot root_;
};

// Takes one folder through its life. A nested create fails while the parent is missing, and a
// second create reports that the folder exists. A folder that is not empty cannot be removed, and
// DeleteFileW refuses folders and missing files. The emptied folder is then removed.
TEST_F(FilesTest, FoldersAndFiles) {
  EXPECT_FALSE(CreateDirectoryW(u"\\a\\b", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  ASSERT_TRUE(CreateDirectoryW(u"\\a", nullptr));
  EXPECT_FALSE(CreateDirectoryW(u"\\a", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  ASSERT_TRUE(platform::WriteFileAtomically(u"\\a\\f.dat", "abc", 3));
  // The folder's attributes must equal DIRECTORY exactly. For the file, only the absence of the
  // DIRECTORY bit is checked, since READONLY may be added.
  EXPECT_EQ(GetFileAttributesW(u"\\a"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesW(u"\\a\\f.dat") & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_EQ(GetFileAttributesW(u"\\a\\none"), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(RemoveDirectoryW(u"\\a"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  EXPECT_FALSE(DeleteFileW(u"\\a"));  // folders are not files
  ASSERT_TRUE(DeleteFileW(u"\\a\\f.dat"));
  EXPECT_FALSE(DeleteFileW(u"\\a\\f.dat"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(RemoveDirectoryW(u"\\a"));
}

// The device always has its root folder; on a fresh machine the host folder
// for it is made, owner-only, by the first folder that goes into it.
TEST_F(FilesTest, TheFirstFolderMakesAMissingDeviceRoot) {
  // Points the device root two levels deep into folders under the test root that do not exist yet.
  const std::string fresh = root_.Root() + "/not/yet";
  setenv("LUNETTA_ROOT", fresh.c_str(), 1);
  // This nested create fails and must leave the host untouched: the root is not made just because
  // a call came in.
  EXPECT_FALSE(CreateDirectoryW(u"\\a\\b", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(std::filesystem::exists(fresh)) << "a failed call makes nothing";
  // The trailing backslash is accepted, and the next call shows that the folder was made.
  ASSERT_TRUE(CreateDirectoryW(u"\\a\\", nullptr));
  ASSERT_TRUE(CreateDirectoryW(u"\\a\\b", nullptr));
  // Every level made on the way, including the intermediate "not" folder, must get owner-only
  // permissions.
  for (const std::string& folder : {root_.Root() + "/not", fresh, fresh + "/a", fresh + "/a/b"}) {
    EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all) << folder;
  }

  // A root that cannot be a folder: the reason is the host's.
  TestDeviceRoot::WriteBytes(root_.Root() + "/file", {1});
  // The root now lies under a regular file, so no folder can be made there, and the failure
  // surfaces as ERROR_PATH_NOT_FOUND.
  setenv("LUNETTA_ROOT", (root_.Root() + "/file/root").c_str(), 1);
  EXPECT_FALSE(CreateDirectoryW(u"\\a", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

// As on the handheld, a device path ignores case: "ann" reaches Ann's folder
// and files, while a new name keeps the case it was typed in and an exact
// match wins over one that differs only in case.
TEST_F(FilesTest, DevicePathsIgnoreCase) {
  // The mixed-case tree is made first, so the lookups below, typed in other cases, must find it.
  ASSERT_TRUE(CreateFolderForTest(u"\\Program Files\\Lunetta\\Ann"));
  ASSERT_TRUE(platform::WriteFileAtomically(u"\\Program Files\\Lunetta\\Ann\\Bleeding.dat", "ab", 2));
  const std::string lunetta = root_.Root() + "/Program Files/Lunetta";
  EXPECT_EQ(GetFileAttributesW(u"\\PROGRAM FILES\\lunetta\\ann\\bleeding.DAT"), FILE_ATTRIBUTE_NORMAL);
  // Writing through a path in different case puts the new file in the existing folder, while the
  // file keeps the case of its own name.
  ASSERT_TRUE(platform::WriteFileAtomically(u"\\program files\\lunetta\\aNN\\Notes.dat", "c", 1));
  EXPECT_TRUE(std::filesystem::is_regular_file(lunetta + "/Ann/Notes.dat"));

  struct Case {
    const char16_t* made;
    const char16_t* typed;
  };
  // Each pair differs only in case across non-ASCII letters, including an accented Greek capital,
  // so case folding must reach beyond ASCII.
  for (const Case& c : {Case{u"Zoë", u"ZOË"}, Case{u"Ærø", u"ærØ"}, Case{u"Łucja", u"łUCJA"}, Case{u"Ольга", u"ОЛЬГА"},
                        Case{u"Σοφία", u"ΣΟΦΊΑ"}}) {
    std::u16string made = std::u16string(u"\\Program Files\\Lunetta\\") + c.made;
    std::u16string typed = std::u16string(u"\\Program Files\\Lunetta\\") + c.typed;
    ASSERT_TRUE(CreateDirectoryW(made.c_str(), nullptr));
    EXPECT_EQ(GetFileAttributesW(typed.c_str()), FILE_ATTRIBUTE_DIRECTORY) << platform::ToUtf8(c.typed);
  }

  // A name that differs only in case from an existing folder counts as taken.
  ASSERT_TRUE(CreateDirectoryW(u"\\Program Files\\Lunetta\\bEa", nullptr));
  EXPECT_TRUE(std::filesystem::is_directory(lunetta + "/bEa"));
  ASSERT_TRUE(CreateDirectoryW(u"\\Program Files\\Lunetta\\bea", nullptr) == FALSE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));

  // Two folders made on the host apart: each name reaches its own.
  std::filesystem::create_directory(lunetta + "/ann");
  // When two host folders differ only in case, the exact match is used rather than the other,
  // case-insensitive one.
  ASSERT_TRUE(platform::WriteFileAtomically(u"\\Program Files\\Lunetta\\ann\\Temperature.dat", "d", 1));
  EXPECT_TRUE(std::filesystem::is_regular_file(lunetta + "/ann/Temperature.dat"));
  EXPECT_FALSE(std::filesystem::exists(lunetta + "/Ann/Temperature.dat"));
}

// The target is checked by size: 12 bytes means the source's contents, 3 means the old ones.
TEST_F(FilesTest, CopyReplacesWholeOrRefuses) {
  ASSERT_TRUE(platform::WriteFileAtomically(u"\\src", "new contents", 12));
  ASSERT_TRUE(platform::WriteFileAtomically(u"\\dst", "old", 3));
  // With failIfExists set, the existing target is refused and keeps its 3 bytes.
  EXPECT_FALSE(CopyFileW(u"\\src", u"\\dst", TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  ASSERT_TRUE(CopyFileW(u"\\src", u"\\dst", FALSE));
  EXPECT_EQ(TestDeviceRoot::ReadBytes(root_.Root() + "/dst").size(), 12u);
  EXPECT_FALSE(CopyFileW(u"\\missing", u"\\dst", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // A copy into a missing folder fails and must leave the earlier target as it was.
  EXPECT_FALSE(CopyFileW(u"\\src", u"\\no\\dst", FALSE));
  EXPECT_EQ(TestDeviceRoot::ReadBytes(root_.Root() + "/dst").size(), 12u);
}

// The names start with a dot, a digit and upper-case letters, and one has no extension, so the
// ordering and "*.*" are both exercised.
TEST_F(FilesTest, FindListsMatchingNamesInOrder) {
  ASSERT_TRUE(CreateDirectoryW(u"\\b", nullptr));
  ASSERT_TRUE(CreateDirectoryW(u"\\b\\07-Mar-2006 14-05", nullptr));
  ASSERT_TRUE(CreateDirectoryW(u"\\b\\.hidden", nullptr));
  for (LPCWSTR f : {u"\\b\\Notes.dat", u"\\b\\Bleeding.dat", u"\\b\\README"}) {
    ASSERT_TRUE(platform::WriteFileAtomically(f, "x", 1));
  }
  // The order is by code unit: "." sorts before digits, and digits before upper-case letters.
  // "*.*" also lists the name without a dot and the dot-named folder.
  EXPECT_EQ(Find(u"\\b\\*.*"),
            (std::vector<std::u16string>{u".hidden", u"07-Mar-2006 14-05", u"Bleeding.dat", u"Notes.dat", u"README"}));
  EXPECT_EQ(Find(u"\\b\\*.dat"), (std::vector<std::u16string>{u"Bleeding.dat", u"Notes.dat"}));
  // ? stands for exactly one character.
  EXPECT_EQ(Find(u"\\b\\N?tes.*"), (std::vector<std::u16string>{u"Notes.dat"}));
  WIN32_FIND_DATAW data{};
  // A folder with no match and a missing folder are told apart by the error code.
  EXPECT_EQ(FindFirstFileW(u"\\b\\*.txt", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindFirstFileW(u"\\nowhere\\*.*", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // The found entry's attributes are filled in as well: a folder reports DIRECTORY alone.
  HANDLE h = FindFirstFileW(u"\\b\\07*", &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  FindClose(h);
}

TEST_F(FilesTest, ModuleFileNameIsInTheProgramFolder) {
  WCHAR path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // The expected name ends in this test executable's name.
  EXPECT_EQ(std::u16string(path, n), u"\\Program Files\\Lunetta\\core_tests");
  WCHAR small[10];
  // With a 10-unit buffer, 9 characters and the terminator fit. The call returns the size rather
  // than the count written, and sets ERROR_INSUFFICIENT_BUFFER.
  EXPECT_EQ(GetModuleFileNameW(nullptr, small, 10), 10u);
  EXPECT_EQ(std::u16string(small), u"\\Program ");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

// The writer targets the host path of a device file, streams new bytes and is destroyed without
// Commit.
TEST_F(FilesTest, UncommittedWriterLeavesTheOldFile) {
  ASSERT_TRUE(platform::WriteFileAtomically(u"\\r", "old", 3));
  {
    platform::AtomicFileWriter w;
    ASSERT_TRUE(w.Open(root_.Root() + "/r"));
    ASSERT_TRUE(w.Write("new", 3));
  }  // abandoned, as by a failure half-way
  // The old bytes stay, and the root holds only that one file, so the temporary file was removed
  // as well.
  EXPECT_EQ(TestDeviceRoot::ReadBytes(root_.Root() + "/r"), (std::vector<unsigned char>{'o', 'l', 'd'}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_.Root()), std::filesystem::directory_iterator()), 1);
}

}  // namespace
