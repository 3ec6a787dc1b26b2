// SPDX-License-Identifier: GPL-3.0-or-later
// CSV interchange: the tracker layout's columns mapped onto the diary's
// tables, a strict RFC 4180 reader, and the writer.
#include "tool/csv.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

#include "core/translation.h"
#include "core/unicode.h"
#include "storage/user_store.h"
#include "tool/tool.h"

namespace tool {
namespace {

// What the diary makes of a column of the tracker layout.
enum class Field {
  // Each value except Ignored indexes the column table that ReadHeader fills. Ignored comes last
  // and has no slot.
  Date,
  TemperatureValue,
  TemperatureExclude,
  BleedingValue,
  BleedingExclude,
  NoteValue,
  PainCramps,
  MoodOther,
  MoodNote,
  Ignored,  // the diary has no place for it
};
// Ignored's number equals the count of fields before it, so the index holds one entry per
// meaningful field.
constexpr size_t FIELD_COUNT = static_cast<size_t>(Field::Ignored);

struct Column {
  std::string_view name;
  Field field;
};

// These are the only names a header may use, matched exactly and case-sensitively. Any other name
// fails the import.
constexpr Column kColumns[] = {
    {"date", Field::Date},
    {"temperature.value", Field::TemperatureValue},
    {"temperature.exclude", Field::TemperatureExclude},
    {"temperature.time", Field::Ignored},
    {"temperature.note", Field::Ignored},
    {"bleeding.value", Field::BleedingValue},
    {"bleeding.exclude", Field::BleedingExclude},
    {"mucus.feeling", Field::Ignored},
    {"mucus.texture", Field::Ignored},
    {"mucus.value", Field::Ignored},
    {"mucus.exclude", Field::Ignored},
    {"cervix.opening", Field::Ignored},
    {"cervix.firmness", Field::Ignored},
    {"cervix.position", Field::Ignored},
    {"cervix.exclude", Field::Ignored},
    {"note.value", Field::NoteValue},
    {"desire.value", Field::Ignored},
    {"sex.solo", Field::Ignored},
    {"sex.partner", Field::Ignored},
    {"sex.condom", Field::Ignored},
    {"sex.pill", Field::Ignored},
    {"sex.iud", Field::Ignored},
    {"sex.patch", Field::Ignored},
    {"sex.ring", Field::Ignored},
    {"sex.implant", Field::Ignored},
    {"sex.diaphragm", Field::Ignored},
    {"sex.none", Field::Ignored},
    {"sex.other", Field::Ignored},
    {"sex.note", Field::Ignored},
    {"pain.cramps", Field::PainCramps},
    {"pain.ovulationPain", Field::Ignored},
    {"pain.headache", Field::Ignored},
    {"pain.backache", Field::Ignored},
    {"pain.nausea", Field::Ignored},
    {"pain.tenderBreasts", Field::Ignored},
    {"pain.migraine", Field::Ignored},
    {"pain.other", Field::Ignored},
    {"pain.note", Field::Ignored},
    {"mood.happy", Field::Ignored},
    {"mood.sad", Field::Ignored},
    {"mood.stressed", Field::Ignored},
    {"mood.balanced", Field::Ignored},
    {"mood.fine", Field::Ignored},
    {"mood.anxious", Field::Ignored},
    {"mood.energetic", Field::Ignored},
    {"mood.fatigue", Field::Ignored},
    {"mood.angry", Field::Ignored},
    {"mood.other", Field::MoodOther},
    {"mood.note", Field::MoodNote},
};

// The mood note that, with mood.other true, stands for the PMS mark.
constexpr std::string_view PMS_NOTE = "PMS";

// Splits RFC 4180 text into records, strictly: a quote may only open a field
// and, doubled, stand for itself inside a quoted one, so that a damaged file
// is reported instead of being read as something else.
class RecordReader {
 public:
  // The reader keeps a view, so the text must outlive it.
  explicit RecordReader(std::string_view text) : text_(text) {}

