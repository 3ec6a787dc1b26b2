/*
 * Tests RecordTable and GrowArray. RecordTable cases cover lazy sorting on Find, Set never
 * duplicating a key, capacity growing by 10 and shrinking only with 15 free, signed key order, and
 * record types that carry their own key. A randomized run compares the table with a plain model
 * after every operation, so the table's order bookkeeping may never change what a caller sees.
 * GrowArray cases cover zero-filled growth, shrinking by one step and freeing at count 0.
 */
#include "foundation/record_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "foundation/sink_list.h"

namespace {

// Lists keys in storage order, so tests see where records actually sit, sorted or not.
std::vector<DateKey> Keys(const RecordTable<int>& t) {
  std::vector<DateKey> keys;
  for (int i = 0; i < t.count; ++i) keys.push_back(t.data[i].key);
  return keys;
}

TEST(RecordTableTest, FindSortsLazilyAndSetNeverDuplicates) {
  RecordTable<int> t;
  EXPECT_EQ(t.Find(5), -1);
  t.Set(5, 50);
  t.Set(3, 30);
  t.Set(4, 40);
  t.Set(5, 55);  // unsorted, still no duplicate
  EXPECT_EQ(t.count, 3);
  EXPECT_EQ(t.sortPending, 1);
  EXPECT_EQ(t.modified, 0);  // only the owner marks a table modified
  // Find sorts the pending records first, so 4 lands at index 1 and sortPending clears.
  EXPECT_EQ(t.Find(4), 1);
  EXPECT_EQ(t.sortPending, 0);
  EXPECT_EQ(Keys(t), (std::vector<DateKey>{3, 4, 5}));
  EXPECT_EQ(t.data[2].value, 55);
  // Three records fit in the first step of 10.
  EXPECT_EQ(t.capacity, 10);
}

TEST(RecordTableTest, StorageShrinksOnlyWithFifteenFree) {
  RecordTable<int> t;
  // 21 records take three steps of 10: capacity 30.
  for (DateKey k = 1; k <= 21; ++k) t.Set(k, 0);
  ASSERT_EQ(t.capacity, 30);
  for (DateKey k = 21; k >= 18; --k) ASSERT_TRUE(t.RemoveKey(k));
  EXPECT_EQ(t.count, 17);
  EXPECT_EQ(t.capacity, 30);
  t.RemoveKey(17);  // 14 free
  EXPECT_EQ(t.capacity, 30);
  t.RemoveKey(16);  // 15 free before the shrink
  EXPECT_EQ(t.count, 15);
  // Removing 16 leaves count 15 with 15 free, so capacity drops by one step to 20.
  EXPECT_EQ(t.capacity, 20);
  EXPECT_FALSE(t.RemoveKey(99));
  EXPECT_EQ(Keys(t).back(), 15u);
}

TEST(RecordTableTest, RemoveAtMarksModifiedOnlyWhenSomethingWentAway) {
  RecordTable<int> t;
  t.Set(7, 1);
  // An index past count or a negative one is refused, and modified is left alone.
  EXPECT_FALSE(t.RemoveAt(1));
  EXPECT_FALSE(t.RemoveAt(-1));
  EXPECT_EQ(t.modified, 0);
  EXPECT_TRUE(t.RemoveAt(0));
  EXPECT_EQ(t.modified, 1);
  EXPECT_EQ(t.count, 0);
  t.Clear();
  // Clear frees the storage and zeroes every visible field.
  EXPECT_EQ(t.data, nullptr);
  EXPECT_EQ(t.capacity + t.count + t.modified + t.sortPending, 0);
}

TEST(RecordTableTest, KeysCompareSigned) {
  RecordTable<int> t;
  t.Set(0x80000000u, 1);  // negative as a signed key: sorts first
  t.Set(1, 2);
  // As signed numbers 0x80000000 comes before 1, so 1 sits at index 1.
  EXPECT_EQ(t.Find(1), 1);
  EXPECT_EQ(t.data[0].key, 0x80000000u);
}

TEST(RecordTableTest, SelfKeyedRecords) {
  struct State {
    DateKey key;
    std::uint32_t flags;
    std::int32_t index;
  };
  RecordTable<State> t;
  // The key passed to Set replaces the 0 inside the value; the other fields are copied as given.
  t.Set(9, State{0, 4, 2});
  ASSERT_EQ(t.Find(9), 0);
  EXPECT_EQ(t.data[0].key, 9u);
  EXPECT_EQ(t.data[0].flags, 4u);
  // A type that starts with its key is stored as itself, with no key added: three 4-byte fields,
  // 12 bytes.
  static_assert(sizeof(RecordTable<State>::Record) == 12);
}

// The table keeps extra bookkeeping to avoid sorting and scanning what is
// already in order; none of it may show. A plain model of the rules (scan on
// Set, full sort on a lookup, capacity in steps of 10) must agree with the
// table on every record, in storage order, after every operation.
TEST(RecordTableTest, BehavesLikeThePlainRulesUnderMixedUse) {
  // The plain rules: a scan on Set, a full sort on any Find with a sort pending, capacity up 10
  // when full and down 10 once 15 are free.
  struct Model {
    std::vector<std::pair<std::int32_t, int>> records;
    std::int32_t capacity = 0, sortPending = 0;
    std::int32_t Find(std::int32_t k) {
      if (sortPending) std::sort(records.begin(), records.end());
      sortPending = 0;
      // Pairs compare first then second, so searching for (k, INT_MIN) finds the first record with
      // key k.
      const auto at = std::lower_bound(records.begin(), records.end(), std::make_pair(k, INT_MIN));
      return at != records.end() && at->first == k ? static_cast<std::int32_t>(at - records.begin()) : -1;
    }
    void Set(std::int32_t k, int v) {
      for (auto& r : records) {
        if (r.first == k) {
          r.second = v;
          return;
        }
      }
      if (static_cast<std::int32_t>(records.size()) + 1 > capacity) capacity += 10;
      records.emplace_back(k, v);
      sortPending = 1;
    }
    void RemoveKey(std::int32_t k) {
      const std::int32_t i = Find(k);
      if (i < 0) return;
      records.erase(records.begin() + i);
      if (capacity - static_cast<std::int32_t>(records.size()) >= 15) capacity -= 10;
    }
  };
  RecordTable<int> table;
  Model model;
  std::uint32_t seed = 12345;
  // A fixed seed makes the run repeatable, so a failing step number reproduces.
  auto next = [&](std::uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<std::int32_t>((seed >> 8) % range);
  };
  std::int32_t ascending = 0;
  for (int step = 0; step < 6000; ++step) {
    const std::int32_t op = next(100);
    // Keys near the sign bit too: they compare as signed numbers.
    const std::int32_t k = next(4) == 0 ? static_cast<std::int32_t>(0x80000000u + next(50)) : next(1000);
    if (op < 40) {
      ascending += 1 + next(3);  // appends in order, as a day-by-day walk makes them
      // The modulo wraps the ascending keys back to small ones now and then, which breaks ordered
      // runs and mixes them with keys already present.
      table.Set(static_cast<DateKey>(ascending % 1000), step);
      model.Set(ascending % 1000, step);
    } else if (op < 70) {
      table.Set(static_cast<DateKey>(k), step);
      model.Set(k, step);
    } else if (op < 85) {
      ASSERT_EQ(table.Find(static_cast<DateKey>(k)), model.Find(k)) << step;
    } else if (op < 97) {
      table.RemoveKey(static_cast<DateKey>(k));
      model.RemoveKey(k);
    } else {
      table.Sort();
      // The model's Find sorts just as table.Sort does; the key it looks for does not matter.
      model.Find(0);
    }
    // Counts, capacity, sortPending and every record in storage order must match, so even an
    // unsorted table must hold its records in plain append order.
    ASSERT_EQ(table.count, static_cast<std::int32_t>(model.records.size())) << step;
    ASSERT_EQ(table.capacity, model.capacity) << step;
    ASSERT_EQ(table.sortPending, model.sortPending) << step;
    for (std::int32_t i = 0; i < table.count; ++i) {
      ASSERT_EQ(static_cast<std::int32_t>(table.data[i].key), model.records[i].first) << step << " at " << i;
      ASSERT_EQ(table.data[i].value, model.records[i].second) << step << " at " << i;
    }
  }
}

TEST(GrowArrayTest, GrowsZeroFilledAndShrinksByStep) {
  GrowArray<int> a(10);
  // Index 12 with step 10 rounds up to 20 elements, and the 12 skipped ones are zero.
  EXPECT_EQ(a.SetAt(12, 7), 13);
  EXPECT_EQ(a.capacity, 20);
  EXPECT_EQ(a.count, 13);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(a.GetAt(i), 0);
  // 11 rounds up to 20 again, so capacity stays.
  a.SetCount(11);
  EXPECT_EQ(a.capacity, 20);
  a.RemoveAt(11);  // index >= count: nothing
  EXPECT_EQ(a.count, 11);
  a.RemoveAt(0);  // count 10 + step 10 <= 20
  EXPECT_EQ(a.count, 10);
  EXPECT_EQ(a.capacity, 10);
  // 25 rounds up to 30; the new room is zero-filled.
  a.SetCount(25);
  EXPECT_EQ(a.capacity, 30);
  EXPECT_EQ(a.GetAt(24), 0);
  // Resizing to 0 frees the storage.
  a.SetCount(0);
  EXPECT_EQ(a.data, nullptr);
  EXPECT_EQ(a.SetAt(-1, 1), -1);
}

}  // namespace
