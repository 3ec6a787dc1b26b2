/*
 * Builds the data the report draws from the store. It first recomputes the prediction as on the
 * report's today, with a temporary warning sink, and everything after that reads the store as it
 * then stands. ForEachRecord binary-searches a sorted record table for the first key in the range
 * and visits records until one passes the last day. It answers the questions the report asks:
 * whether any data exists, each period's strongest bleeding, cramps and PMS days per cycle, the
 * chart series and the notes. Only the returned ReportData leaves this file.
 */
#include "report/report_data.h"

#include <algorithm>
#include <memory>

#include "prediction/prediction_warning_sink.h"
#include "resources/strings/string_table.h"
#include "resources/strings/text_buffer.h"

namespace report {
namespace {

// Keeps the status text the prediction posts while the report computes it.
struct KeptStatus : PredictionWarningSink {
  // A later post replaces an earlier one, so status holds the last text the prediction posted.
  void PostPredictionWarning(std::unique_ptr<WCHAR[]> text) override { status = text.get(); }
  std::u16string status;
};

// Date keys are compared as signed 32-bit numbers, both in the search and in the note sorting.
std::int32_t Key(DateKey day) { return static_cast<std::int32_t>(day); }

// The records of table from day first to day last (day numbers), in order.
template <typename T, typename Visit>
void ForEachRecord(RecordTable<T>& table, std::int32_t first, std::int32_t last, Visit visit) {
  // The binary search below needs the table sorted, so a pending sort is done first.
  if (table.sortPending) table.Sort();
  const DateKey firstKey = DayNumberKey(first);
  std::int32_t lo = 0, hi = table.count;
  // This is a lower bound. With records on days 10, 12 and 15 and first 11, lo ends at 1, the
  // record of day 12.
  while (lo < hi) {  // the first record not before first
    const std::int32_t mid = lo + (hi - lo) / 2;
    if (Key(table.data[mid].key) < Key(firstKey)) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  for (std::int32_t i = lo; i < table.count; ++i) {
    const std::int32_t day = DayNumber(table.data[i].key);
    // The records are sorted, so none after this one can be in range.
    if (day > last) break;
    visit(day, table.data[i].value);
  }
}

bool AnyRecord(auto& table, std::int32_t first, std::int32_t last) {
  bool found = false;
  ForEachRecord(table, first, last, [&](std::int32_t, auto) { found = true; });
  return found;
}

}  // namespace

ReportData GatherReport(UserData& store, const std::u16string& user, const SYSTEMTIME& from, const SYSTEMTIME& to,
                        const SYSTEMTIME& today) {
  ReportData data;
  data.user = user;
  data.from = ToDateKey(from);
  data.to = ToDateKey(to);
  data.today = ToDateKey(today);

  // The report's own today, and its status text, whatever the store held.
  KeptStatus posted;
  // The store's sink is saved and put back, so the posts of this computation reach only posted and
  // not the store's own sink.
  PredictionWarningSink* sink = store.WarningSink;
  store.SetPredictionWarningSink(&posted);
  // Clearing the flag forces a recomputation as on today, also when the store already holds a
  // prediction.
  store.PredictionValid = 0;
  store.ComputePrediction(1, today);
  store.SetPredictionWarningSink(sink);
  // "No statistical data." says nothing that the counts do not.
  if (store.BleedingTable.count > 0) data.status = posted.status;

  const std::int32_t first = DayNumber(data.from), last = DayNumber(data.to);
  // The note pages are scanned linearly, and the scan stops at the first page in range.
  for (std::int32_t i = 0; i < store.NotePages.count && !data.hasData; ++i) {
    const std::int32_t day = DayNumber(store.NotePages.data[i].key);
    data.hasData = day >= first && day <= last;
  }
  // The short-circuit searches the tables only when no note page is in range.
  data.hasData = data.hasData || AnyRecord(store.BleedingTable, first, last) ||
                 AnyRecord(store.TemperatureTable, first, last) || AnyRecord(store.NotesTable, first, last);

  data.summary = SummarizeCycles(store, data.from, data.to);
  TextBuffer leftOut(256);
  leftOut.AppendResource(IDS_DISCARDED_AND_INVALID, data.summary.discarded, data.summary.invalid);
  data.leftOut = leftOut.Text();
  const SYSTEMTIME& lastStart = store.LastPeriodStart;
  // A wYear of 0 means no period start, and lastPeriodStart stays 0.
  if (lastStart.wYear != 0) data.lastPeriodStart = ToDateKey(lastStart);
  data.nextPeriod = NextExpectedPeriod(store, today);
  data.fertileDays = NextFertileDays(store, today);

  // The kept periods in order, to find where each cycle ends.
  const GrowArray<RecognisedPeriod>& periods = store.RecognisedPeriods;
  // These are the indices of the non-discarded periods, in the order of the periods array.
  std::vector<std::int32_t> kept;
  for (std::int32_t i = 0; i < periods.count; ++i) {
    if (periods.data[i].fate != PeriodFate::Discarded) kept.push_back(i);
  }
  // A running cycle's chart never reaches past today or the end of the range.
  const std::int32_t chartEnd = std::min(last, DayNumber(data.today));
  for (std::int32_t i = 0; i < periods.count; ++i) {
    const RecognisedPeriod& p = periods.data[i];
    const std::int32_t start = DayNumber(p.cycle.start);
    // Discarded periods get a table row too, but never a chart.
    if (start < first || start > last) continue;
    CycleRow row;
    row.start = p.cycle.start;
    row.fate = p.fate;
    row.cycleLength = p.cycle.cycleLength;
    row.periodLength = p.cycle.periodLength;
    // strongest stays 0 when no bleeding is recorded in the period's days.
    ForEachRecord(store.BleedingTable, start, start + p.cycle.periodLength - 1,
                  [&](std::int32_t, std::int32_t v) { row.strongest = std::max(row.strongest, v); });
    // A kept period's cycle runs to the next kept period; the last one runs on.
    std::int32_t end = start + p.cycle.periodLength - 1;
    // A discarded period counts marks over its own days only. For a kept one starting on day 100
    // with the next kept one on day 128, end is 127.
    if (p.fate != PeriodFate::Discarded) {
      const auto at = std::find(kept.begin(), kept.end(), i);
      row.running = at + 1 == kept.end();
      end = row.running ? last : DayNumber(periods.data[*(at + 1)].cycle.start) - 1;
    }
    ForEachRecord(store.NotesTable, start, end, [&](std::int32_t, std::uint32_t marks) {
      if (marks & NOTE_CRAMPS) ++row.crampsDays;
      if (marks & NOTE_PMS) ++row.pmsDays;
    });
    data.cycles.push_back(row);
    if (p.fate == PeriodFate::Discarded) continue;

    CycleChart chart;
    chart.start = p.cycle.start;
    chart.running = row.running;
    // A running cycle's chart keeps at least its start day, even when today is before it. A cycle
    // that ends runs to end: from 100 to 127 gives 28 days.
    const std::int32_t chartLast = row.running ? std::max(chartEnd, start) : end;
    const auto days = static_cast<size_t>(chartLast - start + 1);
    chart.temperature.assign(days, NO_TEMPERATURE);
    chart.bleeding.assign(days, 0);
    ForEachRecord(store.TemperatureTable, start, chartLast,
                  [&](std::int32_t day, std::int32_t v) { chart.temperature[static_cast<size_t>(day - start)] = v; });
    ForEachRecord(store.BleedingTable, start, chartLast,
                  [&](std::int32_t day, std::int32_t v) { chart.bleeding[static_cast<size_t>(day - start)] = v; });
    data.charts.push_back(std::move(chart));
  }

  // Notes: the days with marks or a text, in date order.
  ForEachRecord(store.NotesTable, first, last, [&](std::int32_t day, std::uint32_t marks) {
    // The marks come in date order, so notes stays sorted for the insertions below.
    data.notes.push_back(NoteRow{DayNumberKey(day), marks, {}});
  });
  std::vector<DateKey> texts;
  for (std::int32_t i = 0; i < store.NotePages.count; ++i) {
    const DateKey key = store.NotePages.data[i].key;
    const std::int32_t day = DayNumber(key);
    if (day >= first && day <= last && (texts.empty() || texts.back() != key)) texts.push_back(key);
  }
  // Skipping only neighbouring repeats leaves duplicates when pages are out of order, so the keys
  // are sorted and made unique here.
  std::sort(texts.begin(), texts.end(), [](DateKey a, DateKey b) { return Key(a) < Key(b); });
  texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
  for (const DateKey key : texts) {
    std::unique_ptr<WCHAR[]> text = store.GetNoteText(FromDateKey(key));
    if (!text || !text[0]) continue;
    // A day with text but no marks gets a new row with marks 0, inserted where the date order
    // wants it.
    auto at = std::lower_bound(data.notes.begin(), data.notes.end(), key,
                               [](const NoteRow& n, DateKey k) { return Key(n.day) < Key(k); });
    if (at == data.notes.end() || at->day != key) at = data.notes.insert(at, NoteRow{key, 0, {}});
    at->text = text.get();
  }
  return data;
}

}  // namespace report