  enum class Result { Record, End, Error };

  // Reads one record of comma-separated fields ending at LF, CR LF or the end of the text. Once
  // pos_ reaches the end, even right after a final newline, End follows, so a trailing newline
  // adds no empty record. "a,\"b,c\"\r\nd" gives {"a", "b,c"} and then {"d"}.
  Result Next(std::vector<std::string>* fields, std::string* error) {
    fields->clear();
    if (pos_ >= text_.size()) return Result::End;
    // Set before the fields are read: a quoted newline advances nextLine_, but Line() must name
    // where the record began.
    line_ = nextLine_;
    for (;;) {
      std::string field;
      if (pos_ < text_.size() && text_[pos_] == '"') {
        if (!ReadQuoted(&field, error)) return Result::Error;
      } else if (!ReadPlain(&field, error)) {
        return Result::Error;
      }
      fields->push_back(std::move(field));
      if (pos_ >= text_.size()) return Result::Record;
      if (text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      pos_ += text_[pos_] == '\r' ? 2 : 1;  // the fields' readers stopped only at LF or CR LF
      ++nextLine_;
      return Result::Record;
    }
  }

  // The line on which the last record began.
  int Line() const { return line_; }

 private:
  // A lone CR is no line end; ReadPlain refuses it and ReadQuoted keeps it.
  bool AtLineEnd(size_t at) const {
    return text_[at] == '\n' || (text_[at] == '\r' && at + 1 < text_.size() && text_[at + 1] == '\n');
  }

  // Enters on the opening quote. A doubled quote stands for one quote. The closing quote must be
  // followed by a comma, a line end or the end of the text, so "\"a\"b" is refused. Newlines
  // inside are kept and counted, so later messages name the right line.
  bool ReadQuoted(std::string* field, std::string* error) {
    // An unclosed quote is reported at the line where it opened, not where the text ran out.
    const int opened = nextLine_;
    for (++pos_;; ++pos_) {
      if (pos_ >= text_.size()) {
        *error = LineMessage(opened, platform::Tr("a quoted field has no closing quote"));
        return false;
      }
      const char c = text_[pos_];
      if (c == '"') {
        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
          *field += '"';
          ++pos_;
          continue;
        }
        ++pos_;
        if (pos_ < text_.size() && text_[pos_] != ',' && !AtLineEnd(pos_)) {
          *error = LineMessage(nextLine_, platform::Tr("a closing quote must end its field"));
          return false;
        }
        return true;
      }
      if (c == '\n') ++nextLine_;
      *field += c;
    }
  }

  // Runs to a comma or a line end, so an empty field is allowed. A quote or a lone CR inside fails
  // the field, with its line.
  bool ReadPlain(std::string* field, std::string* error) {
    const size_t start = pos_;
    for (; pos_ < text_.size() && text_[pos_] != ',' && !AtLineEnd(pos_); ++pos_) {
      if (text_[pos_] == '"' || text_[pos_] == '\r') {
        *error = LineMessage(nextLine_, text_[pos_] == '"'
                                            ? platform::Tr("a quote inside a field that does not begin with one")
                                            : platform::Tr("a carriage return outside quotes"));
        return false;
      }
    }
    field->assign(text_.substr(start, pos_ - start));
    return true;
  }

  std::string_view text_;
  size_t pos_ = 0;
  // The 1-based line on which pos_ stands.
  int nextLine_ = 1;
  int line_ = 1;
};

// The line of the first byte that is not part of well-formed UTF-8, or 0.
// Checked before anything else: a file saved in another code page would
// otherwise come in with its accented letters replaced.
int FirstBadUtf8Line(std::string_view text) {
  // Refuses stray continuation bytes, truncated sequences, overlong forms, values above U+10FFFF
  // and encoded surrogates, and returns the 1-based line of the first one found.
  int line = 1;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      if (b == '\n') ++line;
      ++i;
      continue;
    }
    const size_t extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 0;
    // Fewer than extra bytes remain after the lead byte, so the sequence is cut off by the end of
    // the text.
    if (extra == 0 || text.size() - i <= extra) return line;
    // Keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    char32_t c = b & (0x3F >> extra);
    for (size_t k = 1; k <= extra; ++k) {
      const auto t = static_cast<unsigned char>(text[i + k]);
      if ((t & 0xC0) != 0x80) return line;
      c = (c << 6) | (t & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return line;
    i += extra + 1;
  }
  return 0;
}

// Only spaces are trimmed, not tabs; a cell of spaces becomes empty.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Returns true for empty text; ParseCelsius checks emptiness itself.
bool IsDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Folds ASCII letters only; other bytes must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
         });
}

