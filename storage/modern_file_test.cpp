#include "storage/modern_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/last_error.h"
#include "core/test_device_root.h"
#include "resources/strings/string_table.h"
#include "storage/data_file.h"
#include "storage/diary_key.h"
#include "storage/user_store.h"

namespace {

using Bytes = std::vector<unsigned char>;
using platform::TestDeviceRoot;
namespace fs = std::filesystem;

// Limits that make a real derivation cheap enough for a test.
constexpr KdfLimits CHEAP{1, 8};
constexpr BYTE KEY_BYTES[MODERN_KEY_SIZE] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
constexpr BYTE SALT[MODERN_SALT_SIZE] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
constexpr BYTE OTHER_SALT[MODERN_SALT_SIZE] = {9};
constexpr const char* FILES[4] = {"Temperature.dat", "Bleeding.dat", "Notes.dat", "NotePages.dat"};

DiaryKey TestKey(const BYTE (&salt)[MODERN_SALT_SIZE] = SALT) { return DiaryKey::ModernFromBytes(KEY_BYTES, salt, CHEAP); }

SYSTEMTIME Day(WORD y, WORD m, WORD d) { return SYSTEMTIME{y, m, 0, d, 12, 0, 0, 0}; }

class ModernFileTest : public ::testing::Test {
 protected:
  fs::path Folder(const char* user = "Ann") const { return TestDeviceRoot::Host(u"\\Program Files\\Lunetta\\") + user; }
  Bytes Read(const char* file, const char* user = "Ann") const { return TestDeviceRoot::ReadBytes((Folder(user) / file).string()); }
  void Write(const char* file, const Bytes& b, const char* user = "Ann") const {
    fs::create_directories(Folder(user));
    TestDeviceRoot::WriteBytes((Folder(user) / file).string(), b);
  }

  // A diary with something in every table, saved once with key.
  void MakeDiary(const DiaryKey& key, LPCWSTR user = u"Ann") {
    UserStore store;
    ASSERT_TRUE(store.Open(user, key));
    Fill(store);
    ASSERT_TRUE(store.Save(user, key));
  }
  static void Fill(UserStore& store) {
    store.SetCurrentDay(Day(2006, 2, 6));
    ASSERT_TRUE(store.SetBleeding(2));
    ASSERT_TRUE(store.SetTemperature(9810));
    ASSERT_TRUE(store.SetNoteMarks(NOTE_CRAMPS));
    ASSERT_TRUE(store.SetNoteText(u"A note longer than one page of thirty-four units"));
    store.SetCurrentDay(Day(2006, 2, 7));
    ASSERT_TRUE(store.SetTemperature(9790));
  }
  static void ExpectFilled(UserStore& store) {
    EXPECT_EQ(store.GetBleeding(Day(2006, 2, 6)), 2);
    EXPECT_EQ(store.GetTemperature(Day(2006, 2, 6)), 9810);
    EXPECT_EQ(store.GetTemperature(Day(2006, 2, 7)), 9790);
    EXPECT_EQ(store.GetNoteMarks(Day(2006, 2, 6)), NOTE_CRAMPS);
    auto text = store.GetNoteText(Day(2006, 2, 6));
    ASSERT_TRUE(text);
    EXPECT_EQ(std::u16string(text.get()), u"A note longer than one page of thirty-four units");
  }

  // Opens with key; false with the code and the file the failure names.
  bool OpenAnn(const DiaryKey& key, DWORD* code = nullptr, std::u16string* file = nullptr) {
    UserStore store;
    SetLastError(0);
    const bool ok = store.Open(u"Ann", key);
    if (code) *code = ok ? 0 : GetLastError();
    if (file) {
      const std::u16string detail = platform::FailureDetailText();  // "Notes.dat in <folder>: <cause>"
      *file = detail.substr(0, detail.find(u" in "));
    }
    return ok;
  }

