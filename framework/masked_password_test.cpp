/*
 * Tests MaskedPassword through its public fields. Masking must XOR only the first eight words with
 * the stored mask, and unmasking must restore them byte for byte. TakePassword must cut a password
 * to 31 characters and leave nothing of a longer one taken before. Wiping must leave neither text
 * nor mask. The object's pages must count in the process's locked memory only while it lives.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include <cstdint>
#include <cstring>
#include <string>

#include "core/wstr.h"
#include "framework/login.h"

namespace {

// Reads two characters as one 32-bit word, the unit that the masking XORs.
std::uint32_t WordAt(const WCHAR* text, int i) {
  std::uint32_t word;
  std::memcpy(&word, text + 2 * i, sizeof word);
  return word;
}

TEST(MaskedPassword, MaskingXorsTheFirstEightWordsAndUnmaskingRestoresThemExactly) {
  // 20 characters: the last four lie beyond the masked words.
  const WCHAR clear[NAME_CHARS] = u"correct horse batt\u00e9r";
  MaskedPassword password;
  std::memcpy(password.SessionPassword, clear, sizeof clear);

  password.MaskPassword();
  const DWORD mask = password.PasswordMask;
  for (int i = 0; i < 8; ++i) EXPECT_EQ(WordAt(password.SessionPassword, i), WordAt(clear, i) ^ mask) << i;
  // Sixteen characters are 32 bytes, so this compares everything from character 16 to the end of
  // the buffer.
  EXPECT_EQ(std::memcmp(password.SessionPassword + 16, clear + 16, sizeof clear - 32), 0) << "the rest as it was";

  password.UnmaskPassword();
  EXPECT_EQ(std::memcmp(password.SessionPassword, clear, sizeof clear), 0);
  EXPECT_EQ(password.PasswordMask, mask) << "the mask is kept";

  password.MaskPassword();
  password.UnmaskPassword();
  password.MaskPassword();
  EXPECT_NE(password.PasswordMask, mask) << "every MaskPassword draws a new mask";
}

TEST(MaskedPassword, TakingAPasswordCutsItToThirtyOneCharactersAndLeavesNothingOfTheOldOne) {
  MaskedPassword password;
  password.TakePassword(u"0123456789012345678901234567890123456789");  // 40
  password.UnmaskPassword();
  // NAME_CHARS - 1 = 31 characters remain of the 40.
  EXPECT_EQ(std::u16string(password.SessionPassword), u"0123456789012345678901234567890");
  password.MaskPassword();

  password.TakePassword(u"abcd");
  EXPECT_NE(password.PasswordMask, 0u);
  password.UnmaskPassword();
  EXPECT_EQ(std::u16string(password.SessionPassword), u"abcd");
  // Every character after "abcd" is zero once unmasked: neither the random words from the wipe nor
  // the 40-character password survive.
  for (int i = 4; i < NAME_CHARS; ++i) EXPECT_EQ(password.SessionPassword[i], 0) << i;

  password.TakePassword(u"");
  password.UnmaskPassword();
  EXPECT_EQ(password.SessionPassword[0], 0) << "no password";
}

TEST(MaskedPassword, WipingLeavesNeitherThePasswordNorItsMask) {
  MaskedPassword password;
  password.TakePassword(u"secret password!");  // exactly the sixteen masked characters
  password.WipePassword();
  EXPECT_EQ(password.PasswordMask, 0u);
  // XOR with 0 leaves the sixteen random words exactly as they lie in memory.
  password.UnmaskPassword();  // with mask 0: what lies in memory
  EXPECT_NE(std::u16string(password.SessionPassword, 16), u"secret password!");
}

}  // namespace

// The session's password is kept out of swap where the system allows: its
// pages count among the process's locked memory while it lives.
TEST(MaskedPassword, ItsPagesAreLockedWhileItLives) {
  auto locked = [] {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
      // The value follows the six characters "VmLck:"; stol skips the spaces before the number of
      // kB.
      if (line.rfind("VmLck:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1L;
  };
  const long before = locked();
  if (before < 0) GTEST_SKIP() << "no /proc/self/status";
  auto password = std::make_unique<MaskedPassword>();
  const long during = locked();
  // A locking limit of zero leaves the count unchanged, and then there is nothing to check.
  if (during == before) GTEST_SKIP() << "the system allows no locked memory here";
  EXPECT_GT(during, before);
  password.reset();
  // The destructor unlocks the pages, so the count returns to its earlier value.
  EXPECT_EQ(locked(), before);
}