// Degrees Celsius as written ("36.55") in hundredths of a degree Fahrenheit,
// rounded to the nearest, halves up. Exact for any number of decimals, so
// that what export wrote comes back to the same value. Empty when the text
// is no plain decimal number within the plausible range.
std::optional<std::int32_t> ParseCelsius(std::string_view text) {
  // For "36.55" the whole part is 36 and the fraction 55. The loop gives 5 × 180 = 900 (carry 90),
  // then 5 × 180 + 90 = 990 (carry 99, first decimal 0), so the result is 3200 + 36 × 180 + 99 =
  // 9779, that is 97.79 °F. "37.123" ends with carry 22 and first decimal 1, giving 9882, rounded
  // down from 98.8214. Signs, a bare dot and more than three whole digits are refused.
  const size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  if (whole.empty() || whole.size() > 3 || !IsDigits(whole) || !IsDigits(fraction) ||
      (dot != std::string_view::npos && fraction.empty())) {
    return std::nullopt;
  }
  const int degrees = std::stoi(std::string(whole));
  const bool wholeDegrees = fraction.find_first_not_of('0') == std::string_view::npos;
  // 45 itself is allowed and "45.000" counts as whole, but "45.01" is not.
  if (degrees < 25 || degrees > 45 || (degrees == 45 && !wholeDegrees)) return std::nullopt;
  // fraction × 180 digit by digit from the right: the carry left over is its
  // whole part, the first digit of the product decides the rounding.
  int carry = 0;
  char firstDecimal = '0';
  for (size_t i = fraction.size(); i-- > 0;) {
    const int v = (fraction[i] - '0') * 180 + carry;
    if (i == 0) firstDecimal = static_cast<char>('0' + v % 10);
    carry = v / 10;
  }
  // 3200 is 32 °F, and each whole degree Celsius is 180 hundredths of a degree Fahrenheit.
  return 3200 + degrees * 180 + carry + (firstDecimal >= '5' ? 1 : 0);
}

// n / d rounded to the nearest, halves away from zero; d > 0.
std::int64_t RoundedQuotient(std::int64_t n, std::int64_t d) {
  return n >= 0 ? (2 * n + d) / (2 * d) : -((-2 * n + d) / (2 * d));
}

