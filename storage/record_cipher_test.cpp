/*
 * Checks the cipher against a fixed block under the initial tables, the password-to-key conversion
 * and its 55-byte cap, and agreement between the buffer path and the single-block path, including
 * the untouched tail.
 */
#include "storage/record_cipher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(RecordCipherTest, ReferenceBlockWithoutKey) {
  RecordCipher cipher;
  std::uint32_t l = 0, r = 0;
  cipher.EncipherBlock(l, r);
  EXPECT_EQ(l, 0xA3D2F501u);
  EXPECT_EQ(r, 0xB7D423C5u);
  cipher.DecipherBlock(l, r);
  EXPECT_EQ(l, 0u);
  EXPECT_EQ(r, 0u);
  // A password that converts to no bytes mixes nothing in.
  cipher.SetPassword(u"");
  l = r = 0;
  cipher.EncipherBlock(l, r);
  EXPECT_EQ(l, 0xA3D2F501u);
}

TEST(RecordCipherTest, KeyBytesUseCodePage1252AndStopAt55) {
  BYTE key[RecordCipher::KEY_BUFFER_SIZE];
  // 'L', 'é' and 'a' are single bytes, '€' maps to 0x80, 'Ж' has no byte, and the emoji's
  // surrogate pair counts as one character, giving one '?' for each of the last two; 'x' makes 7
  // bytes.
  EXPECT_EQ(RecordCipher::PasswordKeyBytes(u"L\u00e9a\u20ac\u0416\U0001F600x", key), 7u);
  const BYTE expected[] = {'L', 0xE9, 'a', 0x80, '?', '?', 'x'};
  EXPECT_EQ(std::memcmp(key, expected, 7), 0);
  EXPECT_EQ(key[7], 0);
  // Only the first 55 bytes count: passwords differing after them give one key.
  std::u16string a(60, u'a'), b(60, u'a');
  // The difference is at index 57, past the 55 bytes that are kept.
  b[57] = u'b';
  RecordCipher ca, cb;
  ca.SetPassword(a.c_str());
  cb.SetPassword(b.c_str());
  std::uint32_t la = 1, ra = 2, lb = 1, rb = 2;
  ca.EncipherBlock(la, ra);
  cb.EncipherBlock(lb, rb);
  EXPECT_EQ(la, lb);
  EXPECT_EQ(ra, rb);
  EXPECT_EQ(RecordCipher::PasswordKeyBytes(a.c_str(), key), 55u);
}

TEST(RecordCipherTest, BuffersRoundTripAndLeaveTheTailAlone) {
  RecordCipher cipher;
  cipher.SetPassword(u"Luna2006");
  // Nine blocks and a 7-byte tail: one group of eight goes through the wide path and one block
  // through the single path.
  std::vector<BYTE> data(8 * 9 + 7);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(i * 7);
  std::vector<BYTE> copy = data;
  cipher.EncipherBuffer(data.data(), data.size());
  EXPECT_NE(std::memcmp(data.data(), copy.data(), 72), 0);
  EXPECT_EQ(std::memcmp(data.data() + 72, copy.data() + 72, 7), 0);
  // The buffer form agrees with block by block, little-endian halves.
  std::uint32_t l = 0, r = 0;
  // The block at offset 40 lies in the group of eight, so this compares the wide path with
  // EncipherBlock.
  std::memcpy(&l, copy.data() + 40, 4);
  std::memcpy(&r, copy.data() + 44, 4);
  cipher.EncipherBlock(l, r);
  std::uint32_t bl = 0, br = 0;
  std::memcpy(&bl, data.data() + 40, 4);
  std::memcpy(&br, data.data() + 44, 4);
  EXPECT_EQ(l, bl);
  EXPECT_EQ(r, br);
  cipher.DecipherBuffer(data.data(), data.size());
  EXPECT_EQ(data, copy);
}

}  // namespace
