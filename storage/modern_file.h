// SPDX-License-Identifier: GPL-3.0-or-later
// The modern data file: the records of the handheld format, sealed whole
// (layout: modern_file.md). Constants both the reader and the writer use, and
// the header they share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/types.h"

class DiaryKey;

// "\x89LNT\r\n\x1A\n": the first byte can never begin a handheld file ("LT"),
// and the line ends and the end-of-file byte show a file mangled in transit.
inline constexpr BYTE MODERN_FILE_MAGIC[8] = {0x89, 'L', 'N', 'T', 0x0D, 0x0A, 0x1A, 0x0A};
inline constexpr BYTE MODERN_FILE_VERSION = 1;
inline constexpr BYTE MODERN_KDF_ARGON2ID = 1;

inline constexpr size_t MODERN_SALT_SIZE = 16;
inline constexpr size_t MODERN_KEY_SIZE = 32;
inline constexpr size_t MODERN_KEY_CHECK_SIZE = 16;
inline constexpr size_t MODERN_NONCE_SIZE = 24;
inline constexpr size_t MODERN_CHECKSUM_SIZE = 8;
inline constexpr size_t MODERN_TAG_SIZE = 16;

inline constexpr size_t MODERN_CHECKSUM_OFFSET = 8 + 1 + 1 + 2 + 4 + 4 + MODERN_SALT_SIZE + 8 + MODERN_KEY_CHECK_SIZE +
                                                 MODERN_NONCE_SIZE;  // magic .. nonce
inline constexpr size_t MODERN_HEADER_SIZE = MODERN_CHECKSUM_OFFSET + MODERN_CHECKSUM_SIZE;
static_assert(MODERN_HEADER_SIZE == 92);

// The Argon2id limits a key is derived with: passes over the memory, and
// the memory in KiB. Stored in every file, so that a diary keeps the limits
// it was made with when the defaults change.
struct KdfLimits {
  std::uint32_t opsLimit;
  std::uint32_t memLimitKib;
  bool operator==(const KdfLimits&) const = default;
};

// About 0.34 s of one core of the machine this was measured on (bench/
// storage_bench.cpp, BM_DeriveModernKey), and 128 MiB of memory while it runs.
inline constexpr KdfLimits DEFAULT_KDF_LIMITS{3, 128 * 1024};

// What a reader accepts. A file is outside input: limits beyond these would
// let it make a login take minutes or gigabytes.
inline constexpr KdfLimits MIN_KDF_LIMITS{1, 8};
inline constexpr KdfLimits MAX_KDF_LIMITS{16, 1024 * 1024};

// The header's fields. The key check and the checksum are computed by
// EncodeModernHeader; DecodeModernHeader verifies the checksum only.
struct ModernHeader {
  BYTE version = MODERN_FILE_VERSION;
  KdfLimits limits = DEFAULT_KDF_LIMITS;
  BYTE salt[MODERN_SALT_SIZE] = {};
  // Counts the saves of the diary; all four files of one save carry the same.
  std::uint64_t generation = 0;
  BYTE keyCheck[MODERN_KEY_CHECK_SIZE] = {};
  BYTE nonce[MODERN_NONCE_SIZE] = {};
};

// Whether bytes (at least the magic's length) begin with the modern magic.
bool HasModernMagic(const BYTE* bytes, size_t size);

enum class HeaderResult {
  OK,
  TOO_SHORT,       // fewer bytes than a header
  NOT_MODERN,      // no modern magic
  NEWER_VERSION,   // a version this reader does not know
  DAMAGED,         // the checksum fails, or a field no writer writes
};
HeaderResult DecodeModernHeader(const BYTE* bytes, size_t size, ModernHeader* header);

// Writes the header's MODERN_HEADER_SIZE bytes, checksum included.
void EncodeModernHeader(const ModernHeader& header, BYTE* bytes);

// The whole file for records (size bytes, whole records) sealed with the
// modern key under a fresh nonce; path's last part is sealed with it. False
// (ERROR_NOT_ENOUGH_MEMORY) only when there is no memory.
bool SealModernFile(const DiaryKey& key, LPCWSTR path, std::uint64_t generation, const BYTE* records, size_t size,
                    std::unique_ptr<BYTE[]>* file, size_t* fileSize);

// The records of a modern file's bytes, read from path. On failure the
// last-error code says why: IDS_NEWER_VERSION; IDS_FILE_DAMAGED (header
// checksum, a cut, or the seal); IDS_FILES_MISMATCHED (another diary's salt
// and limits, or a handheld key); IDS_USER_PASSWORD_INVALID (the key check,
// which only the password decides).
bool OpenModernFile(const DiaryKey& key, LPCWSTR path, const BYTE* file, size_t size, size_t recordSize,
                    ModernHeader* header, std::unique_ptr<BYTE[]>* records, size_t* recordsSize);
