// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV importer. Whatever the bytes, it accepts them or reports a fault
// with its line; what it accepts, set into a diary, exported and imported
// again, gives the same diary.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "storage/user_store.h"
#include "tool/csv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzz::Root();  // the clock
  const SYSTEMTIME today = FromDateKey(2006 << 16 | 3 << 8 | 10);
  tool::CsvImport import;
  std::string error;
  if (!tool::ReadCsv(std::string_view(reinterpret_cast<const char*>(data), size), today, &import, &error)) {
    fuzz::Check(error.rfind("line ", 0) == 0, "a fault is reported with its line");
    return 0;
  }
  UserStore first;
  fuzz::Check(tool::ApplyCsv(import, first), "the store takes what was read");
  const std::string csv = tool::ExportCsv(first, 0, 0x7FFFFFFF);

  tool::CsvImport again;
  fuzz::Check(tool::ReadCsv(csv, today, &again, &error), "an export reads back");
  fuzz::Check(again.skipped.cutNotes == 0 && again.skipped.ignored.empty(), "an export reads back whole");
  UserStore second;
  fuzz::Check(tool::ApplyCsv(again, second), "the store takes the export");
  fuzz::Check(second.TemperatureTable.count == first.TemperatureTable.count &&
                  second.BleedingTable.count == first.BleedingTable.count &&
                  second.NotesTable.count == first.NotesTable.count && second.NotePages.count == first.NotePages.count,
              "the export holds every record");
  fuzz::Check(tool::ExportCsv(second, 0, 0x7FFFFFFF) == csv, "the export reads back as the same diary");
  return 0;
}
