/*
 * UTF-16 string helpers and a printf-like formatter. WcsFormatV walks the format, puts plain units
 * through Output, and for each directive rebuilds a narrow printf directive; numbers are formatted
 * by snprintf into a local buffer and their ASCII result widened, while %s and %c are padded and
 * copied here because their text is UTF-16. Output counts every unit even when it no longer fits,
 * so the return value is the full length and shows whether the text was cut.
 */
#include "core/wstr.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

size_t WcsLen(LPCWSTR text) {
  size_t n = 0;
  if (text) {
    while (text[n]) ++n;
  }
  return n;
}

// The do-while copies the terminator as well; src must not be null and dest must hold it all.
LPWSTR WcsCopy(LPWSTR dest, LPCWSTR src) {
  size_t i = 0;
  do {
    dest[i] = src[i];
  } while (src[i++]);
  return dest;
}

LPWSTR WcsNCopy(LPWSTR dest, LPCWSTR src, size_t count) {
  size_t i = 0;
  for (; i < count && src[i]; ++i) dest[i] = src[i];
  for (; i < count; ++i) dest[i] = 0;
  return dest;
}

// The loop also stops when b ends first, since *a is then not zero and differs; char16_t promotes
// to int, so u"ab" against u"b" gives 'a' - 'b' = -1.
int WcsCmp(LPCWSTR a, LPCWSTR b) {
  while (*a && *a == *b) {
    ++a;
    ++b;
  }
  return static_cast<int>(*a) - static_cast<int>(*b);
}

namespace {

// Collects the output, keeping only what fits but counting everything.
class Output {
 public:
  // A null dest only measures; count is the capacity including the terminator.
  Output(LPWSTR dest, size_t count) : dest_(dest), count_(count) {}
  void Put(WCHAR c) {
    // Writes only below count - 1, keeping the last slot for the terminator.
    if (dest_ && length_ + 1 < count_) dest_[length_] = c;
    ++length_;
  }
  void Pad(size_t n, WCHAR c) {
    for (size_t i = 0; i < n; ++i) Put(c);
  }
  // With count 4 and "hello", h e l stand at 0 to 2, the terminator at 3, and 5 is returned.
  int Finish() {
    if (dest_ && count_ > 0) dest_[length_ < count_ ? length_ : count_ - 1] = 0;
    return static_cast<int>(length_);
  }

 private:
  LPWSTR dest_;
  size_t count_;
  size_t length_ = 0;
};

}  // namespace

// A directive's result is cut to its buffer below, so a larger width or
// precision changes nothing that is kept; bounded, it can neither overflow
// the count nor make the C library pad for seconds.
constexpr int MOST_DIGITS = 511;

