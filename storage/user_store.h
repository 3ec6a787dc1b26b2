// SPDX-License-Identifier: GPL-3.0-or-later
// UserStore: the logged-in user's saved diary while the program runs.
//
// It holds the four tables saved in the user's data files and the day both
// views show (CurrentDay). The prediction computed from the tables is added
// by UserStore (prediction/user_data.h), the store the program works with; the
// store knows only whether that prediction is still valid.
// Every change goes through the setters below, which ask each listener first
// (all of them, even after a refusal), apply the change, then tell each
// listener. Values that mean "nothing recorded" (temperature 9750, bleeding
// 0, marks 0, an empty note) are never stored: setting them removes the
// record. Single-threaded: everything runs on the user-interface thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/file_set.h"
#include "core/types.h"
#include "foundation/date.h"
#include "foundation/record_table.h"
#include "foundation/sink_list.h"
#include "storage/diary_key.h"
#include "storage/note_pages.h"

inline constexpr std::int32_t NO_TEMPERATURE = 9750;     // no measurement that day
// A measured 97.5 °F (36.4 °C) would read back as "no measurement": it is
// stored as the value next to it, which every reader shows as 97.5 °F and
// 36.4 °C, so that the files keep their meaning and the measurement is kept.
inline constexpr std::int32_t MEASURED_97_5_F = NO_TEMPERATURE + 1;
// What to store for a measured temperature.
constexpr std::int32_t StorableTemperature(std::int32_t measured) {
  return measured == NO_TEMPERATURE ? MEASURED_97_5_F : measured;
}
inline constexpr std::int32_t FUTURE_TEMPERATURE = -100;  // GetTemperature of a day after today
inline constexpr std::int32_t FUTURE_BLEEDING = -1;       // GetBleeding of a day after today
inline constexpr std::uint32_t NOTE_CRAMPS = 1;
inline constexpr std::uint32_t NOTE_PMS = 2;

class UserStore;

// A view follows the store through this interface. The ...Changing calls
// return false to refuse a change; the base allows everything and ignores
// every notification, so a view overrides only what it needs. Temperature and
// bleeding changes concern CurrentDay; note changes may concern another day,
// which the calls do not carry.
class UserDataListener {
 public:
  virtual ~UserDataListener() = default;

  // current is still the old day; next is the day asked for.
  virtual bool OnDayChanging(UserStore* store, const SYSTEMTIME* current, const SYSTEMTIME* next);
  // previous is a copy of the old day; current is already the new one.
  virtual void OnDayChanged(UserStore* store, const SYSTEMTIME* previous, const SYSTEMTIME* current);
  virtual bool OnTemperatureChanging(UserStore* store, std::int32_t oldValue, std::int32_t newValue);
  virtual void OnTemperatureChanged(UserStore* store, std::int32_t newValue);
  virtual bool OnBleedingChanging(UserStore* store, std::int32_t oldValue, std::int32_t newValue);
  virtual void OnBleedingChanged(UserStore* store, std::int32_t newValue);
  virtual bool OnNoteMarksChanging(UserStore* store, std::uint32_t oldMarks, std::uint32_t newMarks);
  virtual void OnNoteMarksChanged(UserStore* store, std::uint32_t newMarks);
  // oldText is null when the day had no note.
  virtual bool OnNoteTextChanging(UserStore* store, LPCWSTR oldText, LPCWSTR newText);
  virtual void OnNoteTextChanged(UserStore* store, LPCWSTR newText);
};

// Whether the four files (stamps in the order of UserStore::Open) can come
// from one diary's saves. Modern files of one save carry one generation, and
// a save cut short leaves the files it reached one generation ahead of the
// rest (a missing file counts as generation 0, the state before the first
// modern save). While a conversion is unfinished (a handheld file is there)
// the modern files must simply agree. Anything else is a file from another
// save put in place, or a file taken away. Returns the index of the first
// file that breaks the rule, or -1.
int FirstMismatchedFile(const DataFileStamp (&stamps)[4]);

class UserStore {
 public:
  UserStore();
  virtual ~UserStore();
  UserStore(const UserStore&) = delete;
  UserStore& operator=(const UserStore&) = delete;

  // Loads Temperature.dat, Bleeding.dat, Notes.dat and NotePages.dat of user,
  // in this order, stopping at the first that fails; then all four tables
  // are empty and unmodified and IsOpen keeps its value. The last-error code
  // tells why, and platform::FailureDetailText names the file and its cause
  // where one file is at fault; a missing file is an empty table and leaves
  // 57344 set. A user name that cannot be a folder name
  // fails with IDS_INVALID_USER_NAME. The key (MakeDiaryKey) is used for the
  // call only. Modern files must also belong together: one salt, and the
  // generations of one save, or of a save cut short between its files
  // (IDS_FILES_MISMATCHED otherwise). Files left in both formats by an
  // unfinished conversion are read, and all tables marked modified so that
  // the next save finishes it.
  bool Open(LPCWSTR user, const DiaryKey& key);

