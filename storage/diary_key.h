// SPDX-License-Identifier: GPL-3.0-or-later
// DiaryKey: what opens and seals a user's four data files, made from her
// password once per login.
//
// In the handheld format that is the password itself (the record cipher is
// keyed by it for every file). In the modern format it is a 32-byte key
// derived from the password, in NFC and UTF-8, by Argon2id with the diary's
// salt and limits (modern_file.md); derivation takes a good part of a second
// on purpose, so it happens once per login and the key, not the password,
// serves every read and save of the session.
//
// The secret lives in memory of its own that is kept out of swap where the
// system allows, is readable only while a file is being read or written,
// and is wiped when the key goes. A forked child (the background save) gets
// a copy that works without deriving again.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/types.h"
#include "storage/modern_file.h"

enum class DataFormat { HANDHELD, MODERN };

class DiaryKey {
 public:
  // The handheld format without a password: records in the clear.
  DiaryKey();
  ~DiaryKey();
  DiaryKey(DiaryKey&& other) noexcept;
  DiaryKey& operator=(DiaryKey&& other) noexcept;
  DiaryKey(const DiaryKey&) = delete;
  DiaryKey& operator=(const DiaryKey&) = delete;

  // The handheld format with password (null or empty: in the clear). The
  // password is cut to 31 characters, as the login cuts it.
  static DiaryKey Handheld(LPCWSTR password);

  // Derives the modern key of password for the diary whose files carry salt
  // and limits. False (ERROR_NOT_ENOUGH_MEMORY) when the derivation cannot
  // have its memory.
  static bool DeriveModern(LPCWSTR password, const BYTE (&salt)[MODERN_SALT_SIZE], KdfLimits limits, DiaryKey* key);
  // The same with a fresh random salt: the key of a new diary, or of a
  // diary after a password change.
  static bool NewModern(LPCWSTR password, KdfLimits limits, DiaryKey* key);
  // A modern key from its bytes, without derivation: for tests, fuzzers and
  // benchmarks, which cannot spend a derivation on every case.
  static DiaryKey ModernFromBytes(const BYTE (&key)[MODERN_KEY_SIZE], const BYTE (&salt)[MODERN_SALT_SIZE],
                                  KdfLimits limits);

  DataFormat Format() const { return format_; }
  // Handheld: whether the records are enciphered at all.
  bool HasPassword() const { return hasPassword_; }

  // Modern: the diary's salt and limits, and the key check every file of
  // this key carries (not secret: it only tells a wrong password apart).
  const BYTE* Salt() const { return salt_; }
  KdfLimits Limits() const { return limits_; }
  const BYTE* KeyCheck() const { return keyCheck_; }

  // A modern key that also reads handheld files with the same password: a
  // diary left half converted reads whole, and its next save finishes the
  // conversion.
  void AlsoReadHandheld(LPCWSTR password);
  bool ReadsHandheld() const { return format_ == DataFormat::HANDHELD || readsHandheld_; }

  // Handheld: the password for the record cipher, readable during use only.
  template <typename Use>
  void WithPassword(const Use& use) const {
    if (!secret_) {
      use(static_cast<LPCWSTR>(u""));
      return;
    }
    Unlock();
    use(static_cast<LPCWSTR>(secret_->password));
    Lock();
  }

  // Modern: seals message (in place is fine) into out, message length plus
  // MODERN_TAG_SIZE bytes, with the associated data ad.
  void Seal(const BYTE* message, size_t length, const BYTE* ad, size_t adLength, const BYTE* nonce,
            BYTE* out) const;
  // Opens sealed (length includes the tag) into out; false when the seal
  // fails.
  bool Unseal(const BYTE* sealed, size_t length, const BYTE* ad, size_t adLength, const BYTE* nonce,
              BYTE* out) const;

 private:
  // A password as the login holds it: 31 characters and the terminator.
  static constexpr size_t PASSWORD_CHARS = 32;
  struct Secret {
    BYTE sealKey[MODERN_KEY_SIZE];
    WCHAR password[PASSWORD_CHARS];
  };

  // Makes the secret memory, wiped and locked away; false when there is none.
  bool Allocate();
  void Release();
  void SetPassword(LPCWSTR password);
  // From the derived key: the sealing subkey and the key check.
  void TakeDerivedKey(const BYTE* key);
  void Unlock() const;
  void Lock() const;

  DataFormat format_ = DataFormat::HANDHELD;
  bool hasPassword_ = false;
  bool readsHandheld_ = false;
  Secret* secret_ = nullptr;  // sodium memory, no access outside a use
  BYTE salt_[MODERN_SALT_SIZE] = {};
  KdfLimits limits_{};
  BYTE keyCheck_[MODERN_KEY_CHECK_SIZE] = {};
};

// The password as the modern key sees it: UTF-8 in Unicode normalisation
// form C, so that "é" typed as one character or as e and a combining accent
// opens the same diary. Unpaired surrogates become U+FFFD. The result is
// written to out (size bytes) and its length returned; the caller wipes it.
// Returns size or more when out is too small.
size_t PasswordUtf8Nfc(LPCWSTR password, char* out, size_t size);

// Whether the handheld format can hold password: every character has a
// Windows-1252 byte. Any other character would silently become "?", and
// "пароль" would open with "??????".
bool CanBeHandheldPassword(LPCWSTR password);

// The limits a new diary's key is derived with (a new user's, a password
// change's, a conversion's): DEFAULT_KDF_LIMITS. Only tests lower them
// (test_kdf_limits.h).
KdfLimits NewDiaryKdfLimits();

// The key for user's diary from the password typed at login: the format of
// the files there (modern as soon as any file is modern), with the salt
// and limits of the first file that has them; for a user without files, a
// new diary in newDiary with fresh salt and the given limits. False with
// the last-error code set when no file tells the salt (IDS_FILE_DAMAGED),
// when the derivation fails, or when newDiary is handheld and the password
// cannot be (IDS_PASSWORD_NOT_HANDHELD). A file at fault is named
// (platform::SetFailureDetail). A caller that opens the diary with the key
// holds the user's UserFilesLock across both, so that no save of another
// program comes between them.
bool MakeDiaryKey(LPCWSTR user, LPCWSTR password, DataFormat newDiary, KdfLimits limits, DiaryKey* key);
