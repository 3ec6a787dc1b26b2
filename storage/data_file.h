// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing the four data files of a user (layout: data_file.md).
//
// Load empties the table, then fills it from the file; on failure the table
// stays empty and the last-error code says why (IDS_ codes of the string
// table). A file that does not exist is an empty table: Load succeeds and
// leaves IDS_FILE_DOES_NOT_EXIST set. Save writes the table only when it is
// modified, deletes the file of an empty table, and replaces a file only
// with a complete new one: on failure the old file stays as it was and the
// table keeps its modified flag. The key says the format: the handheld one
// (records enciphered one by one with the password, or in the clear without
// one; data_file.md) or the modern one (the records sealed whole;
// modern_file.md). A modern save writes an empty table as a file without
// records instead of deleting it, so that a missing file stands out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/record_table.h"
#include "core/types.h"
#include "storage/diary_key.h"
#include "storage/little_endian.h"

inline constexpr BYTE DATA_FILE_MAGIC[2] = {'L', 'T'};
inline constexpr BYTE DATA_FILE_MAJOR = 1;
inline constexpr BYTE DATA_FILE_MINOR = 0;
inline constexpr size_t DATA_FILE_HEADER_SIZE = 2 + 1 + 1;  // magic, major, minor
inline constexpr size_t DATA_FILE_RECORD_SIZE = 4 + 4;      // key, value
inline constexpr size_t NOTE_PAGE_RECORD_SIZE = 4 + 68;     // key, 34 UTF-16 units

inline constexpr LPCWSTR BLEEDING_FILE = u"\\Bleeding.dat";
inline constexpr LPCWSTR TEMPERATURE_FILE = u"\\Temperature.dat";
inline constexpr LPCWSTR NOTES_FILE = u"\\Notes.dat";
inline constexpr LPCWSTR NOTE_PAGES_FILE = u"\\NotePages.dat";

// Whether a record key can be a date of the files: day 1..31, month 1..12,
// year 1601..2500 (the day is not checked against its month).
bool IsValidFileKey(DateKey key);

// What a read found besides the records: whether the file was there, its
// format, and for a modern file the save it was written by.
struct DataFileStamp {
  bool present = false;
  DataFormat format = DataFormat::HANDHELD;
  std::uint64_t generation = 0;
};

// generation: the save this is part of (modern files only; all files of one
// save carry the same, see UserStore::Save).
bool LoadDataFile(RecordTable<std::int32_t>& table, LPCWSTR path, const DiaryKey& key, DataFileStamp* stamp = nullptr);
bool LoadDataFile(RecordTable<std::uint32_t>& table, LPCWSTR path, const DiaryKey& key,
                  DataFileStamp* stamp = nullptr);
bool SaveDataFile(RecordTable<std::int32_t>& table, LPCWSTR path, const DiaryKey& key, std::uint64_t generation = 1);
bool SaveDataFile(RecordTable<std::uint32_t>& table, LPCWSTR path, const DiaryKey& key, std::uint64_t generation = 1);
// NotePages: NotePageArray::Load and Save (note_pages.h) follow the same rules.

// The building blocks both kinds of table use.

// A file's records, opened and key-checked, in file order; empty (and
// IDS_FILE_DOES_NOT_EXIST set) when the file does not exist.
struct DataFileRecords {
  std::unique_ptr<BYTE[]> bytes;
  size_t size = 0;
  DataFileStamp stamp;
};
bool ReadDataFile(LPCWSTR path, const DiaryKey& key, size_t recordSize, bool ascendingKeys, DataFileRecords* out);

// Whether the file at path is a data file as far as can be seen without its
// key: a regular file with the handheld header and whole records of
// recordSize, or a modern file with a sound header and a size of a sealed
// set of such records. False with the reason set (IDS_FILE_DOES_NOT_EXIST
// when there is none).
bool IsSoundDataFile(LPCWSTR path, size_t recordSize);

// Writes file = header + records in the key's format. file must start with
// DATA_FILE_HEADER_SIZE bytes of room for the handheld header; the records
// are enciphered in place, or (modern) wiped once sealed.
bool WriteDataFile(LPCWSTR path, const DiaryKey& key, BYTE* file, size_t size, std::uint64_t generation);

// The save of an empty table: the handheld format deletes the file, the
// modern one writes a file without records.
bool SaveEmptyDataFile(LPCWSTR path, const DiaryKey& key, std::uint64_t generation);

// Deletes the file of an emptied table; a file that is already gone is fine.
bool DeleteDataFile(LPCWSTR path);
