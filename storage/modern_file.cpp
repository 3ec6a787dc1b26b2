/*
 * Writes and reads the sealed data file: a 92-byte header, then the records sealed as one piece
 * with the diary key. The header carries the magic, version, KDF id and limits, salt, save
 * generation, key check and nonce. It ends with an 8-byte checksum of the 84 bytes before it.
 * SealModernFile encodes a header for the key under a fresh nonce and seals the records with that
 * header and the file's name as associated data. OpenModernFile decodes the header and checks it
 * against the key before unsealing, and failures are reported through the last-error code.
 */
#include "storage/modern_file.h"

#include <sodium.h>

#include <cstring>
#include <memory>
#include <new>

#include "core/last_error.h"
#include "resources/strings/string_table.h"
#include "storage/diary_key.h"
#include "storage/little_endian.h"

namespace {

// The low word comes first, as in the 32-bit fields.
std::uint64_t GetLE64(const BYTE* p) { return GetLE32(p) | static_cast<std::uint64_t>(GetLE32(p + 4)) << 32; }

void PutLE64(BYTE* p, std::uint64_t v) {
  PutLE32(p, static_cast<std::uint32_t>(v));
  PutLE32(p + 4, static_cast<std::uint32_t>(v >> 32));
}

void Checksum(const BYTE* header, BYTE* out) {
  // An unkeyed BLAKE2b hash, 8 bytes long, over bytes 0 to 83. It finds damage before any key
  // comparison, while the seal, which covers the whole header, is what authenticates it.
  crypto_generichash(out, MODERN_CHECKSUM_SIZE, header, MODERN_CHECKSUM_OFFSET, nullptr, 0);
}

// The associated data of the seal: the whole header, then the file's own
// name, so that a file renamed into another's place fails its seal.
std::unique_ptr<BYTE[]> AssociatedData(const BYTE* header, LPCWSTR path, size_t* size) {
  LPCWSTR name = path;
  for (LPCWSTR p = path; *p; ++p) {
    // Takes only the part after the last backslash. A path without one is used whole.
    if (*p == u'\\') name = p + 1;
  }
  size_t length = 0;
  while (name[length]) ++length;
  // Null when there is no memory, and callers check for it. Example: "...\Ann\Bleeding.dat" gives
  // 92 + 12 = 104 bytes.
  std::unique_ptr<BYTE[]> ad(new (std::nothrow) BYTE[MODERN_HEADER_SIZE + length]);
  if (!ad) return ad;
  std::memcpy(ad.get(), header, MODERN_HEADER_SIZE);
  // File names are ASCII; anything else is kept as its low byte, the same on
  // both sides.
  for (size_t i = 0; i < length; ++i) ad[MODERN_HEADER_SIZE + i] = static_cast<BYTE>(name[i]);
  *size = MODERN_HEADER_SIZE + length;
  return ad;
}

// Sets the code and returns false, so a caller can fail in one statement.
bool Failure(DWORD code) {
  SetLastError(code);
  return false;
}

}  // namespace

bool HasModernMagic(const BYTE* bytes, size_t size) {
  return size >= sizeof MODERN_FILE_MAGIC && std::memcmp(bytes, MODERN_FILE_MAGIC, sizeof MODERN_FILE_MAGIC) == 0;
}

HeaderResult DecodeModernHeader(const BYTE* bytes, size_t size, ModernHeader* header) {
  // The magic is checked first, so anything under 8 bytes is NOT_MODERN rather than TOO_SHORT.
  if (!HasModernMagic(bytes, size)) return HeaderResult::NOT_MODERN;
  if (size < MODERN_HEADER_SIZE) return HeaderResult::TOO_SHORT;
  BYTE checksum[MODERN_CHECKSUM_SIZE];
  Checksum(bytes, checksum);
  if (sodium_memcmp(checksum, bytes + MODERN_CHECKSUM_OFFSET, sizeof checksum) != 0) return HeaderResult::DAMAGED;
  // Only now is the version worth believing.
  if (bytes[8] != MODERN_FILE_VERSION) return HeaderResult::NEWER_VERSION;
  // Another KDF id, or nonzero reserved bytes at 10 and 11, are values no writer produces.
  if (bytes[9] != MODERN_KDF_ARGON2ID || bytes[10] != 0 || bytes[11] != 0) return HeaderResult::DAMAGED;
  // From offset 12 the layout is: limits 12-19, salt 20-35, generation 36-43, key check 44-59,
  // nonce 60-83.
  const BYTE* p = bytes + 12;
  header->version = bytes[8];
  header->limits.opsLimit = GetLE32(p);
  header->limits.memLimitKib = GetLE32(p + 4);
  p += 8;
  if (header->limits.opsLimit < MIN_KDF_LIMITS.opsLimit || header->limits.opsLimit > MAX_KDF_LIMITS.opsLimit ||
      header->limits.memLimitKib < MIN_KDF_LIMITS.memLimitKib ||
      header->limits.memLimitKib > MAX_KDF_LIMITS.memLimitKib) {
    return HeaderResult::DAMAGED;
  }
  std::memcpy(header->salt, p, MODERN_SALT_SIZE);
  p += MODERN_SALT_SIZE;
  header->generation = GetLE64(p);
  p += 8;
  std::memcpy(header->keyCheck, p, MODERN_KEY_CHECK_SIZE);
  p += MODERN_KEY_CHECK_SIZE;
  std::memcpy(header->nonce, p, MODERN_NONCE_SIZE);
  return HeaderResult::OK;
}

