// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that read and write a user's tables through the store.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/last_error.h"
#include "core/translation.h"
#include "core/unicode.h"
#include "prediction/user_data.h"
#include "resources/strings/string_table.h"
#include "storage/file_check.h"
#include "storage/user_lock.h"
#include "tool/tool.h"

namespace tool {
namespace {

enum class Table { Bleeding, Temperature, Notes, NoteText };

bool ParseTable(const std::string& name, Table* table) {
  // The names --table accepts, matched exactly and with case.
  static const std::pair<const char*, Table> kNames[] = {
      {"bleeding", Table::Bleeding}, {"temperature", Table::Temperature}, {"notes", Table::Notes},
      {"note-text", Table::NoteText}};
  for (const auto& [text, value] : kNames) {
    if (name == text) {
      *table = value;
      return true;
    }
  }
  // An empty name means --table was not given at all.
  PrintError(name.empty() ? std::string(platform::Tr("--table bleeding|temperature|notes|note-text is required"))
                          : Format(platform::Tr("unknown table '%s' (bleeding, temperature, notes or note-text)"),
                                   name.c_str()));
  return false;
}

// Options, user and password of show, import and check: EXIT_OK, or the exit
// status (message printed) when something is missing or wrong. A command
// that reads the diary needs one; import makes a new user's, in *format
// when given.
int Prepare(const std::vector<std::string>& args, bool wantsTable, bool mustExist, Options* options,
            std::u16string* user, Password* password, Table* table, DataFormat* format = nullptr,
            bool* formatGiven = nullptr) {
  if (!ParseOptions(args, options)) return EXIT_USAGE;
  // --format is only taken out of rest when the caller passes format, so for show and check it is
  // left over and refused as an unexpected argument below.
  if (format && !TakeFormatOption(&options->rest, format, formatGiven)) return EXIT_USAGE;
  if (!options->rest.empty()) {
    PrintError(Format(platform::Tr("unexpected argument '%s'"), options->rest.front().c_str()));
    return EXIT_USAGE;
  }
  if (!UserName(*options, user)) return EXIT_USAGE;
  if (wantsTable && !ParseTable(options->table, table)) return EXIT_USAGE;
  // The diary is checked before the password is obtained, so nobody is asked for a password of a
  // missing diary; import passes false because it may create one.
  if (mustExist && !HasDiary(*user)) return EXIT_FAILED;
  return password->Obtain(*options) ? EXIT_OK : EXIT_USAGE;
}

// Only backslash, newline, tab and carriage return become two-character escapes, so every note
// fits on one tab-separated line; Unescape reverses exactly these four.
std::string Escape(const std::u16string& text) {
  std::string out;
  for (const char c : platform::ToUtf8(text)) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

bool Unescape(const std::string& text, std::string* out) {
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      *out += text[i];
      continue;
    }
    // A backslash as the last character has nothing to escape and fails the whole text.
    if (++i >= text.size()) return false;
    switch (text[i]) {
      case '\\': *out += '\\'; break;
      case 'n': *out += '\n'; break;
      case 't': *out += '\t'; break;
      case 'r': *out += '\r'; break;
      // Any other character after a backslash fails, so import refuses what Escape could not have
      // written.
      default: return false;
    }
  }
  return true;
}

// One input line of import, checked before anything is changed.
struct Entry {
  SYSTEMTIME day;
  long long number;
  std::u16string text;
};

bool ParseNumber(const std::string& text, long long low, long long high, long long* value) {
  // Twelve characters hold any value in the ranges used here; the largest, UINT32_MAX, has ten
  // digits.
  if (text.empty() || text.size() > 12) return false;
  char* end = nullptr;
  // errno is cleared first, so only an ERANGE from this call counts as overflow.
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  // strtoll skips leading white space and stops at the first non-digit, so " 3" is refused by the
  // first-character test and "3x" by *end.
  if (errno != 0 || *end != '\0' || v < low || v > high || std::isspace(static_cast<unsigned char>(text[0]))) {
    return false;
  }
  *value = v;
  return true;
}

bool ParseEntry(Table table, const std::string& line, const SYSTEMTIME& today, Entry* entry, std::string* why) {
  // Only the first tab separates; later tabs stay part of the value.
  const size_t tab = line.find('\t');
  if (tab == std::string::npos) {
    *why = platform::Tr("expected YYYY-MM-DD<TAB>value");
    return false;
  }
  if (!ParseDate(line.substr(0, tab), &entry->day)) {
    *why = Format(platform::Tr("'%s' is not a date (YYYY-MM-DD, years 1601 to 2500)"), line.substr(0, tab).c_str());
    return false;
  }
  const std::string value = line.substr(tab + 1);
  // Only bleeding and temperature refuse days after today; notes may be entered ahead.
  if ((table == Table::Bleeding || table == Table::Temperature) && IsLater(entry->day, today)) {
    *why = platform::Tr("bleeding and temperature cannot be recorded for days after today");
    return false;
  }
  switch (table) {
    case Table::Bleeding:
      if (!ParseNumber(value, 0, 3, &entry->number)) *why = platform::Tr("bleeding must be 0, 1, 2 or 3");
      break;
    case Table::Temperature:
      // An empty value removes the day's temperature; 9750 is a measured
      // 97.5 °F like any other value.
      if (value.empty()) {
        // NO_TEMPERATURE asks the store to remove the day's temperature.
        entry->number = NO_TEMPERATURE;
      } else if (ParseNumber(value, 0, INT32_MAX, &entry->number)) {
        entry->number = StorableTemperature(static_cast<std::int32_t>(entry->number));
      } else {
        *why = platform::Tr("temperature must be hundredths of a degree F, or nothing to remove it");
      }
      break;
    case Table::Notes:
      // UINT32_MAX fits in a long long, so every 32-bit mark value is accepted.
      if (!ParseNumber(value, 0, UINT32_MAX, &entry->number)) {
        *why = platform::Tr("marks must be a number (1 Cramps, 2 PMS)");
      }
      break;
    case Table::NoteText: {
      std::string text;
      if (!Unescape(value, &text)) {
        *why = platform::Tr("only \\n, \\t, \\r and \\\\ may follow a backslash");
      } else {
        entry->text = platform::ToUtf16(text);
        // A zero character would end the null-terminated text that SetNoteText receives.
        if (entry->text.find(u'\0') != std::u16string::npos) *why = platform::Tr("a note cannot hold a zero character");
      }
      break;
    }
  }
  // Success is judged by why alone, so it must be empty on entry; ImportCommand gives each line a
  // fresh one.
  return why->empty();
}

}  // namespace

