#include "storage/diary_key.h"

#include <sodium.h>
#include <utf8proc.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "core/file_set.h"
#include "core/files.h"
#include "core/last_error.h"
#include "core/wipe.h"
#include "core/wstr.h"
#include "resources/strings/string_table.h"
#include "storage/data_file.h"
#include "storage/folders.h"
#include "storage/record_cipher.h"
#include "storage/user_lock.h"

namespace {

// The subkeys of the derived key: one seals the files, one makes the key
// check, so that the check says nothing about the sealing key.
constexpr char KDF_CONTEXT[crypto_kdf_CONTEXTBYTES + 1] = "LNTdiary";
constexpr std::uint64_t SEAL_SUBKEY = 1;
constexpr std::uint64_t CHECK_SUBKEY = 2;

// Room for a 31-unit password as UTF-8 (3 bytes a unit at most) and for the
// code points of its canonical decomposition, which can be several per
// character.
constexpr size_t UTF8_ROOM = 128;
constexpr size_t CODE_POINT_ROOM = 512;

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// UTF-16 to UTF-8 into a buffer the caller wipes (the library conversion
// would leave copies of the password on the heap).
size_t Utf16ToUtf8(LPCWSTR text, char* out, size_t size) {
  size_t n = 0;
  auto put = [&](char c) {
    if (n < size) out[n] = c;
    ++n;
  };
  for (LPCWSTR p = text; p && *p; ++p) {
    char32_t c = *p;
    if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
      ++p;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      put(static_cast<char>(c));
    } else if (c < 0x800) {
      put(static_cast<char>(0xC0 | c >> 6));
      put(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      put(static_cast<char>(0xE0 | c >> 12));
      put(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      put(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      put(static_cast<char>(0xF0 | c >> 18));
      put(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
      put(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      put(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return n;
}

// Constant-initialised, so that a test program's static objects may set it
// before main.
KdfLimits newDiaryLimits = DEFAULT_KDF_LIMITS;

}  // namespace

KdfLimits NewDiaryKdfLimits() { return newDiaryLimits; }

// Declared only in test_kdf_limits.h.
void SetNewDiaryKdfLimitsForTests(KdfLimits limits) { newDiaryLimits = limits; }

size_t PasswordUtf8Nfc(LPCWSTR password, char* out, size_t size) {
  char utf8[UTF8_ROOM];
  const size_t length = Utf16ToUtf8(password, utf8, sizeof utf8);
  if (length > sizeof utf8) {
    platform::SecureWipe(utf8, sizeof utf8);
    return size;
  }
  // Decomposed, reordered and composed again in buffers of ours, which the
  // library's own NFC call would allocate and free without wiping.
  utf8proc_int32_t points[CODE_POINT_ROOM];
  constexpr auto options = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE);
  utf8proc_ssize_t count = utf8proc_decompose(reinterpret_cast<const utf8proc_uint8_t*>(utf8),
                                              static_cast<utf8proc_ssize_t>(length), points, CODE_POINT_ROOM, options);
  platform::SecureWipe(utf8, sizeof utf8);
  size_t result = size;
  if (count >= 0 && static_cast<size_t>(count) <= CODE_POINT_ROOM) {
    // Re-encoding writes the UTF-8 bytes over the code points in place.
    const utf8proc_ssize_t bytes = utf8proc_reencode(points, count, options);
    if (bytes >= 0 && static_cast<size_t>(bytes) < size) {
      std::memcpy(out, points, static_cast<size_t>(bytes));
      result = static_cast<size_t>(bytes);
    }
  }
  platform::SecureWipe(points, sizeof points);
  return result;
}

bool CanBeHandheldPassword(LPCWSTR password) { return RecordCipher::CanRepresent(password); }

DiaryKey::DiaryKey() = default;

DiaryKey::~DiaryKey() { Release(); }

DiaryKey::DiaryKey(DiaryKey&& other) noexcept { *this = std::move(other); }

DiaryKey& DiaryKey::operator=(DiaryKey&& other) noexcept {
  if (this == &other) return *this;
  Release();
  format_ = other.format_;
  hasPassword_ = other.hasPassword_;
  readsHandheld_ = other.readsHandheld_;
  secret_ = std::exchange(other.secret_, nullptr);
  std::memcpy(salt_, other.salt_, sizeof salt_);
  limits_ = other.limits_;
  std::memcpy(keyCheck_, other.keyCheck_, sizeof keyCheck_);
  other.format_ = DataFormat::HANDHELD;
  other.hasPassword_ = false;
  other.readsHandheld_ = false;
  return *this;
}

bool DiaryKey::Allocate() {
  if (secret_) return true;
  if (!SodiumReady()) return false;
  // sodium_malloc locks the pages against swapping where the limits allow
  // and puts guard pages around them.
  secret_ = static_cast<Secret*>(sodium_malloc(sizeof(Secret)));
  if (!secret_) return false;
  sodium_memzero(secret_, sizeof(Secret));
  Lock();
  return true;
}

void DiaryKey::Release() {
  if (secret_) sodium_free(secret_);  // wipes before it frees
  secret_ = nullptr;
}

void DiaryKey::Unlock() const {
  if (secret_) sodium_mprotect_readwrite(secret_);
}

void DiaryKey::Lock() const {
  if (secret_) sodium_mprotect_noaccess(secret_);
}

void DiaryKey::SetPassword(LPCWSTR password) {
  if (!secret_) return;
  Unlock();
  size_t n = 0;
  for (; password && password[n] && n < PASSWORD_CHARS - 1; ++n) secret_->password[n] = password[n];
  for (size_t i = n; i < PASSWORD_CHARS; ++i) secret_->password[i] = 0;
  Lock();
}

DiaryKey DiaryKey::Handheld(LPCWSTR password) {
  DiaryKey key;
  if (!password || !password[0]) return key;
  if (!key.Allocate()) return key;  // no memory even for this: the caller's load fails on the password
  key.hasPassword_ = true;
  key.SetPassword(password);
  return key;
}

void DiaryKey::AlsoReadHandheld(LPCWSTR password) {
  if (format_ != DataFormat::MODERN || !secret_) return;
  readsHandheld_ = true;
  hasPassword_ = password && password[0];
  SetPassword(password);
}

void DiaryKey::TakeDerivedKey(const BYTE* key) {
  BYTE check[crypto_kdf_KEYBYTES];
  Unlock();
  crypto_kdf_derive_from_key(secret_->sealKey, sizeof secret_->sealKey, SEAL_SUBKEY, KDF_CONTEXT, key);
  crypto_kdf_derive_from_key(check, sizeof check, CHECK_SUBKEY, KDF_CONTEXT, key);
  Lock();
  crypto_generichash(keyCheck_, sizeof keyCheck_, salt_, sizeof salt_, check, sizeof check);
  sodium_memzero(check, sizeof check);
}

bool DiaryKey::DeriveModern(LPCWSTR password, const BYTE (&salt)[MODERN_SALT_SIZE], KdfLimits limits,
                            DiaryKey* key) {
  DiaryKey made;
  if (!made.Allocate()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  char utf8[UTF8_ROOM];
  const size_t length = PasswordUtf8Nfc(password, utf8, sizeof utf8);
  BYTE derived[crypto_kdf_KEYBYTES];
  static_assert(crypto_kdf_KEYBYTES == MODERN_KEY_SIZE);
  const bool ok = length < sizeof utf8 &&
                  crypto_pwhash(derived, sizeof derived, utf8, length, salt, limits.opsLimit,
                                static_cast<size_t>(limits.memLimitKib) * 1024, crypto_pwhash_ALG_ARGON2ID13) == 0;
  sodium_memzero(utf8, sizeof utf8);
  if (!ok) {
    sodium_memzero(derived, sizeof derived);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  made.format_ = DataFormat::MODERN;
  made.hasPassword_ = password && password[0];
  std::memcpy(made.salt_, salt, sizeof made.salt_);
  made.limits_ = limits;
  made.TakeDerivedKey(derived);
  sodium_memzero(derived, sizeof derived);
  *key = std::move(made);
  return true;
}

bool DiaryKey::NewModern(LPCWSTR password, KdfLimits limits, DiaryKey* key) {
  if (!SodiumReady()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  BYTE salt[MODERN_SALT_SIZE];
  randombytes_buf(salt, sizeof salt);
  return DeriveModern(password, salt, limits, key);
}

DiaryKey DiaryKey::ModernFromBytes(const BYTE (&bytes)[MODERN_KEY_SIZE], const BYTE (&salt)[MODERN_SALT_SIZE],
                                   KdfLimits limits) {
  DiaryKey key;
  if (!key.Allocate()) return key;
  key.format_ = DataFormat::MODERN;
  key.hasPassword_ = true;
  std::memcpy(key.salt_, salt, sizeof key.salt_);
  key.limits_ = limits;
  key.TakeDerivedKey(bytes);
  return key;
}

void DiaryKey::Seal(const BYTE* message, size_t length, const BYTE* ad, size_t adLength, const BYTE* nonce,
                    BYTE* out) const {
  Unlock();
  crypto_aead_xchacha20poly1305_ietf_encrypt(out, nullptr, message, length, ad, adLength, nullptr, nonce,
                                             secret_->sealKey);
  Lock();
}

bool DiaryKey::Unseal(const BYTE* sealed, size_t length, const BYTE* ad, size_t adLength, const BYTE* nonce,
                      BYTE* out) const {
  if (!secret_ || length < MODERN_TAG_SIZE) return false;
  Unlock();
  const bool ok = crypto_aead_xchacha20poly1305_ietf_decrypt(out, nullptr, nullptr, sealed, length, ad, adLength,
                                                             nonce, secret_->sealKey) == 0;
  Lock();
  return ok;
}

bool MakeDiaryKey(LPCWSTR user, LPCWSTR password, DataFormat newDiary, KdfLimits limits, DiaryKey* key) {
  platform::ClearFailureDetail();
  // The headers are read as the store reads the files: with no other save
  // under way, and after what an interrupted one left is finished, so that
  // the salt is that of the files the store then opens.
  UserFilesLock lock;
  if (!lock.Lock(user)) return false;
  WCHAR folder[MAX_PATH];
  if (!UserFolder(user, folder, MAX_PATH) || !platform::RecoverFolder(folder)) return false;
  bool anyHandheld = false, anyModern = false, found = false;
  ModernHeader header;
  HeaderResult firstProblem = HeaderResult::OK;
  WCHAR problemPath[MAX_PATH] = {};
  for (LPCWSTR file : {TEMPERATURE_FILE, BLEEDING_FILE, NOTES_FILE, NOTE_PAGES_FILE}) {
    WCHAR path[MAX_PATH];
    if (!UserFolder(user, path, MAX_PATH) || !AppendPath(path, MAX_PATH, file)) return false;
    FILE* f = OpenDeviceFile(path, "rb");
    if (!f) {
      const DWORD why = GetLastError();
      // A file that is there but cannot be read still says the diary exists;
      // the store's Open reports it.
      if (why != ERROR_FILE_NOT_FOUND && why != ERROR_PATH_NOT_FOUND) anyHandheld = true;
      continue;
    }
    BYTE bytes[MODERN_HEADER_SIZE];
    const size_t n = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    if (!HasModernMagic(bytes, n)) {
      anyHandheld = true;
      continue;
    }
    anyModern = true;
    if (found) continue;
    ModernHeader candidate;
    const HeaderResult result = DecodeModernHeader(bytes, n, &candidate);
    if (result == HeaderResult::OK) {
      header = candidate;
      found = true;
    } else if (!problemPath[0]) {
      firstProblem = result;
      WcsCopy(problemPath, path);
    }
  }
  if (anyModern) {
    if (!found) {
      const bool newer = firstProblem == HeaderResult::NEWER_VERSION;
      platform::SetFailureDetail(problemPath,
                                 newer ? nullptr : u"its header does not hold, nor does any other file's of the diary");
      SetLastError(newer ? IDS_NEWER_VERSION : IDS_FILE_DAMAGED);
      return false;
    }
    if (!DiaryKey::DeriveModern(password, header.salt, header.limits, key)) return false;
    if (anyHandheld) key->AlsoReadHandheld(password);
    return true;
  }
  if (anyHandheld || newDiary == DataFormat::HANDHELD) {
    if (!anyHandheld && !CanBeHandheldPassword(password)) {
      SetLastError(IDS_PASSWORD_NOT_HANDHELD);
      return false;
    }
    *key = DiaryKey::Handheld(password);
    return true;
  }
  return DiaryKey::NewModern(password, limits, key);
}
