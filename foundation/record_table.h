// SPDX-License-Identifier: GPL-3.0-or-later
// The two containers every table of the diary is made of.
//
// RecordTable<T>: records {DateKey key; T value} (or T itself when T carries
// its own key, as DayState does), kept sorted lazily: Set appends, and the
// next Find sorts once, so a burst of appends costs one sort. The capacity
// grows in steps of 10 records and shrinks only once 15 are free, so
// alternating adds and removes do not reallocate each time.
//
// Long tables (a diary of decades, the prediction's day tables) must not cost
// the square of their length, so behind those rules the table remembers how
// far its records are already in order and keeps more room than its capacity
// says. What a caller can see stays as the rules above make it: the same
// records, capacities and sortPending, and after any lookup the same order.
//
// GrowArray<E>: a plain array growing and shrinking in fixed steps, new room
// zero-filled.
//
// Both keep their members public: the owner (the store and the prediction)
// reads records by index and overwrites values in place at an index that
// Find returned. Records must be trivially copyable; storage is raw memory.
#pragma once

#include <algorithm>
#include <climits>
#include <concepts>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

#include "foundation/date.h"

template <typename T>
struct TableRecord {
  DateKey key;
  T value;
};

// A record type that is its own record: it starts with its key.
template <typename T>
concept KeyedRecord = requires(T r) {
  { r.key } -> std::convertible_to<DateKey>;
};

template <typename T>
struct TableRecordOf {
  using type = TableRecord<T>;
};
template <KeyedRecord T>
struct TableRecordOf<T> {
  using type = T;
};

template <typename T>
class RecordTable {
 public:
  using Record = typename TableRecordOf<T>::type;
  static_assert(std::is_trivially_copyable_v<Record>, "records are moved with memcpy");

  RecordTable() = default;
  RecordTable(const RecordTable&) = delete;
  RecordTable& operator=(const RecordTable&) = delete;
  RecordTable(RecordTable&& other) noexcept { Swap(other); }
  RecordTable& operator=(RecordTable&& other) noexcept {
    if (this != &other) {
      Clear();
      Swap(other);
    }
    return *this;
  }
  virtual ~RecordTable() { std::free(data); }

  // Index of the record with this key, or -1. Sorts first when needed.
  std::int32_t Find(DateKey key) {
    if (sortPending) Sort();
    return Search(0, count, static_cast<std::int32_t>(key));
  }

  // Replaces the value of the record with this key, or appends a record.
  // Leaves modified alone: only the owner knows whether the file is now out
  // of date. Stores nothing when memory runs out.
  void Set(DateKey key, const T& value) {
    SyncOrder();
    const auto k = static_cast<std::int32_t>(key);
    const bool tailEmpty = sortedCount_ == count;
    const bool afterLast = count == 0 || k > KeyAt(count - 1);
    // A key above every key of an ordered table cannot be in it.
    if (!(tailEmpty && afterLast)) {
      std::int32_t i = Search(0, sortedCount_, k);
      if (i < 0) i = tailAscending_ ? Search(sortedCount_, count, k) : Scan(sortedCount_, count, k);
      if (i >= 0) {
        Assign(data[i], key, value);
        return;
      }
    }
    if (count + 1 > capacity && !Reserve(capacity + 10)) return;
    Assign(data[count], key, value);
    if (tailEmpty) {
      if (afterLast) {
        ++sortedCount_;
      } else {
        tailAscending_ = true;
      }
    } else if (!afterLast) {
      tailAscending_ = false;
    }
    ++count;
    sortPending = 1;
  }

  // False when there is no record with this key.
  bool RemoveKey(DateKey key) {
    const std::int32_t i = Find(key);
    if (i < 0) return false;
    std::memmove(data + i, data + i + 1, sizeof(Record) * static_cast<size_t>(count - i - 1));
    --count;
    if (capacity - count >= 15) Reserve(capacity - 10);
    return true;
  }

  // Removes the record at index (by its key) and marks the table modified.
  bool RemoveAt(std::int32_t index) {
    if (index < 0 || index >= count) return false;
    RemoveKey(data[index].key);
    modified = 1;
    return true;
  }

  void Clear() {
    std::free(data);
    data = nullptr;
    count = capacity = sortPending = modified = 0;
    allocated_ = sortedCount_ = 0;
    tailAscending_ = true;
  }

  // Keys are unique, so any correct sort gives the one order a full sort
  // would. Only what was appended out of order is sorted, then merged in.
  void Sort() {
    SyncOrder();
    if (sortedCount_ < count) {
      auto less = [](const Record& a, const Record& b) {
        return static_cast<std::int32_t>(a.key) < static_cast<std::int32_t>(b.key);
      };
      if (!tailAscending_) std::sort(data + sortedCount_, data + count, less);
      if (sortedCount_ > 0 && KeyAt(sortedCount_ - 1) > KeyAt(sortedCount_)) {
        std::inplace_merge(data, data + sortedCount_, data + count, less);
      }
    }
    sortedCount_ = count;
    tailAscending_ = true;
    sortPending = 0;
  }

