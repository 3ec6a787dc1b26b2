// SPDX-License-Identifier: GPL-3.0-or-later
// The note texts of UserStore, kept as pages in NotePages (note_pages.h).
#include "core/wstr.h"
#include "storage/user_store.h"

std::unique_ptr<WCHAR[]> UserStore::GetNoteText() { return GetNoteText(CurrentDay); }

std::unique_ptr<WCHAR[]> UserStore::GetNoteText(const SYSTEMTIME& day) {
  const std::int32_t first = NotePages.FirstPage(ToDateKey(day));
  if (first < 0) return nullptr;
  const std::int32_t pages = NotePages.RunLength(first);
  const size_t size = static_cast<size_t>(pages) * NOTE_PAGE_CHARS;
  std::unique_ptr<WCHAR[]> text(new WCHAR[size]);
  for (std::int32_t i = 0; i < pages; ++i) {
    // The counted copy stops at a zero unit and pads the slot with zeros, so
    // the text is always followed by zeros up to the end.
    WcsNCopy(text.get() + static_cast<size_t>(i) * NOTE_PAGE_CHARS, NotePages.data[first + i].text, NOTE_PAGE_CHARS);
  }
  text[size - 1] = 0;
  return text;
}

bool UserStore::SetNoteText(LPCWSTR text) { return SetNoteText(text, CurrentDay); }

bool UserStore::SetNoteText(LPCWSTR text, const SYSTEMTIME& day) {
  const std::unique_ptr<WCHAR[]> old = GetNoteText(day);
  if (!Listeners.AskAll([&](UserDataListener* l) { return l->OnNoteTextChanging(this, old.get(), text); })) {
    return false;
  }
  const DateKey key = ToDateKey(day);
  const size_t length = WcsLen(text);
  const std::int32_t first = NotePages.FirstPage(key);
  bool changed = false;
  if (first >= 0) {
    while (first < NotePages.count && NotePages.data[first].key == key) NotePages.RemoveAt(first);
    NotePages.modified = 1;
    changed = true;
  }
  if (length > 0) {
    // n / 34 + 1 pages: a text filling its last page whole gets an all-zero
    // page after it, so every note ends in a zero unit.
    for (size_t at = 0; at <= length; at += NOTE_PAGE_CHARS) {
      NotePage page{key, {}};
      WcsNCopy(page.text, text + at, NOTE_PAGE_CHARS);
      NotePages.SetAt(NotePages.count, page);
    }
    NotePages.modified = 1;
    changed = true;
  }
  if (changed) PredictionValid = 0;
  Listeners.ForEach([&](UserDataListener* l) { l->OnNoteTextChanged(this, text); });
  return true;
}
