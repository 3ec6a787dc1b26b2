/*
 * Holds the programs' string table and turns error codes into messages. StringTableText returns
 * the translated text of an identifier. ErrorCodeText sends codes from IDS_ERROR_FIRST upward to
 * the table and all lower codes to the system's error text. FailureMessage builds the message a
 * user sees from ErrorCodeText, using a numbered fallback sentence when no text exists and
 * appending the platform's failure detail. LoadStringText copies a translated text into a caller's
 * buffer.
 */
#include "resources/strings/string_table.h"

#include "core/last_error.h"
#include "core/translation.h"
#include "core/unicode.h"
#include "core/wstr.h"

namespace {

struct StringEntry {
  UINT id;
  LPCWSTR text;
};

// In identifier order. Texts are the program's own, spelling included.
constexpr StringEntry kStrings[] = {
    {1, u"Lunetta"},
    // Day texts: entry 5 + i belongs to day flag bit i.
    {5, u"Cycle start. "},
    {6, u"Period len %d. Cycle len %d. "},
    {7, u"Period end. "},
    {8, u"Bleeding. "},
    {9, u"Bleeding 1st day. "},
    {10, u"Bleeding end. "},
    {11, u"Bleeding possible. "},
    {12, u"1st day bleeding possible. "},
    {13, u"Last day bleeding possible. "},
    {14, u"Ovulation. "},
    {15, u"Ovulation 1st day. "},
    {16, u"Ovulation end. "},
    {17, u"Ovulation possible. "},
    {18, u"1st day ovulation possible. "},
    {19, u"Last day ovulation possible. "},
    {20, u"Pregnancy. "},
    {21, u"Pregnancy 1st day. "},
    {22, u"Pregnancy end. "},
    {23, u"Pregnancy possible. "},
    {24, u"1st day pregnancy possible. "},
    {25, u"Last day pregnancy possible. "},
    {26, u"Pregnancy highly probable. "},
    {27, u"You may be pregnant. "},
    {28, u"Go see a doctor. "},
    {29, u"Prediction impossible! "},
    {104, u"Tools"},
    // Prediction status texts.
    {50001, u"Insufficient statistical data. "},
    {50002, u"No statistical data. "},
    {50003, u"Too few valid cycles for stable prediction. "},
    {50004, u"Too far from the last valid period start. "},
    {50005, u"Today after statistically expected cycle length. "},
    {50006, u"%d discarded period(s). %d invalid cycle(s). "},
    {50029, u"Prediction not available! "},
    {50030, u"Prediction not meaningful! "},
    {57344, u"The file does not exist"},
    {57345, u"Not a valid Lunetta data file"},
    {57346, u"Data file requires new version of Lunetta"},
    {57347, u"Data file is corrupted or wrong type"},
    {57348, u"User/Password invalid"},
    {57350, u"Bleeding entry for the period exists!"},
    {57351, u"Failed to change date!"},
    {57352, u"Failed to change value!"},
    {57353, u"Backup is done!"},
    {57354, u"Backup fails!"},
    {57355, u"Cannot create backup directory!"},
    {57357, u"Restore from backup and lose current data?"},
    {57358, u"There are no backups!"},
    {57359, u"Restore is done!"},
    {57360, u"This user name cannot be used. A name must not be \".\" or \"..\" nor contain \\ / or control characters."},
    {57361, u"This backup name cannot be used. A name must not be empty, longer than 99 characters or begin with \".\" nor contain \\ / or control characters."},
    {57362, u"Restore fails!"},
    {57364, u"Version 2.00"},
    {57370, u"The data file is damaged: it was changed, cut or replaced since it was saved"},
    {57371, u"The data files do not belong together: one comes from another diary or from an older save"},
    {57372, u"The handheld format cannot hold this password: it has characters outside Windows-1252 (Western European languages). Choose another password or keep the modern format."},
};

}  // namespace

// Every text passes through platform::Tr, so callers get the translation. An id absent from the
// table gives nullptr.
LPCWSTR StringTableText(UINT id) {
  for (const StringEntry& e : kStrings) {
    if (e.id == id) return platform::Tr(e.text);
  }
  return nullptr;
}

// A code at or above IDS_ERROR_FIRST that the table lacks gives nullptr, and that sends
// FailureMessage to its numbered fallback.
LPCWSTR ErrorCodeText(DWORD code) {
  return code >= IDS_ERROR_FIRST ? StringTableText(code) : platform::Tr(platform::SystemErrorText(code));
}

// Code 57353 yields "Backup is done!" as it stands. A code without a text, such as 123, yields
// "The action could not be completed (error 123).". In both cases any non-empty detail is appended
// on a new line.
std::u16string FailureMessage(DWORD code) {
  std::u16string text;
  if (LPCWSTR words = ErrorCodeText(code)) {
    text = words;
  } else {
    // The device shows nothing for a code without a text, and the user would
    // take the failure for no failure at all.
    const std::u16string number = platform::ToUtf16(std::to_string(code));
    WCHAR sentence[200];
    // The number is formatted as a string with %s, so the translated sentence keeps a single text
    // argument.
    WcsFormat(sentence, std::size(sentence), platform::Tr(u"The action could not be completed (error %s)."),
              number.c_str());
    text = sentence;
  }
  const std::u16string detail = platform::FailureDetailText();
  if (!detail.empty()) text += u"\n" + detail;
  return text;
}

// Copies the translated text rather than the table's own. The buffer rules are those of
// LoadStringW: at most size - 1 units, a terminator always written, and 0 returned for an unknown
// id.
int LoadStringText(UINT id, LPWSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  LPCWSTR text = StringTableText(id);
  if (!text) return 0;
  int n = 0;
  for (; n < size - 1 && text[n]; ++n) buffer[n] = text[n];
  buffer[n] = 0;
  return n;
}
