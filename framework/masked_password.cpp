/*
 * Keeps the session password in memory with its first sixteen characters, read as eight 32-bit
 * words, XORed with a random mask, and holds the whole object out of swap while it lives.
 * TakePassword wipes the buffer, copies and cuts the new text, then masks it. UnmaskPassword XORs
 * with the stored mask to give the clear text back. MaskPassword draws a new mask on every call,
 * so the text must be unmasked before it is masked again, or the earlier mask is lost with it.
 */
#include "framework/login.h"

#include <cstdint>
#include <cstring>

#include "core/random.h"
#include "core/wipe.h"
#include "core/wstr.h"

namespace {

// The masked part of SessionPassword: its first sixteen characters.
constexpr int MASKED_WORDS = 8;

void ForEachMaskedWord(WCHAR* password, const auto& change) {
  for (int i = 0; i < MASKED_WORDS; ++i) {
    std::uint32_t word;
    // memcpy reads two characters as one word without depending on the buffer's alignment.
    std::memcpy(&word, password + 2 * i, sizeof word);
    word = change(word);
    std::memcpy(password + 2 * i, &word, sizeof word);
  }
}

}  // namespace

MaskedPassword::MaskedPassword() {
  platform::KeepOutOfSwap(this, sizeof *this);
  WipePassword();
}

MaskedPassword::~MaskedPassword() {
  platform::SecureWipe(SessionPassword, sizeof SessionPassword);
  platform::SecureWipe(&PasswordMask, sizeof PasswordMask);
  platform::UnlockFromSwap(this, sizeof *this);
}

void MaskedPassword::WipePassword() {
  PasswordMask = 0;
  // The mask is set to 0, so a later UnmaskPassword shows these random words and not the earlier
  // password.
  ForEachMaskedWord(SessionPassword, [](std::uint32_t) { return static_cast<std::uint32_t>(Random()); });
}

void MaskedPassword::MaskPassword() {
  PasswordMask = Random();
  ForEachMaskedWord(SessionPassword, [mask = PasswordMask](std::uint32_t word) { return word ^ mask; });
}

void MaskedPassword::UnmaskPassword() {
  ForEachMaskedWord(SessionPassword, [mask = PasswordMask](std::uint32_t word) { return word ^ mask; });
}

void MaskedPassword::TakePassword(LPCWSTR password) {
  WipePassword();
  // Characters beyond the masked part would otherwise keep an earlier,
  // longer password in the clear.
  WcsNCopy(SessionPassword, password ? password : u"", NAME_CHARS);
  // A 40-character password ends after its 31st character.
  SessionPassword[NAME_CHARS - 1] = 0;
  MaskPassword();
}