  TestDeviceRoot root_;
};

TEST_F(ModernFileTest, BothFormatsRoundTripThroughTheStore) {
  for (int kind = 0; kind < 3; ++kind) {
    const DiaryKey key = kind == 0 ? TestKey() : kind == 1 ? DiaryKey::Handheld(u"Luna2006") : DiaryKey();
    fs::remove_all(Folder());
    MakeDiary(key);
    UserStore back;
    ASSERT_TRUE(back.Open(u"Ann", key));
    ExpectFilled(back);
    const Bytes bleeding = Read("Bleeding.dat");
    ASSERT_GE(bleeding.size(), 4u);
    EXPECT_EQ(bleeding[0], key.Format() == DataFormat::MODERN ? 0x89 : 'L');
  }
  // A sealed file holds its records and nothing in the clear: a 1-record file
  // is header, record and tag.
  EXPECT_EQ(Read("Bleeding.dat").size(), 4u + 8u);  // the last diary was handheld
  fs::remove_all(Folder());
  MakeDiary(TestKey());
  EXPECT_EQ(Read("Bleeding.dat").size(), MODERN_HEADER_SIZE + 8 + MODERN_TAG_SIZE);
}

TEST_F(ModernFileTest, EqualSavesGiveDifferentBytesAndEmptyTablesKeepTheirFile) {
  const DiaryKey key = TestKey();
  MakeDiary(key);
  const Bytes first = Read("Notes.dat");
  UserStore store;
  ASSERT_TRUE(store.Open(u"Ann", key));
  store.MarkAllModified();
  ASSERT_TRUE(store.Save(u"Ann", key));
  EXPECT_NE(Read("Notes.dat"), first) << "a fresh nonce at every save";

  // Emptied: the file stays, without records, so that its absence would show.
  ASSERT_TRUE(store.SetNoteMarks(0, Day(2006, 2, 6)));
  ASSERT_TRUE(store.Save(u"Ann", key));
  EXPECT_EQ(Read("Notes.dat").size(), MODERN_HEADER_SIZE + MODERN_TAG_SIZE);
  EXPECT_TRUE(OpenAnn(key));
}

// Every bit of a sealed file, every cut and every extension is refused, and
// the table is left empty.
TEST_F(ModernFileTest, EveryBitFlipCutAndExtensionIsRefused) {
  const DiaryKey key = TestKey();
  MakeDiary(key);
  const Bytes good = Read("Bleeding.dat");
  const LPCWSTR path = u"\\Program Files\\Lunetta\\Ann\\Bleeding.dat";
  auto refused = [&](const Bytes& file, DWORD* code) {
    Write("Bleeding.dat", file);
    RecordTable<std::int32_t> table;
    table.Set(0x07D60101, 1);
    SetLastError(0);
    const bool loaded = LoadDataFile(table, path, key);
    *code = GetLastError();
    return !loaded && table.count == 0;
  };
  DWORD code = 0;
  for (size_t bit = 0; bit < good.size() * 8; ++bit) {
    Bytes bad = good;
    bad[bit / 8] ^= static_cast<BYTE>(1u << (bit % 8));
    ASSERT_TRUE(refused(bad, &code)) << "bit " << bit;
    // Past the magic, a flipped bit is damage, never a wrong password.
    if (bit >= 64) {
      ASSERT_EQ(code, IDS_FILE_DAMAGED) << "bit " << bit;
    }
  }
  for (size_t size = 0; size < good.size(); ++size) {
    ASSERT_TRUE(refused(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size)), &code)) << size;
  }
  for (size_t extra : {1, 8, 16, 72}) {
    Bytes longer = good;
    longer.resize(good.size() + extra, 0);
    EXPECT_TRUE(refused(longer, &code)) << extra;
    EXPECT_EQ(code, IDS_FILE_DAMAGED);
  }
  Write("Bleeding.dat", good);
  EXPECT_TRUE(OpenAnn(key));
}

TEST_F(ModernFileTest, SwappedFilesAreFoundAndNamed) {
  const DiaryKey key = TestKey();
  MakeDiary(key);
  const Bytes notes = Read("Notes.dat"), bleeding = Read("Bleeding.dat");
  DWORD code = 0;
  std::u16string file;

  // The same size of record, but another file's seal.
  Write("Bleeding.dat", notes);
  EXPECT_FALSE(OpenAnn(key, &code, &file));
  EXPECT_EQ(code, IDS_FILE_DAMAGED);
  EXPECT_EQ(file, u"Bleeding.dat");
  Write("Bleeding.dat", bleeding);

  // Another user's diary: her salt.
  const DiaryKey bea = TestKey(OTHER_SALT);
  MakeDiary(bea, u"Bea");
  Write("Notes.dat", Read("Notes.dat", "Bea"));
  EXPECT_FALSE(OpenAnn(key, &code, &file));
  EXPECT_EQ(code, IDS_FILES_MISMATCHED);
  EXPECT_EQ(file, u"Notes.dat");
  Write("Notes.dat", notes);

  // A file of an older save, put back after two more saves.
  const Bytes oldTemperature = Read("Temperature.dat");
  for (int i = 0; i < 2; ++i) {
    UserStore store;
    ASSERT_TRUE(store.Open(u"Ann", key));
    ASSERT_TRUE(store.SetNoteMarks(NOTE_PMS + i, Day(2006, 2, 6)));
    ASSERT_TRUE(store.Save(u"Ann", key));
  }
  const Bytes newTemperature = Read("Temperature.dat");
  Write("Temperature.dat", oldTemperature);
  EXPECT_FALSE(OpenAnn(key, &code, &file));
  EXPECT_EQ(code, IDS_FILES_MISMATCHED);
  Write("Temperature.dat", newTemperature);

  // A file taken away.
  fs::remove(Folder() / "NotePages.dat");
  EXPECT_FALSE(OpenAnn(key, &code, &file));
  EXPECT_EQ(code, IDS_FILES_MISMATCHED);
  EXPECT_EQ(file, u"NotePages.dat");
}

