/*
 * Tests the path helpers on a test device. It covers the one-backslash joint and the cut of an
 * overlong join, the program and user folders, creating nested folders, and which user names are
 * refused.
 */
#include "storage/folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/test_device_root.h"

namespace {

TEST(FoldersTest, AppendPathPutsExactlyOneBackslashAtTheJoint) {
  struct Case {
    const char16_t* path;
    const char16_t* part;
  } cases[] = {{u"\\A\\", u"\\b"}, {u"\\A", u"b"}, {u"\\A\\", u"b"}, {u"\\A", u"\\b"}};
  for (const Case& c : cases) {
    WCHAR buf[MAX_PATH];
    // copy writes no terminator, so the next line adds one.
    std::u16string(c.path).copy(buf, MAX_PATH);
    buf[std::u16string(c.path).size()] = 0;
    EXPECT_TRUE(AppendPath(buf, MAX_PATH, c.part));
    EXPECT_EQ(std::u16string(buf), u"\\A\\b");
  }
  // Six units leave room for five characters: "\A\bc" fits, and "d" does not.
  WCHAR small[6] = u"\\A";
  EXPECT_FALSE(AppendPath(small, 6, u"bcdef"));
  EXPECT_EQ(std::u16string(small), u"\\A\\bc");
}

TEST(FoldersTest, ProgramFolderAndUserFolder) {
  WCHAR buf[MAX_PATH];
  EXPECT_EQ(std::u16string(ProgramFolder(buf, MAX_PATH)), u"\\Program Files\\Lunetta\\");
  ASSERT_TRUE(UserFolder(u"Ann", buf, MAX_PATH));
  EXPECT_EQ(std::u16string(buf), u"\\Program Files\\Lunetta\\Ann");
}

TEST(FoldersTest, CreateFolderPathMakesTheMissingParents) {
  platform::TestDeviceRoot root;
  // Each test gets a fresh device root, so nothing exists yet.
  EXPECT_FALSE(IsFolder(u"\\a"));
  ASSERT_TRUE(CreateFolderPath(u"\\a\\b\\c"));
  EXPECT_TRUE(IsFolder(u"\\a\\b\\c"));
  // A trailing backslash on an existing folder still counts as success.
  EXPECT_TRUE(CreateFolderPath(u"\\a\\b\\"));
  // A file in the way is not a folder, and nothing can be made below it.
  platform::TestDeviceRoot::WriteBytes(root.Root() + "/a/file", {1});
  EXPECT_FALSE(IsFolder(u"\\a\\file"));
  EXPECT_FALSE(CreateFolderPath(u"\\a\\file\\d"));
}

TEST(FoldersTest, UserNamesThatCannotBeFolderNames) {
  for (const char16_t* good : {u"Ann", u"Marie-Luise", u"Zo\u00eb", u"a.b", u"...", u"\U0001F319 moon",
                               u"1234567890123456789012345678901"}) {
    EXPECT_TRUE(IsValidUserName(good)) << std::filesystem::path(std::u16string(good)).string();
  }
  for (const char16_t* bad : {u"", u".", u"..", u"a/b", u"/", u"a\\b", u"\\", u"new\nline", u"del\u007f",
                              u"c1\u0085", u"half \xd800", u"\xdc00", u"12345678901234567890123456789012"}) {
    EXPECT_FALSE(IsValidUserName(bad)) << std::filesystem::path(std::u16string(bad)).string();
  }
  EXPECT_FALSE(IsValidUserName(nullptr));
}

}  // namespace