// The arguments are read from the copy ap, which is ended once the walk is done.
int WcsFormatV(LPWSTR dest, size_t count, LPCWSTR format, va_list args) {
  Output out(dest, count);
  va_list ap;
  va_copy(ap, args);
  for (LPCWSTR p = format; p && *p; ++p) {
    if (*p != u'%') {
      out.Put(*p);
      continue;
    }
    // Rebuild the directive as a narrow one; numbers are ASCII, so the
    // C library can format them and we only widen the result.
    std::string directive = "%";
    ++p;
    bool left = false;
    // Flags pass through to snprintf unchanged; '-' is also remembered because %s and %c are
    // padded here.
    while (*p == u'-' || *p == u'0' || *p == u'+' || *p == u' ' || *p == u'#') {
      left |= *p == u'-';
      directive += static_cast<char>(*p++);
    }
    int width = -1;
    if (*p == u'*') {
      width = va_arg(ap, int);
      // A negative * width means left-justified, as in printf: -5 becomes the '-' flag and width
      // 5. INT_MIN cannot be negated, so it takes the bound.
      if (width < 0) {
        left = true;
        directive += '-';
        width = width == INT_MIN ? MOST_DIGITS : -width;
      }
      width = std::min(width, MOST_DIGITS);
      ++p;
    } else if (*p >= u'0' && *p <= u'9') {
      width = 0;
      while (*p >= u'0' && *p <= u'9') width = std::min(width * 10 + (*p++ - u'0'), MOST_DIGITS);
    }
    if (width >= 0) directive += std::to_string(width);
    int precision = -1;
    if (*p == u'.') {
      ++p;
      precision = 0;
      if (*p == u'*') {
        // A negative * precision stays negative, so it is left out of the directive and %s is not
        // cut, which is how printf treats it.
        precision = std::min(va_arg(ap, int), MOST_DIGITS);
        ++p;
      } else {
        while (*p >= u'0' && *p <= u'9') precision = std::min(precision * 10 + (*p++ - u'0'), MOST_DIGITS);
      }
      if (precision >= 0) directive += "." + std::to_string(precision);
    }
    // h is consumed and dropped, since the argument arrives as an int anyway; z wins over any
    // number of l.
    int longs = 0;
    bool sizeArg = false;
    for (;; ++p) {
      if (*p == u'l') {
        ++longs;
      } else if (*p == u'z') {
        sizeArg = true;
      } else if (*p != u'h') {
        break;
      }
    }
    const WCHAR conv = *p;
    // A format that ends inside a directive stops the output; nothing of the partial directive is
    // shown.
    if (conv == 0) break;
    char buffer[MOST_DIGITS + 1];
    int n = -1;
    switch (conv) {
      case u'%':
        out.Put(u'%');
        continue;
      case u'd':
      case u'i':
        directive += sizeArg ? "zd" : longs >= 2 ? "lld" : longs == 1 ? "ld" : "d";
        // Each branch reads exactly one argument, of the type its length modifier names; a
        // mismatch would misread the rest of the list.
        n = sizeArg    ? std::snprintf(buffer, sizeof buffer, directive.c_str(), va_arg(ap, size_t))
            : longs >= 2 ? std::snprintf(buffer, sizeof buffer, directive.c_str(), va_arg(ap, long long))
            : longs == 1 ? std::snprintf(buffer, sizeof buffer, directive.c_str(), va_arg(ap, long))
                         : std::snprintf(buffer, sizeof buffer, directive.c_str(), va_arg(ap, int));
        break;
      case u'u':
      case u'x':
      case u'X':
      case u'o': {
        const char c = static_cast<char>(conv);
        directive += sizeArg ? std::string("z") + c : longs >= 2 ? std::string("ll") + c : longs == 1 ? std::string("l") + c
                                                                                                 : std::string(1, c);
        n = sizeArg    ? std::snprintf(buffer, sizeof buffer, directive.c_str(), va_arg(ap, size_t))
            : longs >= 2 ? std::snprintf(buffer, sizeof buffer, directive.c_str(), va_arg(ap, unsigned long long))
            : longs == 1 ? std::snprintf(buffer, sizeof buffer, directive.c_str(), va_arg(ap, unsigned long))
                         : std::snprintf(buffer, sizeof buffer, directive.c_str(), va_arg(ap, unsigned));
        break;
      }
      case u'f':
      case u'F':
      case u'e':
      case u'E':
      case u'g':
      case u'G':
        directive += static_cast<char>(conv);
        // Float arguments arrive promoted to double, so a double is read for every floating
        // conversion.
        n = std::snprintf(buffer, sizeof buffer, directive.c_str(), va_arg(ap, double));
        break;
      case u'c':
      case u's': {
        WCHAR one[2] = {0, 0};
        LPCWSTR text = nullptr;
        if (conv == u'c') {
          // A WCHAR argument arrives promoted to int.
          one[0] = static_cast<WCHAR>(va_arg(ap, int));
          text = one;
        } else {
          text = va_arg(ap, LPCWSTR);
          if (!text) text = u"(null)";
        }
        size_t len = conv == u'c' ? 1 : WcsLen(text);
        // Precision limits how many units of %s are kept; for %c it has no effect.
        if (conv == u's' && precision >= 0 && static_cast<size_t>(precision) < len) len = precision;
        // Width 5 with "ab" gives three spaces, before the text unless '-' was given.
        const size_t pad = width > 0 && static_cast<size_t>(width) > len ? width - len : 0;
        if (!left) out.Pad(pad, u' ');
        for (size_t i = 0; i < len; ++i) out.Put(text[i]);
        if (left) out.Pad(pad, u' ');
        // Skips the copy from the narrow buffer below, which only numbers fill.
        continue;
      }
      default:
        // Unknown conversion: shown as written, so a wrong format is visible.
        out.Put(u'%');
        out.Put(conv);
        continue;
    }
    // A result longer than the buffer is cut; no program text comes near it.
    for (int i = 0; i < n && i < static_cast<int>(sizeof buffer) - 1; ++i) out.Put(static_cast<WCHAR>(buffer[i]));
  }
  va_end(ap);
  // Terminates dest and returns the length of the whole result, cut or not.
  return out.Finish();
}

int WcsFormat(LPWSTR dest, size_t count, LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  const int n = WcsFormatV(dest, count, format, args);
  va_end(args);
  return n;
}
