// The two containers every table of the diary is made of.
//
// RecordTable<T>: records {DateKey key; T value} (or T itself when T carries
// its own key, as DayState does), kept sorted lazily: Set appends, and the
// next Find sorts once, so a burst of appends costs one sort. Storage grows
// in steps of 10 records and shrinks only once 15 are free, so alternating
// adds and removes do not reallocate each time.
//
// GrowArray<E>: a plain array growing and shrinking in fixed steps, new room
// zero-filled.
//
// Both keep their members public: the owner (the store and the prediction)
// reads records by index and overwrites values in place at an index that
// Find returned. Records must be trivially copyable; storage is raw memory.
#pragma once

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
    const auto k = static_cast<std::int32_t>(key);
    std::int32_t lo = 0, hi = count - 1;
    while (hi >= lo) {
      const std::int32_t mid = lo + (hi - lo) / 2;
      const auto midKey = static_cast<std::int32_t>(data[mid].key);
      if (midKey == k) return mid;
      if (k < midKey) {
        hi = mid - 1;
      } else {
        lo = mid + 1;
      }
    }
    return -1;
  }

  // Replaces the value of the record with this key, or appends a record.
  // Leaves modified alone: only the owner knows whether the file is now out
  // of date. Stores nothing when memory runs out.
  void Set(DateKey key, const T& value) {
    for (std::int32_t i = 0; i < count; ++i) {
      if (data[i].key == key) {
        Assign(data[i], key, value);
        return;
      }
    }
    if (count + 1 > capacity && !Reserve(capacity + 10)) return;
    Assign(data[count], key, value);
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
  }

  void Sort() {
    if (count > 1) {
      std::qsort(data, static_cast<size_t>(count), sizeof(Record), [](const void* a, const void* b) {
        const auto ka = static_cast<std::int32_t>(static_cast<const Record*>(a)->key);
        const auto kb = static_cast<std::int32_t>(static_cast<const Record*>(b)->key);
        return ka < kb ? -1 : ka > kb ? 1 : 0;
      });
    }
    sortPending = 0;
  }

  // Replaces the storage by room for n records (not cleared), keeping the
  // first min(n, capacity). Callers never reserve fewer than count. False,
  // with the table unchanged, when memory runs out.
  bool Reserve(std::int32_t n) {
    if (n < 0) return false;
    Record* room = nullptr;
    if (n > 0) {
      room = static_cast<Record*>(std::malloc(sizeof(Record) * static_cast<size_t>(n)));
      if (!room) return false;
      if (data) std::memcpy(room, data, sizeof(Record) * static_cast<size_t>(n < capacity ? n : capacity));
    }
    std::free(data);
    data = room;
    capacity = n;
    if (count > n) count = n;
    return true;
  }

  Record* data = nullptr;        // capacity records, the first count in use
  std::int32_t count = 0;        // records in use
  std::int32_t capacity = 0;     // records allocated
  std::int32_t sortPending = 0;  // 1: appended since the last sort, order unknown
  std::int32_t modified = 0;     // 1: contents differ from the table's file

 private:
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
  }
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
