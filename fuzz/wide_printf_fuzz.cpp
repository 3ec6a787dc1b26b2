// SPDX-License-Identifier: GPL-3.0-or-later
// The wide printf formatter. Each input is one directive built from the
// fuzzer's bytes (flags, a width and a precision as digits or '*', length
// modifiers and a conversion) between literal texts, with arguments of the
// types the directive asks for. Whatever the directive: no sanitizer report,
// the buffer is terminated within its size, a cut result is the beginning
// of the whole one, and for widths and precisions a message can hold the
// result is what the C library prints.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/unicode.h"
#include "core/wstr.h"
#include "fuzz/fuzz_support.h"

namespace {

// Reads the input front to back; zeros once it is used up.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, size_t size) : data_(data), size_(size) {}
  std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint64_t Next64() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = v << 8 | Next();
    return v;
  }
  // Printable ASCII without '%', for the literal texts.
  std::string Text(size_t most) {
    std::string out;
    for (size_t n = Next() % (most + 1); n > 0; --n) {
      const char c = static_cast<char>(' ' + Next() % 95);
      out += c == '%' ? '_' : c;
    }
    return out;
  }
  // A number as digits: mostly small, sometimes far past any int.
  std::string Digits() {
    const std::uint8_t kind = Next();
    if (kind < 200) return std::to_string(kind % 40);
    std::string out = std::to_string(kind % 10);
    for (int n = Next() % 14; n > 0; --n) out += static_cast<char>('0' + Next() % 10);
    return out;
  }

 private:
  const std::uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// A star's argument: mostly small, sometimes the extremes.
int StarValue(Bytes& in) {
  const std::uint8_t kind = in.Next();
  if (kind == 255) return INT_MIN;
  if (kind == 254) return INT_MAX;
  return static_cast<int>(kind % 80) - 20;
}

// Stands for the text argument of %s, which is wide for one formatter and
// narrow for the other.
struct TextArgument {};
const char16_t* Wide(TextArgument) { return u"Wide text"; }
const char* Narrow(TextArgument) { return "Wide text"; }
template <typename T>
T Wide(T value) { return value; }
template <typename T>
T Narrow(T value) { return value; }

struct Directive {
  char conversion;
  int longs;  // 0 none, 1 l, 2 ll
  bool starWidth, starPrecision;
  int widthArgument, precisionArgument;
  std::uint64_t bits;  // the value
};

template <typename F, typename V>
int WithStars(const Directive& d, F& f, V value) {
  if (d.starWidth && d.starPrecision) return f(d.widthArgument, d.precisionArgument, value);
  if (d.starWidth) return f(d.widthArgument, value);
  if (d.starPrecision) return f(d.precisionArgument, value);
  return f(value);
}

// Calls f with the arguments the directive takes, of the types it reads.
template <typename F>
int WithArguments(const Directive& d, F f) {
  double real;
  std::memcpy(&real, &d.bits, sizeof real);
  switch (d.conversion) {
    case 'd':
    case 'i':
      return d.longs == 2   ? WithStars(d, f, static_cast<long long>(d.bits))
             : d.longs == 1 ? WithStars(d, f, static_cast<long>(d.bits))
                            : WithStars(d, f, static_cast<int>(d.bits));
    case 'u':
    case 'x':
    case 'X':
    case 'o':
      return d.longs == 2   ? WithStars(d, f, static_cast<unsigned long long>(d.bits))
             : d.longs == 1 ? WithStars(d, f, static_cast<unsigned long>(d.bits))
                            : WithStars(d, f, static_cast<unsigned>(d.bits));
    case 'c': return WithStars(d, f, static_cast<int>(' ' + d.bits % 95));
    case 's': return WithStars(d, f, TextArgument{});
    default: return WithStars(d, f, real);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  Bytes in(data, size);
  static constexpr char CONVERSIONS[] = "diuxXofFeEgGcs";
  Directive d{};
  d.conversion = CONVERSIONS[in.Next() % (sizeof CONVERSIONS - 1)];
  std::string directive;
  const std::uint8_t flags = in.Next();
  for (int bit = 0; bit < 5; ++bit) {
    if (flags & 1 << bit) directive += "-0+ #"[bit];
  }
  const std::uint8_t shape = in.Next();
  d.starWidth = (shape & 3) == 1;
  d.starPrecision = (shape & 12) == 4;
  long long largest = 0;  // the widest width or precision asked for
  const auto number = [&] {
    const std::string digits = in.Digits();
    largest = std::max(largest, digits.size() > 6 ? LLONG_MAX : std::stoll(digits));
    return digits;
  };
  if (d.starWidth) directive += '*';
  if ((shape & 3) >= 2) directive += number();
  if (d.starPrecision) directive += ".*";
  if ((shape & 12) >= 8) directive += "." + number();
  d.longs = std::strchr("diuxXo", d.conversion) ? (shape >> 4) % 3 : 0;
  directive += d.longs == 2 ? "ll" : d.longs == 1 ? "l" : "";
  directive += d.conversion;
  d.widthArgument = d.starWidth ? StarValue(in) : 0;
  d.precisionArgument = d.starPrecision ? StarValue(in) : 0;
  for (const int star : {d.widthArgument, d.precisionArgument}) {
    largest = std::max(largest, star == INT_MIN ? LLONG_MAX : std::llabs(star));
  }
  d.bits = in.Next64();
  const std::string before = in.Text(20), after = in.Text(20);
  const size_t capacity = in.Next();
  const std::string format = before + "%" + directive + after;
  const std::u16string wideFormat = platform::ToUtf16(format);

  const size_t wholeSize = 1 << 16;
  std::unique_ptr<WCHAR[]> whole(new WCHAR[wholeSize]);
  const int wholeLength = WithArguments(
      d, [&](auto... args) { return WcsFormat(whole.get(), wholeSize, wideFormat.c_str(), Wide(args)...); });
  fuzz::Check(wholeLength >= 0, "a length is never negative");
  std::unique_ptr<WCHAR[]> buffer(capacity ? new WCHAR[capacity] : nullptr);
  const int length = WithArguments(
      d, [&](auto... args) { return WcsFormat(buffer.get(), capacity, wideFormat.c_str(), Wide(args)...); });
  fuzz::Check(length == wholeLength, "the whole length is returned whatever the buffer");
  if (capacity > 0) {
    fuzz::Check(WcsLen(buffer.get()) < capacity, "the buffer is terminated within its size");
    fuzz::Check(std::u16string(whole.get()).rfind(buffer.get(), 0) == 0, "a cut result is the beginning of the whole");
  }

  // The C library as the reference, for the widths and precisions a text of
  // the program could hold.
  if (largest > 400) return 0;
  char reference[2048];
  const int n = WithArguments(
      d, [&](auto... args) { return std::snprintf(reference, sizeof reference, format.c_str(), Narrow(args)...); });
  fuzz::Check(n >= 0 && static_cast<size_t>(n) < sizeof reference, "the reference fits");
  // The formatter keeps at most 511 characters of one directive's result (a
  // text of the program is far shorter): a longer one, such as %f of 1e307,
  // is cut by design and not compared.
  if (static_cast<size_t>(n) > before.size() + after.size() + 511) return 0;
  fuzz::Check(platform::ToUtf8(whole.get()) == std::string(reference, static_cast<size_t>(n)),
              "the result is what the C library prints");
  return 0;
}