// Quotes only text holding a comma, quote, CR or LF, and doubles inner quotes: say "hi" becomes
// "say ""hi""".
std::string Quoted(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

// The cells of one record by what they mean, empty where the header lacks
// the column.
class Cells {
 public:
  // Cells holds references, so the index and fields must outlive it. ParseRow gets it as a
  // temporary that lasts for the call.
  Cells(const std::vector<int>& index, const std::vector<std::string>& fields) : index_(index), fields_(fields) {}
  std::string_view operator[](Field f) const {
    // -1 marks a field whose column the header lacks.
    const int i = index_[static_cast<size_t>(f)];
    return i < 0 ? std::string_view() : std::string_view(fields_[static_cast<size_t>(i)]);
  }

 private:
  const std::vector<int>& index_;
  const std::vector<std::string>& fields_;
};

// true / false in any case; empty when the cell is.
bool ParseFlag(std::string_view cell, std::string_view column, std::optional<bool>* flag, std::string* why) {
  const std::string_view text = Trimmed(cell);
  if (text.empty()) {
    flag->reset();
  } else if (EqualsIgnoringCase(text, "true")) {
    *flag = true;
  } else if (EqualsIgnoringCase(text, "false")) {
    *flag = false;
  } else {
    // TRANSLATORS: a CSV column's name, then the value found in it
    *why = Format(platform::Tr("%s must be true or false, not '%s'"), std::string(column).c_str(),
                  std::string(text).c_str());
    return false;
  }
  return true;
}

// The note as the diary keeps it: UTF-16, cut to what the notes dialog
// holds, never inside a surrogate pair.
bool ParseNote(std::string_view cell, CsvDay* day, CsvSkipped* skipped, std::string* why) {
  // An empty cell leaves day->note unset, so importing it keeps an existing note instead of
  // clearing it. A note over the limit is cut and counted. If the last unit kept is a high
  // surrogate, it would lose its low half, so it is dropped too.
  if (cell.empty()) return true;
  std::u16string text = platform::ToUtf16(cell);
  if (text.find(u'\0') != std::u16string::npos) {
    *why = platform::Tr("a note cannot hold a zero character");
    return false;
  }
  if (text.size() > CSV_NOTE_MAX_UNITS) {
    size_t keep = CSV_NOTE_MAX_UNITS;
    if (text[keep - 1] >= 0xD800 && text[keep - 1] < 0xDC00) --keep;
    text.resize(keep);
    ++skipped->cutNotes;
  }
  day->note = std::move(text);
  return true;
}

// One record of the file, checked whole; false with the reason in *why.
bool ParseRow(const Cells& cells, const std::vector<int>& ignoredColumns, const std::vector<std::string>& header,
              const std::vector<std::string>& fields, const SYSTEMTIME& today, CsvDay* day, CsvSkipped* skipped,
              std::string* why) {
  // The date is parsed first; ParseDate fills day->day, which the later-day check and the caller
  // use.
  const std::string date(Trimmed(cells[Field::Date]));
  if (!ParseDate(date, &day->day)) {
    *why = Format(platform::Tr("'%s' is not a date (YYYY-MM-DD, years 1601 to 2500)"), date.c_str());
    return false;
  }
  const std::string_view temperature = Trimmed(cells[Field::TemperatureValue]);
  const std::string_view bleeding = Trimmed(cells[Field::BleedingValue]);
  // Only measurements are refused for later days; notes and marks may be set ahead.
  if ((!temperature.empty() || !bleeding.empty()) && IsLater(day->day, today)) {
    *why = platform::Tr("bleeding and temperature cannot be recorded for days after today");
    return false;
  }
  std::optional<bool> temperatureExcluded, bleedingExcluded, otherMood;
  // Every flag is checked even when its value cell is empty, so a bad flag alone fails the row.
  if (!ParseFlag(cells[Field::TemperatureExclude], "temperature.exclude", &temperatureExcluded, why) ||
      !ParseFlag(cells[Field::BleedingExclude], "bleeding.exclude", &bleedingExcluded, why) ||
      !ParseFlag(cells[Field::PainCramps], "pain.cramps", &day->cramps, why) ||
      !ParseFlag(cells[Field::MoodOther], "mood.other", &otherMood, why)) {
    return false;
  }
  if (!temperature.empty()) {
    const std::optional<std::int32_t> value = ParseCelsius(temperature);
    if (!value) {
      *why = Format(platform::Tr("temperature.value '%s' is not degrees Celsius from 25 to 45"),
                    std::string(temperature).c_str());
      return false;
    }
    // An excluded temperature is still validated above before it is skipped and counted.
    if (temperatureExcluded.value_or(false)) {
      ++skipped->excludedTemperature;
    } else {
      day->temperature = value;
    }
  }
  if (!bleeding.empty()) {
    if (bleeding.size() != 1 || bleeding[0] < '0' || bleeding[0] > '3') {
      *why = Format(platform::Tr("bleeding.value must be 0, 1, 2 or 3, not '%s'"), std::string(bleeding).c_str());
      return false;
    }
    if (bleedingExcluded.value_or(false)) {
      ++skipped->excludedBleeding;
    } else if (bleeding[0] == '0') {
      ++skipped->spotting;
    } else {
      day->bleeding = bleeding[0] - '0';
    }
  }
  // The PMS mark travels as an "other" mood with the note PMS; any other
  // mood note has no place in the diary.
  const std::string_view moodNote = Trimmed(cells[Field::MoodNote]);
  // The mood note must be exactly "PMS" after trimming. mood.other false clears the mark, and an
  // empty mood.other leaves it untouched. Any other pairing counts what could not be stored.
  if (otherMood == true && moodNote == PMS_NOTE) {
    day->pms = true;
  } else {
    if (otherMood == false) day->pms = false;
    if (otherMood == true) ++skipped->ignored["mood.other"];
    if (!moodNote.empty()) ++skipped->ignored["mood.note"];
  }
  if (!ParseNote(cells[Field::NoteValue], day, skipped, why)) return false;
  // An ignored column is counted only for a value other than empty or "false", so a column of
  // false is not reported but "0" or "no" would be.
  for (const int i : ignoredColumns) {
    const std::string_view value = Trimmed(fields[static_cast<size_t>(i)]);
    if (!value.empty() && !EqualsIgnoringCase(value, "false")) ++skipped->ignored[header[static_cast<size_t>(i)]];
  }
  return true;
}

// Maps the header's columns; false with the reason in *why.
bool ReadHeader(const std::vector<std::string>& header, std::vector<int>* index, std::vector<int>* ignored,
                std::string* why) {
  // Names are matched as they stand, with no trimming. Duplicates are caught by name, so a
  // repeated ignored column fails too. Only date is required.
  index->assign(FIELD_COUNT, -1);
  std::set<std::string_view> seen;
  for (size_t i = 0; i < header.size(); ++i) {
    const std::string& name = header[i];
    const auto column = std::find_if(std::begin(kColumns), std::end(kColumns),
                                     [&](const Column& c) { return c.name == name; });
    if (column == std::end(kColumns)) {
      *why = Format(platform::Tr("unknown column '%s'"), name.c_str());
      return false;
    }
    if (!seen.insert(column->name).second) {
      *why = Format(platform::Tr("column '%s' appears twice"), name.c_str());
      return false;
    }
    if (column->field == Field::Ignored) {
      ignored->push_back(static_cast<int>(i));
    } else {
      (*index)[static_cast<size_t>(column->field)] = static_cast<int>(i);
    }
  }
  if ((*index)[static_cast<size_t>(Field::Date)] < 0) {
    *why = platform::Tr("the header has no 'date' column");
    return false;
  }
  return true;
}

}  // namespace

