/*
 * Converts between UTF-16 and UTF-8 by decoding each input into one code point and handing it to
 * PutUtf8 or PutUtf16 to encode. Whatever does not decode to a valid scalar value becomes U+FFFD,
 * so both outputs are always well formed. CaseFolded maps one UTF-16 unit through the C library's
 * C.UTF-8 case tables.
 */
#include "core/unicode.h"

#include <locale.h>
#include <wctype.h>

namespace platform {

namespace {

// One to four bytes by range; U+00E9 gives 0xC3 0xA9. Callers pass no surrogates and nothing above
// 0x10FFFF.
void PutUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Above 0xFFFF the value is split into a surrogate pair: U+1F600 less 0x10000 is 0xF600, giving
// 0xD83D 0xDE00.
void PutUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 | (c >> 10));
    out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
  }
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // A high surrogate followed by a low one is one code point: 0xD83D 0xDE00 gives 0x10000 +
    // 0xF400 + 0x200 = 0x1F600.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    PutUtf8(out, c);
  }
  return out;
}

std::u16string ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The number of continuation bytes the lead byte announces; -1 for a stray continuation byte
    // or a lead of 0xF8 and above.
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    // The last continuation byte must lie inside the text.
    bool ok = extra >= 0 && i + size_t(extra < 0 ? 0 : extra) < text.size();
    if (ok) {
      for (int k = 1; k <= extra; ++k) {
        const auto t = static_cast<unsigned char>(text[i + k]);
        if ((t & 0xC0) != 0x80) {
          ok = false;
          break;
        }
        c = (c << 6) | (t & 0x3F);
      }
    }
    // The smallest value each length may encode, so overlong forms fail: C0 80 decodes to 0, below
    // 0x80. The !ok test comes first, so kMin is never indexed with -1.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (!ok || c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
      PutUtf16(out, 0xFFFD);
      // Only one byte is skipped, so what follows is read again as a fresh start: E2 82 41 gives
      // U+FFFD, U+FFFD for the stray 82, then A.
      ++i;
      continue;
    }
    PutUtf16(out, c);
    i += size_t(extra) + 1;
  }
  return out;
}

WCHAR CaseFolded(WCHAR c) {
  if (c < 0x80) return c >= u'A' && c <= u'Z' ? static_cast<WCHAR>(c - u'A' + u'a') : c;
  if (c >= 0xD800 && c < 0xE000) return c;
  // The C library's tables of the built-in UTF-8 locale cover every script,
  // and do not depend on the locale the user chose (a Turkish one maps i
  // elsewhere). Up then down, so that final and medial sigma meet.
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (!unicode) return c;
  const wint_t folded = towlower_l(towupper_l(c, unicode), unicode);
  // A fold that needs a surrogate pair or lands on a surrogate cannot be one unit, so the
  // character stays itself.
  return folded <= 0xFFFF && !(folded >= 0xD800 && folded < 0xE000) ? static_cast<WCHAR>(folded) : c;
}

}  // namespace platform
