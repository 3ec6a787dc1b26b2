/*
 * Tests for the CSV export and import. A random diary exported from one user and applied to
 * another must give byte-identical data files. Every plausible temperature must survive the
 * Celsius round trip. A tracker-style file with a byte-order mark, CRLF, quoted notes and extra
 * columns must map to the documented values and summary. Long notes must be cut without splitting
 * a character, and malformed input must fail with a line-numbered message. Each test gets its own
 * TestDeviceRoot, built for the same day as kToday.
 */
#include "tool/csv.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/test_device_root.h"
#include "storage/user_store.h"

namespace {

using platform::TestDeviceRoot;
using tool::CsvImport;

// Packs the year above bit 16, the month into bits 8 to 15 and the day into bits 0 to 7, then
// unpacks that DateKey; 2006-03-10 becomes 2006 << 16 | 3 << 8 | 10.
SYSTEMTIME Day(int y, int m, int d) { return FromDateKey(static_cast<DateKey>(y << 16 | m << 8 | d)); }

// Passed to ReadCsv as today, so a row after 2006-03-10 that carries temperature or bleeding is
// refused, as the 2006-03-11 case below shows.
const SYSTEMTIME kToday = Day(2006, 3, 10);

// Host path of one of a user's data files, so the tests can compare Ann's and Bea's files
// directly.
std::string UserFile(const char16_t* user, const char* file) {
  return TestDeviceRoot::Host((std::u16string(u"\\Program Files\\Lunetta\\") + user).c_str()) + "/" + file;
}

// A failed read is reported with its error text, but the partial import is still returned, so the
// calling test runs on and shows its own mismatches too.
CsvImport Read(const std::string& text) {
  CsvImport import;
  std::string error;
  EXPECT_TRUE(tool::ReadCsv(text, kToday, &import, &error)) << error;
  return import;
}

// 0 to 0x7FFFFFFF spans every packed DateKey, so the whole diary is exported.
std::string Export(UserStore& store) { return tool::ExportCsv(store, 0, 0x7FFFFFFF); }

// A day without a note reads as the empty string.
std::u16string Note(UserStore& store, const SYSTEMTIME& day) {
  const auto text = store.GetNoteText(day);
  return text ? text.get() : u"";
}

class CsvTest : public ::testing::Test {
 protected:
  // A fresh device root per test, so users written in one test are not seen by another.
  TestDeviceRoot root_{"2006-03-10T12:00"};
};

// Any diary the program can make goes out and comes back into an empty user
// as the same files, byte for byte (notes edited in date order, since the
// file keeps the order of the last edit and a CSV has only dates).
TEST_F(CsvTest, ARandomDiaryComesBackAsTheSameFiles) {
  // The fixed seed gives the same diary on every run, so a failure can be reproduced.
  std::mt19937 random(2006);
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  {
    UserStore store;
    SYSTEMTIME day = Day(2001, 1, 1);
    // Steps of 1 to 3 days up to kToday leave gaps. On each visited day the chances are 3 in 4 for
    // a temperature in 9400..10200, 1 in 6 for bleeding, 1 in 10 for marks 1..3, and 1 in 8 for a
    // note.
    for (; !IsLater(day, kToday); day = AddDays(day, pick(1, 3))) {
      store.SetCurrentDay(day);
      if (pick(0, 3) > 0) store.SetTemperature(pick(9400, 10200));
      if (pick(0, 5) == 0) store.SetBleeding(pick(1, 3));
      if (pick(0, 9) == 0) store.SetNoteMarks(static_cast<std::uint32_t>(pick(1, 3)), day);
      if (pick(0, 7) == 0) {
        std::u16string text;
        const int length = pick(1, 127);
        // The alphabet has 11 code units, indexed 0..10: a, b, comma, space, quote, LF, CR, tab,
        // z, é and €. It covers every character CSV quoting must handle, plus two non-ASCII ones.
        for (int i = 0; i < length; ++i) text += u"ab, \"\n\r\tzé€"[pick(0, 10)];
        store.SetNoteText(text.c_str(), day);
      }
    }
    // ReadCsv refuses only temperature and bleeding after today, so this note five days ahead must
    // still make the round trip.
    store.SetNoteText(u"\U0001F319 moon", AddDays(kToday, 5));  // notes may lie ahead
    ASSERT_TRUE(store.Save(u"Ann", DiaryKey::Handheld(u"Luna2006")));
  }
  UserStore ann;
  ASSERT_TRUE(ann.Open(u"Ann", DiaryKey::Handheld(u"Luna2006")));
  const std::string csv = Export(ann);
  const CsvImport import = Read(csv);
  UserStore bea;
  ASSERT_TRUE(bea.Open(u"Bea", DiaryKey::Handheld(u"Luna2006")));
  ASSERT_TRUE(tool::ApplyCsv(import, bea));
  ASSERT_TRUE(bea.Save(u"Bea", DiaryKey::Handheld(u"Luna2006")));
  // The size check makes sure the equal files really hold the generated records, not just headers.
  for (const char* file : {"Temperature.dat", "Bleeding.dat", "Notes.dat", "NotePages.dat"}) {
    const auto bytes = TestDeviceRoot::ReadBytes(UserFile(u"Ann", file));
    EXPECT_GT(bytes.size(), 100u) << file;
    EXPECT_EQ(TestDeviceRoot::ReadBytes(UserFile(u"Bea", file)), bytes) << file;
  }
  // Exporting the rebuilt diary must give the very same text, so export depends only on the stored
  // values.
  EXPECT_EQ(Export(bea), csv);
}

// Every plausible temperature goes out as Celsius and comes back the same.
TEST_F(CsvTest, EveryPlausibleTemperatureComesBackExactly) {
  UserStore store;
  SYSTEMTIME day = Day(1990, 1, 1);
  // One reading per day from 1990 on, covering every hundredth from 7700 through 11300.
  for (std::int32_t t = tool::CSV_LOWEST_TEMPERATURE; t <= tool::CSV_HIGHEST_TEMPERATURE; ++t, day = AddDays(day, 1)) {
    store.SetCurrentDay(day);
    // When t equals NO_TEMPERATURE, the value GetTemperature returns for a day without one, t + 1
    // is stored instead, so that day still holds a reading.
    store.SetTemperature(t == NO_TEMPERATURE ? t + 1 : t);
  }
  const CsvImport import = Read(Export(store));
  // The comparison by index assumes export writes the days in the same date order as the
  // temperature table.
  ASSERT_EQ(import.days.size(), static_cast<size_t>(store.TemperatureTable.count));
  for (std::int32_t i = 0; i < store.TemperatureTable.count; ++i) {
    ASSERT_EQ(import.days[static_cast<size_t>(i)].temperature, store.TemperatureTable.data[i].value) << i;
  }
  // 9779 is 97.79 F: (97.79 - 32) × 5 / 9 = 36.55 exactly. 9803 gives 36.6833…, and 36.68 would
  // convert back to 9802, so a third decimal is needed. 3110 gives -0.90 × 5 / 9 = -0.50.
  EXPECT_EQ(tool::CelsiusText(9779), "36.55");  // two decimals whenever they suffice
  EXPECT_EQ(tool::CelsiusText(9803), "36.683");
  EXPECT_EQ(tool::CelsiusText(3200), "0.00");
  EXPECT_EQ(tool::CelsiusText(3110), "-0.50");
}

// A file written the way the trackers write theirs: the whole header, quoted
// notes, true/false, empty cells, CRLF, a byte-order mark.
TEST_F(CsvTest, ATrackersFileComesInWithTheDocumentedMapping) {
  // All 49 tracker columns. row() addresses cells by their index here: 0 date, 5 bleeding.value,
  // 15 note.value, 29 pain.cramps, 38 mood.happy, 47 mood.other, 48 mood.note.
  std::string header =
      "date,temperature.value,temperature.exclude,temperature.time,temperature.note,bleeding.value,"
      "bleeding.exclude,mucus.feeling,mucus.texture,mucus.value,mucus.exclude,cervix.opening,cervix.firmness,"
      "cervix.position,cervix.exclude,note.value,desire.value,sex.solo,sex.partner,sex.condom,sex.pill,sex.iud,"
      "sex.patch,sex.ring,sex.implant,sex.diaphragm,sex.none,sex.other,sex.note,pain.cramps,pain.ovulationPain,"
      "pain.headache,pain.backache,pain.nausea,pain.tenderBreasts,pain.migraine,pain.other,pain.note,mood.happy,"
      "mood.sad,mood.stressed,mood.balanced,mood.fine,mood.anxious,mood.energetic,mood.fatigue,mood.angry,"
      "mood.other,mood.note";
  // Cells by column, the rest empty.
  const auto row = [](std::vector<std::pair<int, std::string>> cells) {
    std::vector<std::string> all(49);
    for (auto& [i, v] : cells) all[static_cast<size_t>(i)] = v;
    std::string out;
    for (size_t i = 0; i < all.size(); ++i) out += (i ? "," : "") + all[i];
    // Every row ends in CRLF to exercise the CRLF reading.
    return out + "\r\n";
  };
  // The 2006-03-03 row gives nothing to set: its bleeding is excluded, and mood.other with
  // "irritable" is only counted as ignored. So four dated rows yield 3 days. The all-empty row and
  // the trailing blank line add none.
  const std::string csv =
      "\xEF\xBB\xBF" + header + "\r\n" +
      row({{0, "2006-03-01"}, {1, "36.55"}, {2, "false"}, {3, "07:15"}, {5, "2"}, {6, "false"},
           {15, "\"Cramps all day, \"\"bad\"\"\r\nslept early\""}, {29, "true"}, {30, "false"}, {38, "true"}}) +
      row({{0, "2006-03-02"}, {1, "36.4"}, {2, "true"}, {5, "0"}, {9, "1"}, {47, "TRUE"}, {48, "PMS"}}) +
      row({{0, "2006-03-03"}, {5, "3"}, {6, "true"}, {47, "true"}, {48, "irritable"}}) +
      row({{0, "2006-03-04"}, {1, "36.123456789"}, {29, "false"}}) +
      row({}) + "\r\n";
  const CsvImport import = Read(csv);
  // Ignored columns come out in name order, as a std::map keeps them.
  EXPECT_EQ(tool::CsvSummary(import),
            "3 day(s) imported\n"
            "skipped 1 bleeding value(s) of 0: the diary records no spotting\n"
            "skipped 1 excluded bleeding value(s)\n"
            "skipped 1 excluded temperature(s)\n"
            "ignored 1 value(s) of mood.happy: the diary has no place for them\n"
            "ignored 1 value(s) of mood.note: the diary has no place for them\n"
            "ignored 1 value(s) of mood.other: the diary has no place for them\n"
            "ignored 1 value(s) of mucus.value: the diary has no place for them\n"
            "ignored 1 value(s) of temperature.time: the diary has no place for them\n");

  UserStore store;
  store.SetCurrentDay(Day(2006, 3, 4));
  store.SetTemperature(9800);                          // replaced
  store.SetNoteMarks(NOTE_CRAMPS | 4, Day(2006, 3, 4));  // Cramps cleared, the unknown bit kept
  store.SetNoteText(u"kept", Day(2006, 3, 2));         // no note in the file: kept
  ASSERT_TRUE(tool::ApplyCsv(import, store));
  EXPECT_EQ(store.GetTemperature(Day(2006, 3, 1)), 9779);
  EXPECT_EQ(store.GetTemperature(Day(2006, 3, 2)), NO_TEMPERATURE);
  EXPECT_EQ(store.GetTemperature(Day(2006, 3, 4)), 9702);  // 36.123456789 °C is 97.0222 °F
  EXPECT_EQ(store.GetBleeding(Day(2006, 3, 1)), 2);
  // Bleeding 0 is spotting, which is skipped rather than set.
  EXPECT_EQ(store.GetBleeding(Day(2006, 3, 2)), 0);
  // An excluded bleeding value is skipped.
  EXPECT_EQ(store.GetBleeding(Day(2006, 3, 3)), 0);
  EXPECT_EQ(Note(store, Day(2006, 3, 1)), u"Cramps all day, \"bad\"\r\nslept early");
  EXPECT_EQ(Note(store, Day(2006, 3, 2)), u"kept");
  EXPECT_EQ(store.GetNoteMarks(Day(2006, 3, 1)), NOTE_CRAMPS);
  EXPECT_EQ(store.GetNoteMarks(Day(2006, 3, 2)), NOTE_PMS);
  // Only mood.other together with mood.note PMS sets the PMS mark, so "irritable" leaves
  // 2006-03-03 without one.
  EXPECT_EQ(store.GetNoteMarks(Day(2006, 3, 3)), 0u);
  EXPECT_EQ(store.GetNoteMarks(Day(2006, 3, 4)), 4u);
}

TEST_F(CsvTest, LongNotesAreCutAndCounted) {
  // Each note is 126 x's plus a tail. "yz" makes 128 units, cut to 127. The moon symbol is a
  // surrogate pair, also 128 units; it is cut to 126, since 127 would split the pair. "y" makes
  // exactly 127 and is kept whole. So 2 notes are cut.
  const std::string pad(126, 'x');
  const CsvImport import = Read("date,note.value\n2006-03-01," + pad + "yz\n2006-03-02," + pad +
                                "\xF0\x9F\x8C\x99\n2006-03-03," + pad + "y\n");
  ASSERT_EQ(import.days.size(), 3u);
  EXPECT_EQ(*import.days[0].note, std::u16string(126, u'x') + u"y");
  EXPECT_EQ(*import.days[1].note, std::u16string(126, u'x'));  // never half a surrogate pair
  EXPECT_EQ(import.days[2].note->size(), 127u);
  EXPECT_EQ(import.skipped.cutNotes, 2u);
}

TEST_F(CsvTest, BadInputIsReportedWithItsLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"date,weight\n", "line 1: unknown column 'weight'"},
      {"temperature.value\n36.5\n", "line 1: the header has no 'date' column"},
      {"date,date\n", "line 1: column 'date' appears twice"},
      {"", "line 1: the file is empty"},
      {"date,bleeding.value\n2006-03-01,1\n2006-03-11,1\n", "line 3: bleeding and temperature cannot be recorded"},
      {"date,temperature.value\n2006-02-30,36.5\n", "line 2: '2006-02-30' is not a date"},
      {"date,temperature.value\n2006-03-01,90\n", "line 2: temperature.value '90' is not degrees Celsius"},
      {"date,temperature.value\n2006-03-01,45.01\n", "line 2: temperature.value '45.01'"},
      {"date,temperature.value\n2006-03-01,36,5\n", "line 2: 3 fields where the header has 2"},
      {"date,note.value\n2006-03-01,\"one\n\ntwo\n", "line 2: a quoted field has no closing quote"},
      {"date,note.value\n2006-03-01,\"one\"two\n", "line 2: a closing quote must end its field"},
      {"date,note.value\n\"2006-03-01\",\"a\nb\"\n2006-03-02,say \"hi\"\n", "line 4: a quote inside a field"},
      {"date,note.value\n2006-03-01,a\rb\n", "line 2: a carriage return outside quotes"},
      {"date,note.value\n2006-03-01,caf\xE9\n", "line 2: the file is not UTF-8 text"},
      {"date,bleeding.value\n2006-03-01,4\n", "line 2: bleeding.value must be 0, 1, 2 or 3"},
      {"date,pain.cramps\n2006-03-01,yes\n", "line 2: pain.cramps must be true or false"},
  };
  for (const auto& [text, expected] : cases) {
    CsvImport import;
    std::string error;
    EXPECT_FALSE(tool::ReadCsv(text, kToday, &import, &error)) << text;
    EXPECT_EQ(error.rfind(expected, 0), 0u) << text << " gave " << error;
  }
}

}  // namespace
