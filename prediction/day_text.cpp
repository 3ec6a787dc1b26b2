#include "prediction/day_text.h"

#include <algorithm>
#include <string_view>

#include "core/format_message.h"
#include "core/wstr.h"
#include "foundation/date.h"
#include "prediction/user_data.h"
#include "resources/strings/string_table.h"

namespace {

// Ends a printf placeholder.
constexpr std::u16string_view CONVERSIONS = u"cCdiouxXeEfgGnpsS";

// Appends to a text of fixed size, dropping what does not fit.
class BoundedText {
 public:
  BoundedText(LPWSTR text, int size) : text_(text), size_(size) {}
  void Put(WCHAR c) {
    if (length_ + 1 < size_) text_[length_++] = c;
  }
  void Put(LPCWSTR s) {
    while (*s) Put(*s++);
  }
  void Terminate() { text_[length_] = 0; }
  int Length() const { return length_; }

 private:
  LPWSTR text_;
  int size_;
  int length_ = 0;
};

// The most values a day text can take: its insert numbers have two digits.
constexpr int MAX_INSERTS = 99;

}  // namespace

int ConvertFormatToInserts(LPWSTR text, int size) {
  if (!text || size <= 0) return 0;
  WCHAR work[DAY_TEXT_COMPOSED_SIZE];
  BoundedText out(work, DAY_TEXT_COMPOSED_SIZE);
  int inserts = 0;
  for (int i = 0; i < size && text[i]; ++i) {
    out.Put(text[i]);
    if (text[i] != u'%') continue;
    if (i + 1 < size && text[i + 1] == u'%') {
      out.Put(text[++i]);
      continue;
    }
    WCHAR number[12];
    WcsFormat(number, 12, u"%d!", ++inserts);
    out.Put(number);
    do {
      if (++i >= size || !text[i]) return 0;
      out.Put(text[i]);
    } while (CONVERSIONS.find(text[i]) == std::u16string_view::npos);
    out.Put(u'!');
  }
  out.Terminate();
  const int kept = std::min(out.Length(), size - 1);
  std::copy(work, work + kept, text);
  text[kept] = 0;
  text[size - 1] = 0;
  return 1;
}

int UserData::GetDayText(const SYSTEMTIME& day, LPWSTR buffer, int length, std::uint32_t mask) {
  const std::int32_t i = DayStates.Find(ToDateKey(day));
  if (i < 0 || !buffer || length <= 0) return 0;
  const DayState state = DayStates.data[i];
  buffer[0] = 0;

  WCHAR composed[DAY_TEXT_COMPOSED_SIZE];
  BoundedText text(composed, DAY_TEXT_COMPOSED_SIZE);
  for (int bit = 0; bit < 32; ++bit) {
    if (!(state.flags & mask & (1u << bit))) continue;
    WCHAR fragment[DAY_TEXT_FRAGMENT_SIZE];
    if (LoadStringText(IDS_DAY_TEXT_FIRST + static_cast<UINT>(bit), fragment, DAY_TEXT_FRAGMENT_SIZE) > 0) {
      text.Put(fragment);
    }
  }
  text.Terminate();
  if (text.Length() == 0) return 0;

  // The day's values start at its index and run to the end of the list.
  DWORD_PTR arguments[MAX_INSERTS];
  DWORD count = 0;
  for (std::int32_t v = state.index; v >= 0 && v < DayValues.count && count < MAX_INSERTS; ++v) {
    arguments[count++] = static_cast<std::uint32_t>(DayValues.data[v]);
  }
  ConvertFormatToInserts(composed, DAY_TEXT_COMPOSED_SIZE);
  // A text longer than the buffer comes back cut and terminated; one whose
  // inserts lack values comes back empty.
  FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY, composed, buffer,
                 static_cast<DWORD>(length), arguments, count);
  return buffer[0] != 0 ? 1 : 0;
}
