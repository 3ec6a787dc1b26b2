// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of NotePages.dat and the note texts made of its pages. Whatever
// the bytes, the reader gives pages or one of the data-file codes; accepted
// pages are written back as the same bytes under the same password and read
// again; every day's text can be read, and setting it again gives it back.
// An odd first byte enciphers the rest with a fixed password.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "storage/user_store.h"

namespace {

std::u16string TextOf(UserStore& store, DateKey key) {
  const auto text = store.GetNoteText(FromDateKey(key));
  return text ? text.get() : u"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  LPCWSTR password = nullptr;
  std::vector<unsigned char> file;
  if (!fuzz::DataFileInput(data, size, &password, &file)) return 0;
  SetLastError(0);
  UserStore store;
  if (!store.NotePages.Load(u"\\In.dat", DiaryKey::Handheld(password))) {
    fuzz::CheckFailedLoad(store.NotePages.count);
    return 0;
  }

  store.NotePages.modified = 1;
  fuzz::Check(store.NotePages.Save(u"\\Out.dat", DiaryKey::Handheld(password)), "accepted pages can be saved");
  fuzz::CheckWrittenBack(file, store.NotePages.count);
  if (store.NotePages.count == 0) return 0;
  NotePageArray again;
  fuzz::Check(again.Load(u"\\Out.dat", DiaryKey::Handheld(password)) && again.count == store.NotePages.count,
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
