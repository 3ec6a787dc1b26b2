// SPDX-License-Identifier: GPL-3.0-or-later
// RecordCipher: the per-record encipherment of the data files.
//
// Blowfish (64-bit blocks, 16 rounds, the published initial tables) with
// three departures that data files depend on: the round function feeds the
// LEAST significant byte to the first S-box, key words are assembled
// little-endian, and the key material is the password's bytes plus their
// terminating zero, used cyclically. Blocks are independent (ECB): no IV, no
// chaining, no padding. A state lives for one file operation, on the stack.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/types.h"

class RecordCipher {
 public:
  // Room for the password's converted bytes: at most 55 key bytes and a zero.
  static constexpr size_t KEY_BUFFER_SIZE = 56;

  RecordCipher() { Reset(); }
  // Leaves no key-dependent words behind.
  ~RecordCipher() { Reset(); }
  RecordCipher(const RecordCipher&) = delete;
  RecordCipher& operator=(const RecordCipher&) = delete;

  // The initial tables again.
  void Reset();

  // Reset, then mix in key[0..length-1] (length is cut to 55) and a zero
  // byte. With length 0 the initial tables stay as they are.
  void SetKey(const BYTE* key, size_t length);

  // SetKey with the password's bytes in the Windows-1252 code page (a
  // character it lacks becomes '?'). Null or empty: no key mixed in.
  void SetPassword(LPCWSTR password);

  // Converts password into key[0..55] as the handheld did: code page 1252,
  // at most 55 bytes, then zeros. Returns the key length L (bytes before the
  // first zero). The caller wipes key when done.
  static size_t PasswordKeyBytes(LPCWSTR password, BYTE key[KEY_BUFFER_SIZE]);

  // Whether every character of password has a Windows-1252 byte, so that
  // the key is the password and not a "?" standing for it.
  static bool CanRepresent(LPCWSTR password);

  void EncipherBlock(std::uint32_t& left, std::uint32_t& right) const;
  void DecipherBlock(std::uint32_t& left, std::uint32_t& right) const;

  // length / 8 blocks in place; a remainder under 8 bytes is left alone. In
  // each block the little-endian word at offset 0 is the left half.
  void EncipherBuffer(void* buffer, size_t length) const;
  void DecipherBuffer(void* buffer, size_t length) const;

  static const std::uint32_t INITIAL_P[18];
  static const std::uint32_t INITIAL_S[4][256];

 private:
  std::uint32_t p_[18];
  std::uint32_t s_[4][256];
};
