#include "resources/strings/string_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StringTableTest, DataFileTextsAreExact) {
  // Shown to users as they stand, spelling included.
  EXPECT_EQ(std::u16string(StringTableText(IDS_FILE_DOES_NOT_EXIST)), u"The file does not exist");
  EXPECT_EQ(std::u16string(StringTableText(IDS_FILE_CORRUPTED)), u"Data file is corupted or wrong type");
  EXPECT_EQ(std::u16string(StringTableText(IDS_USER_PASSWORD_INVALID)), u"User/Password invalid");
  EXPECT_EQ(std::u16string(StringTableText(IDS_RESTORE_CONFIRM)), u"Restore from backup and loose current data?");
  EXPECT_NE(StringTableText(IDS_INVALID_USER_NAME), nullptr);
  EXPECT_EQ(StringTableText(57349), nullptr);  // a code without text shows no box
}

TEST(StringTableTest, LoadStringTextCutsAndTerminates) {
  WCHAR buf[8] = {u'x'};
  EXPECT_EQ(LoadStringText(IDS_BACKUP_FAILS, buf, 8), 7);
  EXPECT_EQ(std::u16string(buf), u"Backup ");
  EXPECT_EQ(LoadStringText(2, buf, 8), 0);
  EXPECT_EQ(buf[0], 0);
}

}  // namespace