int ShowCommand(const std::vector<std::string>& args) {
  Options options;
  std::u16string user;
  Password password;
  Table table{};
  // Prepare returns EXIT_OK, which is 0, when all is ready, so any other status is passed straight
  // on.
  if (const int status = Prepare(args, true, true, &options, &user, &password, &table)) return status;
  UserData store;
  DiaryKey key;
  if (!OpenStore(store, user, password, &key)) return EXIT_FAILED;
  switch (table) {
    case Table::Bleeding:
    case Table::Temperature: {
      // Both tables hold int32 values, so one loop serves both.
      RecordTable<std::int32_t>& t = table == Table::Bleeding ? store.BleedingTable : store.TemperatureTable;
      for (std::int32_t i = 0; i < t.count; ++i) std::printf("%s\t%d\n", KeyText(t.data[i].key).c_str(), t.data[i].value);
      break;
    }
    case Table::Notes:
      for (std::int32_t i = 0; i < store.NotesTable.count; ++i) {
        std::printf("%s\t%u\n", KeyText(store.NotesTable.data[i].key).c_str(), store.NotesTable.data[i].value);
      }
      break;
    case Table::NoteText: {
      // Pages are in the order of the last edit; the days are listed by date.
      std::vector<DateKey> days;
      for (std::int32_t i = 0; i < store.NotePages.count; ++i) days.push_back(store.NotePages.data[i].key);
      std::sort(days.begin(), days.end());
      // Sorting and then unique leave each day once, even if NotePages lists it more than once.
      days.erase(std::unique(days.begin(), days.end()), days.end());
      for (const DateKey key : days) {
        const auto text = store.GetNoteText(FromDateKey(key));
        // A null note text prints as an empty value.
        std::printf("%s\t%s\n", KeyText(key).c_str(), Escape(text ? text.get() : u"").c_str());
      }
      break;
    }
  }
  return FinishOutput();
}