  // Makes the capacity n records (room beyond count not cleared), keeping
  // the first min(n, capacity). Callers never reserve fewer than count.
  // False, with the table unchanged, when memory runs out.
  bool Reserve(std::int32_t n) {
    if (n < 0) return false;
    if (n == 0) {
      std::free(data);
      data = nullptr;
      allocated_ = 0;
    } else if (n > allocated_) {
      // The room doubles, so appending copies a long table a logarithmic
      // number of times rather than once every ten records.
      std::int32_t room = allocated_ <= INT32_MAX / 2 && allocated_ * 2 > n ? allocated_ * 2 : n;
      auto* grown = static_cast<Record*>(std::realloc(data, sizeof(Record) * static_cast<size_t>(room)));
      if (!grown && room > n) {
        room = n;
        grown = static_cast<Record*>(std::realloc(data, sizeof(Record) * static_cast<size_t>(room)));
      }
      if (!grown) return false;
      data = grown;
      allocated_ = room;
    } else if (n <= allocated_ / 4) {
      // Most of the room is no longer needed: give it back, keeping some.
      if (auto* shrunk = static_cast<Record*>(std::realloc(data, sizeof(Record) * static_cast<size_t>(n) * 2))) {
        data = shrunk;
        allocated_ = n * 2;
      }
    }
    capacity = n;
    if (count > n) count = n;
    if (sortedCount_ > count) sortedCount_ = count;
    return true;
  }

  Record* data = nullptr;        // capacity records, the first count in use
  std::int32_t count = 0;        // records in use
  std::int32_t capacity = 0;     // records of room, in steps of 10 (the storage may hold more)
  std::int32_t sortPending = 0;  // 1: appended since the last sort, order unknown
  std::int32_t modified = 0;     // 1: contents differ from the table's file

 private:
  std::int32_t KeyAt(std::int32_t i) const { return static_cast<std::int32_t>(data[i].key); }

  // Records are added only by Set, or written whole with sortPending 0 (a
  // file load); so without a pending sort the whole table is in order.
  void SyncOrder() {
    if (!sortPending) {
      sortedCount_ = count;
      tailAscending_ = true;
    } else if (sortedCount_ > count) {
      sortedCount_ = count;
    }
  }

  // Index of k among the ascending records [lo, hi), or -1. Halves without
  // a branch on the comparison, which a processor cannot predict here.
  std::int32_t Search(std::int32_t lo, std::int32_t hi, std::int32_t k) const {
    std::int32_t n = hi - lo;
    // Appends below or above every key, as overlays and walks make them.
    if (n <= 0 || k < KeyAt(lo) || k > KeyAt(hi - 1)) return -1;
    while (n > 1) {
      const std::int32_t half = n / 2;
      lo = KeyAt(lo + half) <= k ? lo + half : lo;
      n -= half;
    }
    return KeyAt(lo) == k ? lo : -1;
  }
  std::int32_t Scan(std::int32_t lo, std::int32_t hi, std::int32_t k) const {
    for (std::int32_t i = lo; i < hi; ++i) {
      if (KeyAt(i) == k) return i;
    }
    return -1;
  }

  static void Assign(Record& r, DateKey key, const T& value) {
    if constexpr (KeyedRecord<T>) {
      r = value;
      r.key = key;
    } else {
      r.key = key;
      r.value = value;
    }
  }
  void Swap(RecordTable& other) noexcept {
    std::swap(data, other.data);
    std::swap(count, other.count);
    std::swap(capacity, other.capacity);
    std::swap(sortPending, other.sortPending);
    std::swap(modified, other.modified);
    std::swap(allocated_, other.allocated_);
    std::swap(sortedCount_, other.sortedCount_);
    std::swap(tailAscending_, other.tailAscending_);
  }

  std::int32_t allocated_ = 0;    // records the storage has room for, >= capacity
  std::int32_t sortedCount_ = 0;  // while sortPending: data[0 .. sortedCount_) are in key order
  bool tailAscending_ = true;     // while sortPending: so are data[sortedCount_ .. count)
};

template <typename E>
class GrowArray {
 public:
  static_assert(std::is_trivially_copyable_v<E>, "elements are moved with memcpy");

  explicit GrowArray(std::int32_t growStep = 10) : step(growStep > 0 ? growStep : 10) {}
  GrowArray(const GrowArray&) = delete;
  GrowArray& operator=(const GrowArray&) = delete;
  virtual ~GrowArray() { std::free(data); }

  // Stores element at index, growing as needed (skipped elements are zero).
  // Returns index + 1, or -1 when memory runs out or index is negative.
  std::int32_t SetAt(std::int32_t index, const E& element) {
    if (index < 0) return -1;
    if (index >= capacity) {
      Resize((index / step + 1) * step);
      if (index >= capacity) return -1;
    }
    data[index] = element;
    if (count < index + 1) count = index + 1;
    return index + 1;
  }

  // The caller guarantees 0 <= index < count.
  E GetAt(std::int32_t index) const { return data[index]; }

  void RemoveAt(std::int32_t index) {
    if (index < 0 || index >= count) return;
    --count;
    std::memmove(data + index, data + index + 1, sizeof(E) * static_cast<size_t>(count - index));
    if (count + step <= capacity) Resize(capacity - step);
  }

  void SetCount(std::int32_t n) {
    if (n < 0 || n == count) return;
    Resize((n + step - 1) / step * step);
    if (n <= capacity) count = n;
  }

  // Replaces the storage by n zero-filled elements, keeping the first
  // min(count, n). Leaves the array unchanged when memory runs out.
  void Resize(std::int32_t n) {
    if (n <= 0) {
      Free();
      return;
    }
    E* room = static_cast<E*>(std::calloc(static_cast<size_t>(n), sizeof(E)));
    if (!room) return;
    const std::int32_t keep = count < n ? count : n;
    if (data && keep > 0) std::memcpy(room, data, sizeof(E) * static_cast<size_t>(keep));
    std::free(data);
    data = room;
    count = keep;
    capacity = n;
  }

  void Free() {
    std::free(data);
    data = nullptr;
    count = capacity = 0;
  }

  std::int32_t step;          // growth step, fixed at construction
  std::int32_t count = 0;     // elements in use
  std::int32_t capacity = 0;  // elements allocated, a multiple of step
  E* data = nullptr;
};