// What a kill between two files of one save leaves: the files it reached are
// one save ahead. That must open, and the next save makes the set whole.
TEST_F(ModernFileTest, ASaveCutShortBetweenFilesStillOpens) {
  const DiaryKey key = TestKey();
  MakeDiary(key);
  std::vector<Bytes> before;
  for (const char* f : FILES) before.push_back(Read(f));
  UserStore store;
  ASSERT_TRUE(store.Open(u"Ann", key));
  ASSERT_TRUE(store.SetBleeding(3));  // CurrentDay is today here
  ASSERT_TRUE(store.Save(u"Ann", key));
  std::vector<Bytes> after;
  for (const char* f : FILES) after.push_back(Read(f));
  for (int reached = 0; reached <= 4; ++reached) {
    for (int i = 0; i < 4; ++i) Write(FILES[i], i < reached ? after[i] : before[i]);
    UserStore cut;
    ASSERT_TRUE(cut.Open(u"Ann", key)) << reached;
    ExpectFilled(cut);
    ASSERT_TRUE(cut.Save(u"Ann", key));
    EXPECT_TRUE(OpenAnn(key)) << reached;
  }
}

TEST_F(ModernFileTest, WrongPasswordIsToldApartFromDamage) {
  DiaryKey key;
  ASSERT_TRUE(MakeDiaryKey(u"Ann", u"rose", DataFormat::MODERN, CHEAP, &key));
  ASSERT_EQ(key.Format(), DataFormat::MODERN);
  MakeDiary(key);

  DiaryKey wrong;
  ASSERT_TRUE(MakeDiaryKey(u"Ann", u"tulip", DataFormat::MODERN, CHEAP, &wrong));
  DWORD code = 0;
  EXPECT_FALSE(OpenAnn(wrong, &code));
  EXPECT_EQ(code, IDS_USER_PASSWORD_INVALID);

  DiaryKey right;
  ASSERT_TRUE(MakeDiaryKey(u"Ann", u"rose", DataFormat::MODERN, CHEAP, &right));
  EXPECT_TRUE(OpenAnn(right));

  // The first file's header damaged: the key comes from the next one, and
  // the damaged file is named.
  Bytes temperature = Read("Temperature.dat");
  temperature[20] ^= 1;  // the salt
  Write("Temperature.dat", temperature);
  ASSERT_TRUE(MakeDiaryKey(u"Ann", u"rose", DataFormat::MODERN, CHEAP, &right));
  std::u16string file;
  EXPECT_FALSE(OpenAnn(right, &code, &file));
  EXPECT_EQ(code, IDS_FILE_DAMAGED);
  EXPECT_EQ(file, u"Temperature.dat");
}

TEST_F(ModernFileTest, PasswordsInAnyScriptAreDistinctAndNormalised) {
  struct Case {
    const char16_t* password;
    const char* nfc;
  } cases[] = {
      {u"пароль", "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C"},
      {u"парол", "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB"},
      {u"密码", "\xE5\xAF\x86\xE7\xA0\x81"},
      {u"密碼", "\xE5\xAF\x86\xE7\xA2\xBC"},
      {u"\U0001F319", "\xF0\x9F\x8C\x99"},
      {u"\U0001F31B", "\xF0\x9F\x8C\x9B"},
      {u"??????", "??????"},
      {u"cafe\u0301", "caf\xC3\xA9"},  // composed: the same as typing é
      {u"\u212B", "\xC3\x85"},         // the Angstrom sign is Å
      {u"", ""},
  };
  std::vector<std::string> checks;
  for (const Case& c : cases) {
    char utf8[64];
    const size_t n = PasswordUtf8Nfc(c.password, utf8, sizeof utf8);
    ASSERT_LT(n, sizeof utf8);
    EXPECT_EQ(std::string(utf8, n), c.nfc);
    DiaryKey key;
    ASSERT_TRUE(DiaryKey::DeriveModern(c.password, SALT, CHEAP, &key));
    checks.emplace_back(reinterpret_cast<const char*>(key.KeyCheck()), MODERN_KEY_CHECK_SIZE);
  }
  for (size_t i = 0; i < checks.size(); ++i) {
    for (size_t j = i + 1; j < checks.size(); ++j) EXPECT_NE(checks[i], checks[j]) << i << " " << j;
  }
  DiaryKey composed;
  ASSERT_TRUE(DiaryKey::DeriveModern(u"caf\u00E9", SALT, CHEAP, &composed));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(composed.KeyCheck()), MODERN_KEY_CHECK_SIZE), checks[7]);
}