// The inverse of ParseCelsius: two decimals when they map back exactly, else three. 9779 gives
// above = 6579; 6579 × 5 / 9 = 3655 and 3655 × 9 / 5 = 6579, so the text is "36.55". 9771 gives
// 3651, which maps back to 6572, so thousandths are used: 328550 / 9 rounds to 36506, "36.506",
// which ParseCelsius reads back as 9771.
std::string CelsiusText(std::int32_t hundredthsFahrenheit) {
  const std::int64_t above = std::int64_t{hundredthsFahrenheit} - 3200;
  std::int64_t scaled = RoundedQuotient(above * 5, 9);  // hundredths of a degree Celsius
  int decimals = 2;
  if (RoundedQuotient(scaled * 9, 5) != above) {
    scaled = RoundedQuotient(above * 50, 9);  // thousandths
    decimals = 3;
  }
  const std::int64_t unit = decimals == 2 ? 100 : 1000;
  // The sign is printed apart, so values between 0 and -1 °C keep it: -50 prints "-0.50".
  const std::int64_t magnitude = scaled < 0 ? -scaled : scaled;
  char text[32];
  std::snprintf(text, sizeof text, "%s%lld.%0*lld", scaled < 0 ? "-" : "", static_cast<long long>(magnitude / unit),
                decimals, static_cast<long long>(magnitude % unit));
  return text;
}

