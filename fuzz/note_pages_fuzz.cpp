// The reader of NotePages.dat and the note texts made of its pages. Whatever
// the bytes, the reader gives pages or one of the data-file codes; accepted
// pages are written back as the same bytes under the same password and read
// again; every day's text can be read, and setting it again gives it back.
// An odd first byte enciphers the rest with a fixed password.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/last_error.h"
#include "fuzz/fuzz_support.h"
#include "resources/strings/string_table.h"
#include "storage/data_file.h"
#include "storage/user_store.h"

namespace {

std::u16string TextOf(UserStore& store, DateKey key) {
  const auto text = store.GetNoteText(FromDateKey(key));
  return text ? text.get() : u"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::Root();
  fuzz::EmptyRoot();
  const LPCWSTR password = data[0] & 1 ? u"Luna2006" : nullptr;
  const std::vector<unsigned char> file(data + 1, data + size);
  platform::TestDeviceRoot::WriteBytes(platform::TestDeviceRoot::Host(u"\\In.dat"), file);

  SetLastError(0);
  UserStore store;
  if (!store.NotePages.Load(u"\\In.dat", password)) {
    const DWORD code = GetLastError();
    fuzz::Check(code == IDS_NOT_A_DATA_FILE || code == IDS_NEWER_VERSION || code == IDS_FILE_CORRUPTED ||
                    code == IDS_USER_PASSWORD_INVALID,
                "a failed load reports one of the data-file codes");
    fuzz::Check(store.NotePages.count == 0, "a failed load leaves no pages");
    return 0;
  }

  store.NotePages.modified = 1;
  fuzz::Check(store.NotePages.Save(u"\\Out.dat", password), "accepted pages can be saved");
  const auto written = platform::TestDeviceRoot::ReadBytes(platform::TestDeviceRoot::Host(u"\\Out.dat"));
  if (store.NotePages.count == 0) {
    fuzz::Check(written.empty(), "no pages leave no file");
    return 0;
  }
  std::vector<unsigned char> expected = {'L', 'T', 1, 0};
  expected.insert(expected.end(), file.begin() + 4, file.end());
  fuzz::Check(written == expected, "the pages are written back as they were read");
  NotePageArray again;
  fuzz::Check(again.Load(u"\\Out.dat", password) && again.count == store.NotePages.count,
              "what was written reads back");

  // Runs of pages per day: a day whose pages lie in one run reads back what
  // was set (a hand-made file may split a day, which the store leaves be).
  std::map<DateKey, int> runs;
  for (std::int32_t i = 0; i < store.NotePages.count; i += store.NotePages.RunLength(i)) {
    fuzz::Check(store.NotePages.RunLength(i) > 0, "a run holds its first page");
    ++runs[store.NotePages.data[i].key];
  }
  for (const auto& [key, count] : runs) {
    const std::u16string text = TextOf(store, key);
    fuzz::Check(store.SetNoteText(text.c_str(), FromDateKey(key)), "a note can be set again");
    if (count == 1) fuzz::Check(TextOf(store, key) == text, "a note set again reads back the same");
  }
  return 0;
}
