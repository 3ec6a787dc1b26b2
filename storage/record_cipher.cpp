#include "storage/record_cipher.h"

#include <cstring>

#include "core/wipe.h"
#include "storage/little_endian.h"

namespace {

// Windows-1252 bytes 0x80..0x9F and the characters they stand for; 0 where
// the code page leaves a byte undefined.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

BYTE ToCp1252(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<BYTE>(c);
  for (int i = 0; i < 32; ++i) {
    if (kCp1252High[i] == c) return static_cast<BYTE>(0x80 + i);
  }
  return '?';
}

// The variant's round function: S0 takes the low byte.
#define LUNETTA_F(s, x) \
  ((((s)[0][(x) & 0xFF] + (s)[1][((x) >> 8) & 0xFF]) ^ (s)[2][((x) >> 16) & 0xFF]) + (s)[3][(x) >> 24])

// Blocks of a buffer are independent, so several go through the rounds side
// by side: their table loads overlap instead of waiting on one another. Eight
// at a time measured fastest on x86-64, well over twice the speed of one
// block per call (bench/cipher_bench.cpp).
template <int N, bool ENCIPHER>
inline void Rounds(const std::uint32_t (&p)[18], const std::uint32_t (&s)[4][256], std::uint32_t* l, std::uint32_t* r) {
  // Two rounds per step, so no swap is needed between them.
#pragma GCC unroll 8
  for (int i = 0; i < 16; i += 2) {
    const std::uint32_t p0 = ENCIPHER ? p[i] : p[17 - i];
    const std::uint32_t p1 = ENCIPHER ? p[i + 1] : p[16 - i];
#pragma GCC unroll 8
    for (int b = 0; b < N; ++b) {
      l[b] ^= p0;
      r[b] ^= LUNETTA_F(s, l[b]);
    }
#pragma GCC unroll 8
    for (int b = 0; b < N; ++b) {
      r[b] ^= p1;
      l[b] ^= LUNETTA_F(s, r[b]);
    }
  }
  // The last swap undone: the halves leave crossed over.
  const std::uint32_t lastLeft = ENCIPHER ? p[17] : p[0];
  const std::uint32_t lastRight = ENCIPHER ? p[16] : p[1];
#pragma GCC unroll 8
  for (int b = 0; b < N; ++b) {
    const std::uint32_t left = r[b] ^ lastLeft;
    r[b] = l[b] ^ lastRight;
    l[b] = left;
  }
}

template <int N, bool ENCIPHER>
inline void CipherBlocks(const std::uint32_t (&p)[18], const std::uint32_t (&s)[4][256], BYTE* bytes) {
  std::uint32_t l[N], r[N];
  for (int b = 0; b < N; ++b) {
    l[b] = GetLE32(bytes + 8 * b);
    r[b] = GetLE32(bytes + 8 * b + 4);
  }
  Rounds<N, ENCIPHER>(p, s, l, r);
  for (int b = 0; b < N; ++b) {
    PutLE32(bytes + 8 * b, l[b]);
    PutLE32(bytes + 8 * b + 4, r[b]);
  }
}

template <bool ENCIPHER>
void CipherBuffer(const std::uint32_t (&p)[18], const std::uint32_t (&s)[4][256], void* buffer, size_t length) {
  auto* bytes = static_cast<BYTE*>(buffer);
  size_t blocks = length / 8;
  for (; blocks >= 8; blocks -= 8, bytes += 64) CipherBlocks<8, ENCIPHER>(p, s, bytes);
  for (; blocks > 0; --blocks, bytes += 8) CipherBlocks<1, ENCIPHER>(p, s, bytes);
}

}  // namespace

void RecordCipher::Reset() {
  std::memcpy(p_, INITIAL_P, sizeof p_);
  std::memcpy(s_, INITIAL_S, sizeof s_);
}

void RecordCipher::SetKey(const BYTE* key, size_t length) {
  Reset();
  if (length > KEY_BUFFER_SIZE - 1) length = KEY_BUFFER_SIZE - 1;
  if (!key || length == 0) return;
  const size_t n = length + 1;  // the zero byte belongs to the material
  auto material = [&](size_t j) -> std::uint32_t { return j % n < length ? key[j % n] : 0; };
  for (size_t i = 0; i < 18; ++i) {
    const size_t j = 4 * i;
    p_[i] ^= material(j) | material(j + 1) << 8 | material(j + 2) << 16 | material(j + 3) << 24;
  }
  std::uint32_t l = 0, r = 0;
  for (int i = 0; i < 18; i += 2) {
    EncipherBlock(l, r);
    p_[i] = l;
    p_[i + 1] = r;
  }
  for (auto& box : s_) {
    for (int j = 0; j < 256; j += 2) {
      EncipherBlock(l, r);
      box[j] = l;
      box[j + 1] = r;
    }
  }
}

void RecordCipher::SetPassword(LPCWSTR password) {
  BYTE key[KEY_BUFFER_SIZE];
  const size_t length = PasswordKeyBytes(password, key);
  SetKey(key, length);
  platform::SecureWipe(key, sizeof key);
}

bool RecordCipher::CanRepresent(LPCWSTR password) {
  for (LPCWSTR c = password; c && *c; ++c) {
    if (*c != u'?' && ToCp1252(*c) == '?') return false;
  }
  return true;
}

size_t RecordCipher::PasswordKeyBytes(LPCWSTR password, BYTE key[KEY_BUFFER_SIZE]) {
  std::memset(key, 0, KEY_BUFFER_SIZE);
  size_t length = 0;
  for (size_t i = 0; password && password[i] && length < KEY_BUFFER_SIZE - 1; ++i) {
    const char16_t c = password[i];
    // A surrogate pair is one character, and one '?'.
    if (c >= 0xD800 && c < 0xDC00 && password[i + 1] >= 0xDC00 && password[i + 1] < 0xE000) ++i;
    key[length++] = ToCp1252(c);
  }
  return length;
}

void RecordCipher::EncipherBlock(std::uint32_t& left, std::uint32_t& right) const {
  Rounds<1, true>(p_, s_, &left, &right);
}

void RecordCipher::DecipherBlock(std::uint32_t& left, std::uint32_t& right) const {
  Rounds<1, false>(p_, s_, &left, &right);
}

void RecordCipher::EncipherBuffer(void* buffer, size_t length) const { CipherBuffer<true>(p_, s_, buffer, length); }

void RecordCipher::DecipherBuffer(void* buffer, size_t length) const { CipherBuffer<false>(p_, s_, buffer, length); }