// Gathers the four tables into a map keyed by date, so rows come out sorted and one per day. Only
// days holding something in [from, to] appear, and keys are compared as signed 32-bit values.
std::string ExportCsv(UserStore& store, DateKey from, DateKey to) {
  struct Row {
    std::optional<std::int32_t> temperature, bleeding;
    std::uint32_t marks = 0;
    std::u16string note;
  };
  std::map<DateKey, Row> rows;
  const auto inRange = [&](DateKey key) {
    return static_cast<std::int32_t>(key) >= static_cast<std::int32_t>(from) &&
           static_cast<std::int32_t>(key) <= static_cast<std::int32_t>(to);
  };
  for (std::int32_t i = 0; i < store.TemperatureTable.count; ++i) {
    const auto& r = store.TemperatureTable.data[i];
    if (inRange(r.key)) rows[r.key].temperature = r.value;
  }
  for (std::int32_t i = 0; i < store.BleedingTable.count; ++i) {
    const auto& r = store.BleedingTable.data[i];
    if (inRange(r.key)) rows[r.key].bleeding = r.value;
  }
  for (std::int32_t i = 0; i < store.NotesTable.count; ++i) {
    const auto& r = store.NotesTable.data[i];
    if (inRange(r.key)) rows[r.key].marks = r.value;
  }
  // Steps from run to run. A run that is not its key's first page is skipped, so each day's note
  // is read once, through GetNoteText.
  for (std::int32_t i = 0; i < store.NotePages.count; i += store.NotePages.RunLength(i)) {
    const DateKey key = store.NotePages.data[i].key;
    if (!inRange(key) || store.NotePages.FirstPage(key) != i) continue;
    const auto text = store.GetNoteText(FromDateKey(key));
    rows[key].note = text.get();
  }

  std::string out(CSV_EXPORT_HEADER);
  out += '\n';
  out.reserve(rows.size() * 48);
  for (const auto& [key, row] : rows) {
    // The nine cells are date, temperature value and exclude, bleeding value and exclude, note,
    // cramps, the other mood and its note. Exclude is written false beside each value. Only the
    // note can hold separators, so only it goes through Quoted.
    const std::string cells[] = {KeyText(key),
                                 row.temperature ? CelsiusText(*row.temperature) : "",
                                 row.temperature ? "false" : "",
                                 row.bleeding ? std::to_string(*row.bleeding) : "",
                                 row.bleeding ? "false" : "",
                                 Quoted(platform::ToUtf8(row.note)),
                                 row.marks & NOTE_CRAMPS ? "true" : "",
                                 row.marks & NOTE_PMS ? "true" : "",
                                 row.marks & NOTE_PMS ? std::string(PMS_NOTE) : ""};
    for (const std::string& cell : cells) {
      out += cell;
      out += ',';
    }
    // The last comma becomes the record's newline.
    out.back() = '\n';
  }
  return out;
}