int ImportCommand(const std::vector<std::string>& args) {
  Options options;
  std::u16string user;
  Password password;
  Table table{};
  DataFormat format = DataFormat::MODERN;
  bool formatGiven = false;
  if (const int status = Prepare(args, true, false, &options, &user, &password, &table, &format, &formatGiven)) {
    return status;
  }

  // Every line is checked before the first is set: bad input changes nothing.
  SYSTEMTIME today{};
  GetLocalTime(&today);
  std::vector<Entry> entries;
  std::string line;
  // number counts every line read, skipped empty ones too, so a message names the line as it is in
  // the input.
  for (int number = 1; std::getline(std::cin, line); ++number) {
    // A carriage return before the newline is dropped, so input with CRLF line ends reads the
    // same.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    Entry entry{};
    std::string why;
    if (!ParseEntry(table, line, today, &entry, &why)) {
      // The first bad line stops import before the lock is taken or the store opened.
      PrintError(LineMessage(number, why));
      return EXIT_USAGE;
    }
    entries.push_back(std::move(entry));
  }

  // From the read to the save no other program writes her files: two imports
  // at once both keep their rows.
  if (!MayWrite(user)) return EXIT_FAILED;
  // The lock lives until the function returns, covering open, every set and the save.
  UserFilesLock lock;
  if (!lock.Lock(user.c_str())) {
    PrintError(FailureText(GetLastError()));
    return EXIT_FAILED;
  }
  UserData store;
  DiaryKey key;
  // format only decides the format of a new diary; with formatGiven, an existing one in the other
  // format is refused.
  if (!OpenStore(store, user, password, &key, format, formatGiven)) return EXIT_FAILED;
  for (const Entry& e : entries) {
    bool ok = true;
    switch (table) {
      case Table::Bleeding:
        // Bleeding and temperature are set on the current day, so SetCurrentDay must succeed
        // first; the note calls take the day directly.
        ok = store.SetCurrentDay(e.day) && store.SetBleeding(static_cast<std::int32_t>(e.number));
        break;
      case Table::Temperature:
        ok = store.SetCurrentDay(e.day) && store.SetTemperature(static_cast<std::int32_t>(e.number));
        break;
      case Table::Notes:
        ok = store.SetNoteMarks(static_cast<std::uint32_t>(e.number), e.day);
        break;
      case Table::NoteText:
        ok = store.SetNoteText(e.text.c_str(), e.day);
        break;
    }
    if (!ok) {  // nobody listens here, so this would be a fault of the store
      PrintError(Format(platform::Tr("the store refused the record of %s"), KeyText(ToDateKey(e.day)).c_str()));
      return EXIT_FAILED;
    }
  }
  // All records exist only in memory until this Save.
  if (!store.Save(user.c_str(), key)) {
    PrintError(Format(platform::Tr("saving failed, the files stay as they were: %s"),
                      FailureText(GetLastError()).c_str()));
    return EXIT_FAILED;
  }
  // The count goes to standard error, so standard output stays empty.
  std::fprintf(stderr, "%s\n", Format(platform::Tr("%zu record(s) imported"), entries.size()).c_str());
  return EXIT_OK;
}

int CheckCommand(const std::vector<std::string>& args) {
  Options options;
  std::u16string user;
  Password password;
  // Prepare needs a table pointer even though this command takes no table.
  Table unused{};
  if (const int status = Prepare(args, false, true, &options, &user, &password, &unused)) return status;
  DataFileCheck results[DATA_FILE_COUNT];
  DiaryKey key;
  // A user without files gets no diary here, so no key is worth deriving
  // for one: the handheld key reads the nothing there is.
  if (!MakeDiaryKey(user.c_str(), password.Text(), DataFormat::HANDHELD, NewDiaryKdfLimits(), &key) &&
      GetLastError() != IDS_PASSWORD_NOT_HANDHELD) {
    PrintError(FailureText(GetLastError()));
    return EXIT_FAILED;
  }
  if (!CheckUserFiles(user.c_str(), key, results)) {
    PrintError(ErrorText(GetLastError()));
    // A failure of the check as a whole exits with EXIT_USAGE, unlike a single bad file, which
    // gives EXIT_FAILED below.
    return EXIT_USAGE;
  }
  int status = EXIT_OK;
  for (const DataFileCheck& r : results) {
    const std::string file = platform::ToUtf8(r.file);
    if (r.missing) {
      std::printf("%s\tmissing\t%s\n", file.c_str(), ErrorText(IDS_FILE_DOES_NOT_EXIST).c_str());
    } else if (r.loaded) {
      // Files with 'P' as the fifth character of their name count pages, the others count records.
      std::printf("%s\tok\t%d %s\t%s\n", file.c_str(), r.records, r.file[4] == u'P' ? "pages" : "records",
                  FormatName(r.format));
    } else {
      std::printf("%s\tfailed\t%s (%u)\n", file.c_str(), ErrorText(r.code).c_str(), r.code);
      // A failed file sets the exit status, but the loop still reports every file.
      status = EXIT_FAILED;
    }
  }
  // Each file can be whole and the set still not one diary's.
  if (status == EXIT_OK) {
    DataFileStamp stamps[DATA_FILE_COUNT];
    for (int i = 0; i < DATA_FILE_COUNT; ++i) {
      // Each stamp holds whether the file is present, its format and its generation;
      // FirstMismatchedFile gives the index of the first that does not fit the set, or a negative
      // number.
      stamps[i] = {!results[i].missing, results[i].format, results[i].generation};
    }
    if (const int i = FirstMismatchedFile(stamps); i >= 0) {
      std::printf("%s\tfailed\t%s\n", platform::ToUtf8(results[i].file).c_str(),
                  ErrorText(IDS_FILES_MISMATCHED).c_str());
      status = EXIT_FAILED;
    }
  }
  return status;
}

}  // namespace tool