TEST_F(ModernFileTest, TheHandheldFormatRefusesWhatItCannotHold) {
  for (const char16_t* ok : {u"Luna2006", u"café", u"€uro", u"a?b", u""}) EXPECT_TRUE(CanBeHandheldPassword(ok));
  for (const char16_t* bad : {u"пароль", u"密码", u"\U0001F319", u"cafe\u0301"}) EXPECT_FALSE(CanBeHandheldPassword(bad));
  DiaryKey key;
  SetLastError(0);
  EXPECT_FALSE(MakeDiaryKey(u"Ann", u"пароль", DataFormat::HANDHELD, CHEAP, &key));
  EXPECT_EQ(GetLastError(), IDS_PASSWORD_NOT_HANDHELD);
  ASSERT_TRUE(MakeDiaryKey(u"Ann", u"пароль", DataFormat::MODERN, CHEAP, &key));
  EXPECT_EQ(key.Format(), DataFormat::MODERN);
}

// A conversion is one save under the new key; a kill between its files
// leaves some files in each format. Whatever point it stopped at, the diary
// opens whole with the password, and the next save finishes the conversion.
TEST_F(ModernFileTest, AConversionCutShortLeavesTheDiaryWhole) {
  const DiaryKey handheld = DiaryKey::Handheld(u"Luna2006");
  {
    UserStore store;
    ASSERT_TRUE(store.Open(u"Ann", handheld));
    Fill(store);
    ASSERT_TRUE(store.SetNoteMarks(0, Day(2006, 2, 6)));  // no Notes.dat in the handheld diary
    ASSERT_TRUE(store.Save(u"Ann", handheld));
  }
  ASSERT_FALSE(fs::exists(Folder() / "Notes.dat"));
  std::vector<std::optional<Bytes>> before, after;
  auto snapshot = [&](std::vector<std::optional<Bytes>>* files) {
    files->clear();
    for (const char* f : FILES) {
      files->push_back(fs::exists(Folder() / f) ? std::optional<Bytes>(Read(f)) : std::nullopt);
    }
  };
  snapshot(&before);
  DiaryKey modern;
  ASSERT_TRUE(DiaryKey::NewModern(u"Luna2006", CHEAP, &modern));
  {
    UserStore store;
    ASSERT_TRUE(store.Open(u"Ann", handheld));
    store.MarkAllModified();
    ASSERT_TRUE(store.Save(u"Ann", modern));
  }
  snapshot(&after);

  for (int reached = 0; reached <= 4; ++reached) {
    for (int i = 0; i < 4; ++i) {
      const std::optional<Bytes>& file = i < reached ? after[i] : before[i];
      fs::remove(Folder() / FILES[i]);
      if (file) Write(FILES[i], *file);
    }
    DiaryKey key;
    ASSERT_TRUE(MakeDiaryKey(u"Ann", u"Luna2006", DataFormat::MODERN, CHEAP, &key)) << reached;
    EXPECT_EQ(key.Format(), reached == 0 ? DataFormat::HANDHELD : DataFormat::MODERN);
    UserStore store;
    ASSERT_TRUE(store.Open(u"Ann", key)) << reached;
    EXPECT_EQ(store.GetBleeding(Day(2006, 2, 6)), 2);
    EXPECT_EQ(store.GetTemperature(Day(2006, 2, 7)), 9790);
    EXPECT_EQ(store.GetNoteMarks(Day(2006, 2, 6)), 0u);
    if (reached == 0) continue;
    ASSERT_TRUE(store.Save(u"Ann", key));  // finishes the conversion
    for (const char* f : FILES) EXPECT_EQ(Read(f)[0], 0x89) << f << " after " << reached;
  }
}

}  // namespace