// Any bad row fails the whole import, and the error names its line. *out is reset first, but after
// a failure it may still hold the days read before the bad row.
bool ReadCsv(std::string_view text, const SYSTEMTIME& today, CsvImport* out, std::string* error) {
  *out = CsvImport();
  constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";  // as spreadsheets write it
  // A UTF-8 byte order mark is dropped once, before the encoding check and the header.
  if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) text.remove_prefix(BYTE_ORDER_MARK.size());
  if (const int line = FirstBadUtf8Line(text)) {
    *error = LineMessage(line, platform::Tr("the file is not UTF-8 text"));
    return false;
  }
  RecordReader reader(text);
  std::vector<std::string> header, fields;
  std::string why;
  switch (reader.Next(&header, error)) {
    case RecordReader::Result::Error: return false;
    case RecordReader::Result::End:
      *error = LineMessage(1, platform::Tr("the file is empty; it must begin with a header"));
      return false;
    case RecordReader::Result::Record: break;
  }
  std::vector<int> index, ignoredColumns;
  if (!ReadHeader(header, &index, &ignoredColumns, &why)) {
    *error = LineMessage(1, why);
    return false;
  }
  std::set<DateKey> days;
  for (;;) {
    const RecordReader::Result result = reader.Next(&fields, error);
    if (result == RecordReader::Result::Error) return false;
    if (result == RecordReader::Result::End) break;
    // Spreadsheets leave rows of empty cells at the end; they say nothing.
    if (std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); })) continue;
    if (fields.size() != header.size()) {
      *error = LineMessage(reader.Line(), Format(platform::Tr("%zu fields where the header has %zu"), fields.size(),
                                                 header.size()));
      return false;
    }
    CsvDay day{};
    if (!ParseRow(Cells(index, fields), ignoredColumns, header, fields, today, &day, &out->skipped, &why)) {
      *error = LineMessage(reader.Line(), why);
      return false;
    }
    // A row left with nothing to store, for example only ignored or skipped values, adds no day.
    if (day.temperature || day.bleeding || day.cramps || day.pms || day.note) {
      days.insert(ToDateKey(day.day));
      out->days.push_back(std::move(day));
    }
  }
  // Counts distinct dates: two rows for one date count once, though both are kept and applied in
  // order, the later one overriding what both set.
  out->dayCount = days.size();
  return true;
}

// Applies the days in file order and stops at the first failing store call, leaving earlier
// changes in the store.
bool ApplyCsv(const CsvImport& import, UserStore& store) {
  for (const CsvDay& d : import.days) {
    // SetTemperature and SetBleeding take no day, so the current day is set before each.
    if (d.temperature && !(store.SetCurrentDay(d.day) && store.SetTemperature(StorableTemperature(*d.temperature)))) return false;
    if (d.bleeding && !(store.SetCurrentDay(d.day) && store.SetBleeding(*d.bleeding))) return false;
    if (d.cramps || d.pms) {
      // Read, change, write: bits the CSV does not carry stay, and an unset flag leaves its bit as
      // it was.
      std::uint32_t marks = store.GetNoteMarks(d.day);
      if (d.cramps) marks = *d.cramps ? marks | NOTE_CRAMPS : marks & ~NOTE_CRAMPS;
      if (d.pms) marks = *d.pms ? marks | NOTE_PMS : marks & ~NOTE_PMS;
      if (!store.SetNoteMarks(marks, d.day)) return false;
    }
    if (d.note && !store.SetNoteText(d.note->c_str(), d.day)) return false;
  }
  return true;
}

// Produces one line per non-zero count, after a first line giving the days imported.
std::string CsvSummary(const CsvImport& import) {
  std::string out = Format(platform::Tr("%zu day(s) imported"), import.dayCount) + "\n";
  const CsvSkipped& s = import.skipped;
  if (s.spotting > 0) {
    out += Format(platform::Tr("skipped %zu bleeding value(s) of 0: the diary records no spotting"), s.spotting) + "\n";
  }
  if (s.excludedBleeding > 0) {
    out += Format(platform::Tr("skipped %zu excluded bleeding value(s)"), s.excludedBleeding) + "\n";
  }
  if (s.excludedTemperature > 0) {
    out += Format(platform::Tr("skipped %zu excluded temperature(s)"), s.excludedTemperature) + "\n";
  }
  if (s.cutNotes > 0) {
    // TRANSLATORS: the number of notes cut, then the most characters a note holds
    out += Format(platform::Tr("cut %zu note(s) to the diary's %zu characters"), s.cutNotes, CSV_NOTE_MAX_UNITS) + "\n";
  }
  for (const auto& [column, count] : s.ignored) {
    // TRANSLATORS: a number of values, then the CSV column's name
    out += Format(platform::Tr("ignored %zu value(s) of %s: the diary has no place for them"), count, column.c_str()) +
           "\n";
  }
  return out;
}

}  // namespace tool