void EncodeModernHeader(const ModernHeader& header, BYTE* bytes) {
  std::memcpy(bytes, MODERN_FILE_MAGIC, sizeof MODERN_FILE_MAGIC);
  bytes[8] = header.version;
  bytes[9] = MODERN_KDF_ARGON2ID;
  bytes[10] = 0;
  bytes[11] = 0;
  BYTE* p = bytes + 12;
  PutLE32(p, header.limits.opsLimit);
  PutLE32(p + 4, header.limits.memLimitKib);
  p += 8;
  std::memcpy(p, header.salt, MODERN_SALT_SIZE);
  p += MODERN_SALT_SIZE;
  PutLE64(p, header.generation);
  p += 8;
  std::memcpy(p, header.keyCheck, MODERN_KEY_CHECK_SIZE);
  p += MODERN_KEY_CHECK_SIZE;
  std::memcpy(p, header.nonce, MODERN_NONCE_SIZE);
  // The checksum covers every byte written above it, so it must come last.
  Checksum(bytes, bytes + MODERN_CHECKSUM_OFFSET);
}

bool SealModernFile(const DiaryKey& key, LPCWSTR path, std::uint64_t generation, const BYTE* records, size_t size,
                    std::unique_ptr<BYTE[]>* file, size_t* fileSize) {
  // Example: one 8-byte record gives 92 + 8 + 16 = 116 bytes.
  const size_t total = MODERN_HEADER_SIZE + size + MODERN_TAG_SIZE;
  std::unique_ptr<BYTE[]> out(new (std::nothrow) BYTE[total]);
  if (!out) return Failure(ERROR_NOT_ENOUGH_MEMORY);
  ModernHeader header;
  header.limits = key.Limits();
  std::memcpy(header.salt, key.Salt(), MODERN_SALT_SIZE);
  header.generation = generation;
  std::memcpy(header.keyCheck, key.KeyCheck(), MODERN_KEY_CHECK_SIZE);
  // A fresh nonce for every save; 24 random bytes never repeat in practice.
  randombytes_buf(header.nonce, sizeof header.nonce);
  // Encoded before the associated data is built, because that data is the encoded header, nonce
  // and checksum included.
  EncodeModernHeader(header, out.get());
  size_t adSize = 0;
  const std::unique_ptr<BYTE[]> ad = AssociatedData(out.get(), path, &adSize);
  if (!ad) return Failure(ERROR_NOT_ENOUGH_MEMORY);
  // The sealed records and the tag fill the size + MODERN_TAG_SIZE bytes after the header.
  key.Seal(records, size, ad.get(), adSize, header.nonce, out.get() + MODERN_HEADER_SIZE);
  *file = std::move(out);
  *fileSize = total;
  return true;
}

bool OpenModernFile(const DiaryKey& key, LPCWSTR path, const BYTE* file, size_t size, size_t recordSize,
                    ModernHeader* header, std::unique_ptr<BYTE[]>* records, size_t* recordsSize) {
  switch (DecodeModernHeader(file, size, header)) {
    case HeaderResult::OK:
      break;
    case HeaderResult::NEWER_VERSION:
      return Failure(IDS_NEWER_VERSION);
    case HeaderResult::NOT_MODERN:
      return Failure(IDS_NOT_A_DATA_FILE);
    // TOO_SHORT and DAMAGED both mean a damaged file.
    default:
      return Failure(IDS_FILE_DAMAGED);
  }
  if (key.Format() != DataFormat::MODERN) return Failure(IDS_FILES_MISMATCHED);
  // Salt and limits are compared before the key check, so another diary's file reads as
  // mismatched, not as a wrong password.
  if (std::memcmp(header->salt, key.Salt(), MODERN_SALT_SIZE) != 0 || !(header->limits == key.Limits())) {
    return Failure(IDS_FILES_MISMATCHED);
  }
  // A constant-time compare. Salt and limits already agree, so a mismatch here comes from the
  // password.
  if (sodium_memcmp(header->keyCheck, key.KeyCheck(), MODERN_KEY_CHECK_SIZE) != 0) {
    return Failure(IDS_USER_PASSWORD_INVALID);
  }
  // Decoding succeeded, so size is at least MODERN_HEADER_SIZE.
  const size_t sealed = size - MODERN_HEADER_SIZE;
  // What remains after the tag must be whole records. With 8-byte records, 116 bytes give one
  // record and 117 bytes fail.
  if (sealed < MODERN_TAG_SIZE || (sealed - MODERN_TAG_SIZE) % recordSize != 0) return Failure(IDS_FILE_DAMAGED);
  const size_t plain = sealed - MODERN_TAG_SIZE;
  size_t adSize = 0;
  const std::unique_ptr<BYTE[]> ad = AssociatedData(file, path, &adSize);
  // At least one byte is allocated, so a file with no records (header and tag alone) still gets a
  // buffer.
  std::unique_ptr<BYTE[]> out(new (std::nothrow) BYTE[plain == 0 ? 1 : plain]);
  if (!ad || !out) return Failure(ERROR_NOT_ENOUGH_MEMORY);
  // The file's name is part of the associated data, so another file's bytes placed under this name
  // fail here. Any failure here is reported as damage.
  if (!key.Unseal(file + MODERN_HEADER_SIZE, sealed, ad.get(), adSize, header->nonce, out.get())) {
    return Failure(IDS_FILE_DAMAGED);
  }
  *records = std::move(out);
  *recordsSize = plain;
  return true;
}