  // Creates the user's folder if needed and writes every modified table, in
  // the order of Open, stopping at the first failure. In the handheld
  // format an empty table's file is deleted; in the modern one every save
  // writes all four files, empty tables too, under the next generation. A
  // failed table keeps its modified flag and its old file.
  bool Save(LPCWSTR user, const DiaryKey& key);

  // Empties the four saved tables; CurrentDay, listeners and prediction
  // results stay.
  void Close();

  // Takes note of the files as they are now, as written by a save made for
  // this store in another process (the minute save's child), so that they are
  // not taken for another program's.
  void RefreshStamps(LPCWSTR user);

  // Makes the next Save rewrite every file (after a password change).
  void MarkAllModified();

  // The store does not own listeners; at most 10.
  void AddListener(UserDataListener* listener);
  void RemoveListener(UserDataListener* listener);

  SYSTEMTIME GetCurrentDay() const { return CurrentDay; }
  // True at once, without asking anyone, for the same date at another time.
  bool SetCurrentDay(const SYSTEMTIME& day);

  // FUTURE_TEMPERATURE for a day after today, NO_TEMPERATURE when none.
  std::int32_t GetTemperature();
  std::int32_t GetTemperature(const SYSTEMTIME& day);
  // For CurrentDay; false when a listener refused.
  bool SetTemperature(std::int32_t value);

  // FUTURE_BLEEDING for a day after today, 0 when none.
  std::int32_t GetBleeding();
  std::int32_t GetBleeding(const SYSTEMTIME& day);
  bool SetBleeding(std::int32_t value);

  // The earliest day in the Bleeding or Temperature table; false when both
  // are empty.
  bool FirstDataDay(SYSTEMTIME* day);

  // Notes: marks (NOTE_CRAMPS, NOTE_PMS; other bits are kept) and text of a
  // day, CurrentDay when no day is given. Notes have no future special case.
  std::uint32_t GetNoteMarks();
  std::uint32_t GetNoteMarks(const SYSTEMTIME& day);
  bool SetNoteMarks(std::uint32_t marks);
  bool SetNoteMarks(std::uint32_t marks, const SYSTEMTIME& day);
  // The day's text followed by zeros, in an allocation of 34 units per page;
  // null when the day has no note.
  std::unique_ptr<WCHAR[]> GetNoteText();
  std::unique_ptr<WCHAR[]> GetNoteText(const SYSTEMTIME& day);
  // text may be null (no note). Every call re-appends the day's pages at the
  // end of NotePages, so the file lists notes in the order of their last edit.
  bool SetNoteText(LPCWSTR text);
  bool SetNoteText(LPCWSTR text, const SYSTEMTIME& day);


  // The members are open to the prediction and to readers that walk a table
  // by index. Change the saved tables only through
  // the setters above, so that listeners hear of it.
  SinkList<UserDataListener> Listeners;
  RecordTable<std::uint32_t> NotesTable;      // Notes.dat: marks per day
  NotePageArray NotePages;                    // NotePages.dat
  std::int32_t IsOpen = 0;                    // 1 after a successful Open
  // Modern files: the generation of the newest file read or written. The
  // next save writes the one after it.
  std::uint64_t SavedGeneration = 0;
  SYSTEMTIME CurrentDay{};                    // the selected day, with its time
  RecordTable<std::int32_t> TemperatureTable;  // Temperature.dat: 1/100 degree Fahrenheit
  RecordTable<std::int32_t> BleedingTable;     // Bleeding.dat: intensity 1..3
  // Cleared by every change of a table; the prediction sets it when its
  // results match the tables again.
  std::int32_t PredictionValid = 0;
  // The files the last Save found changed by another program since they were
  // read, each kept aside under a name of its own (device paths), for the
  // caller to tell.
  std::vector<std::u16string> KeptAside;

 private:
  // Which file each table was read from or last written to (Temperature,
  // Bleeding, Notes, NotePages).
  platform::FileStamp stamps_[4];
  // The shared store rule of temperature, bleeding and marks: no record and
  // the "nothing" value changes nothing, the "nothing" value removes a
  // record, any other value adds or overwrites.
  template <typename T>
  void StoreValue(RecordTable<T>& table, DateKey key, T value, T nothing);
};
