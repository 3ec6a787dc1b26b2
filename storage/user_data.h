// UserData: the logged-in user's diary while the program runs.
//
// It holds the four tables saved in the user's data files, the day both views
// show (CurrentDay), and the prediction results computed from the tables.
// Every change goes through the setters below, which ask each listener first
// (all of them, even after a refusal), apply the change, then tell each
// listener. Values that mean "nothing recorded" (temperature 9750, bleeding
// 0, marks 0, an empty note) are never stored: setting them removes the
// record. Single-threaded: everything runs on the user-interface thread.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/date.h"
#include "foundation/record_table.h"
#include "foundation/sink_list.h"
#include "core/types.h"
#include "storage/note_pages.h"

inline constexpr std::int32_t NO_TEMPERATURE = 9750;     // no measurement that day
inline constexpr std::int32_t FUTURE_TEMPERATURE = -100;  // GetTemperature of a day after today
inline constexpr std::int32_t FUTURE_BLEEDING = -1;       // GetBleeding of a day after today
inline constexpr std::uint32_t NOTE_CRAMPS = 1;
inline constexpr std::uint32_t NOTE_PMS = 2;

class UserData;
class PredictionWarningSink;  // prediction/prediction_warning_sink.h

// A view follows the store through this interface. The ...Changing calls
// return false to refuse a change; the base allows everything and ignores
// every notification, so a view overrides only what it needs. Temperature and
// bleeding changes concern CurrentDay; note changes may concern another day,
// which the calls do not carry.
class UserDataListener {
 public:
  virtual ~UserDataListener() = default;

  // current is still the old day; next is the day asked for.
  virtual bool OnDayChanging(UserData* store, const SYSTEMTIME* current, const SYSTEMTIME* next);
  // previous is a copy of the old day; current is already the new one.
  virtual void OnDayChanged(UserData* store, const SYSTEMTIME* previous, const SYSTEMTIME* current);
  virtual bool OnTemperatureChanging(UserData* store, std::int32_t oldValue, std::int32_t newValue);
  virtual void OnTemperatureChanged(UserData* store, std::int32_t newValue);
  virtual bool OnBleedingChanging(UserData* store, std::int32_t oldValue, std::int32_t newValue);
  virtual void OnBleedingChanged(UserData* store, std::int32_t newValue);
  virtual bool OnNoteMarksChanging(UserData* store, std::uint32_t oldMarks, std::uint32_t newMarks);
  virtual void OnNoteMarksChanged(UserData* store, std::uint32_t newMarks);
  // oldText is null when the day had no note.
  virtual bool OnNoteTextChanging(UserData* store, LPCWSTR oldText, LPCWSTR newText);
  virtual void OnNoteTextChanged(UserData* store, LPCWSTR newText);
};

// The flags of one day of the prediction and the index of its first value in
// DayValues (0 when it has none).
struct DayState {
  DateKey key;
  std::uint32_t flags;
  std::int32_t index;
};

// One recognised period and the cycle it starts.
struct CycleRecord {
  std::int32_t periodLength;  // first to last bleeding day, both included
  std::int32_t cycleLength;   // to the next period's first day
  DateKey start;              // first bleeding day
};
static_assert(sizeof(CycleRecord) == 12);

class UserData {
 public:
  UserData();
  virtual ~UserData();
  UserData(const UserData&) = delete;
  UserData& operator=(const UserData&) = delete;

  // Loads Temperature.dat, Bleeding.dat, Notes.dat and NotePages.dat of user,
  // in this order, stopping at the first that fails; then all four tables
  // are empty and unmodified and IsOpen keeps its value. The last-error code tells why; a
  // missing file is an empty table and leaves 57344 set. A user name that
  // cannot be a folder name fails with IDS_INVALID_USER_NAME. The password is
  // used for the call only; null or empty means files in the clear.
  bool Open(LPCWSTR user, LPCWSTR password);

  // Creates the user's folder if needed and writes every modified table, in
  // the order of Open, stopping at the first failure; an empty table's file
  // is deleted. A failed table keeps its modified flag and its old file.
  bool Save(LPCWSTR user, LPCWSTR password);

  // Empties the four saved tables; CurrentDay, listeners and prediction
  // results stay.
  void Close();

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

  // ---- Prediction -------------------------------------------------------
  // ComputePrediction, the prediction getters, GetDayText, IsBleedingCounted
  // and ShowPredictionWarning are declared here by the prediction and window
  // code and defined in their own folders.

  // Recomputes every prediction result below from the Bleeding table, as on
  // today (the device's local date when not given), unless PredictionValid
  // is set: then it does nothing at all. With notify 1 a status text, when
  // there is one, goes to the warning sink. Always 1.
  int ComputePrediction(int notify);
  int ComputePrediction(int notify, const SYSTEMTIME& today);
  // Not owned; null drops the warnings.
  void SetPredictionWarningSink(PredictionWarningSink* sink) { WarningSink = sink; }

  // The results for a day, 0 when the day has none.
  float GetIntensity(const SYSTEMTIME& day);
  float GetBleedingChance(const SYSTEMTIME& day);
  float GetOvulationChance(const SYSTEMTIME& day);
  float GetPregnancyChance(const SYSTEMTIME& day);
  // 0 for a day of a discarded period, else 1.
  int IsBleedingCounted(const SYSTEMTIME& day);
  // The texts of the day's flags selected by mask (bit i: day text i),
  // with their values filled in, into buffer of length units; a text that
  // does not fit is cut. 0 and the buffer untouched when the day has no
  // flags; 0 and an empty text when none of them is selected.
  int GetDayText(const SYSTEMTIME& day, LPWSTR buffer, int length, std::uint32_t mask);
  // ---- end of prediction ------------------------------------------------

  // The members are open to the prediction, which fills the results, and to
  // readers that walk a table by index. Change the saved tables only through
  // the setters above, so that listeners hear of it.
  SinkList<UserDataListener> Listeners;
  RecordTable<std::uint32_t> NotesTable;      // Notes.dat: marks per day
  NotePageArray NotePages;                    // NotePages.dat
  std::int32_t IsOpen = 0;                    // 1 after a successful Open
  SYSTEMTIME CurrentDay{};                    // the selected day, with its time
  RecordTable<std::int32_t> TemperatureTable;  // Temperature.dat: 1/100 degree Fahrenheit
  RecordTable<std::int32_t> BleedingTable;     // Bleeding.dat: intensity 1..3
  std::uint32_t LastWarningTick = 0xFFC91180;  // tick of the last prediction warning; -1 hour at start
  std::int32_t PredictionValid = 0;            // 1 while the results below match the tables
  SYSTEMTIME LastPeriodStart{};
  std::int32_t TodayHasBleeding = 0;
  RecordTable<float> IntensityByDay;
  RecordTable<float> BleedingByDay;
  RecordTable<float> OvulationByDay;
  RecordTable<float> PregnancyByDay;
  RecordTable<DayState> DayStates;
  GrowArray<std::int32_t> DayValues{10};
  RecordTable<std::int32_t> DiscardedDays;
  // What the last computation found, for reports: valid cycles, periods
  // discarded, cycles found invalid.
  std::int32_t ValidCycleCount = 0;
  std::int32_t DiscardedPeriodCount = 0;
  std::int32_t InvalidCycleCount = 0;
  PredictionWarningSink* WarningSink = nullptr;

 private:
  // The shared store rule of temperature, bleeding and marks: no record and
  // the "nothing" value changes nothing, the "nothing" value removes a
  // record, any other value adds or overwrites.
  template <typename T>
  void StoreValue(RecordTable<T>& table, DateKey key, T value, T nothing);
};
