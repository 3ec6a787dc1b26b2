#include "resources/strings/string_table.h"

#include <gtest/gtest.h>

#include <string>

#include "core/last_error.h"

namespace {

TEST(StringTableTest, DataFileTextsAreExact) {
  // Shown to users as they stand, spelling included.
  EXPECT_EQ(std::u16string(StringTableText(IDS_FILE_DOES_NOT_EXIST)), u"The file does not exist");
  EXPECT_EQ(std::u16string(StringTableText(IDS_FILE_CORRUPTED)), u"Data file is corrupted or wrong type");
  EXPECT_EQ(std::u16string(StringTableText(IDS_USER_PASSWORD_INVALID)), u"User/Password invalid");
  EXPECT_EQ(std::u16string(StringTableText(IDS_RESTORE_CONFIRM)), u"Restore from backup and lose current data?");
  EXPECT_NE(StringTableText(IDS_INVALID_USER_NAME), nullptr);
  EXPECT_EQ(StringTableText(57349), nullptr);  // a code without text shows no box
}

// Codes below the program's own are the system's: their numbers are also
// those of day texts, which must never stand for a failure.
TEST(StringTableTest, ErrorCodesHaveWordsOfTheirOwnKind) {
  const struct {
    DWORD code;
    const char16_t* words;
  } cases[] = {
      {IDS_FILE_CORRUPTED, u"Data file is corrupted or wrong type"},
      {ERROR_PATH_NOT_FOUND, u"A folder on the way does not exist"},
      {ERROR_ACCESS_DENIED, u"Access denied"},  // 5, also "Cycle start. "
      {ERROR_WRITE_FAULT, u"Reading or writing failed"},  // 29, also a day text
      {ERROR_DISK_FULL, u"The disk is full"},
      {57349, nullptr},  // neither
      {1400, nullptr},
  };
  for (const auto& c : cases) {
    const LPCWSTR words = ErrorCodeText(c.code);
    if (!c.words) {
      EXPECT_EQ(words, nullptr) << c.code;
    } else {
      ASSERT_NE(words, nullptr) << c.code;
      EXPECT_EQ(std::u16string(words), c.words) << c.code;
    }
  }
}

TEST(StringTableTest, LoadStringTextCutsAndTerminates) {
  WCHAR buf[8] = {u'x'};
  EXPECT_EQ(LoadStringText(IDS_BACKUP_FAILS, buf, 8), 7);
  EXPECT_EQ(std::u16string(buf), u"Backup ");
  EXPECT_EQ(LoadStringText(2, buf, 8), 0);
  EXPECT_EQ(buf[0], 0);
}

}  // namespace
