/*
 * Holds a fixed table of message texts keyed by string identifier. StringTableText finds a text by
 * scanning the table, and LoadStringText copies that text into a caller's buffer in the manner of
 * LoadStringW.
 */
#include "resources/string_table.h"

namespace {

struct StringEntry {
  UINT id;
  LPCWSTR text;
};

// In identifier order. Texts are the program's own, spelling included.
constexpr StringEntry kStrings[] = {
    {57344, u"The file does not exist"},
    {57345, u"Not a valid Lunetta data file"},
    {57346, u"Data file requires new version of Lunetta"},
    {57347, u"Data file is corupted or wrong type"},
    {57348, u"User/Password invalid"},
    {57350, u"Bleeding entry for the period exists!"},
    {57351, u"Failed to change date!"},
    {57352, u"Failed to change value!"},
    {57353, u"Backup is done!"},
    {57354, u"Backup fails!"},
    {57355, u"Cannot create backup directory!"},
    {57357, u"Restore from backup and loose current data?"},
    {57358, u"There are no backups!"},
    {57359, u"Restore is done!"},
    {57360, u"This user name cannot be used. A name must not be \".\" or \"..\" nor contain \\ / or control characters."},
};

}  // namespace

// Scans the table linearly and returns the first match, or nullptr for an id the table lacks.
LPCWSTR StringTableText(UINT id) {
  for (const StringEntry& e : kStrings) {
    if (e.id == id) return e.text;
  }
  return nullptr;
}

// The size counts the terminator. The call copies at most size - 1 units and returns the count
// copied: with a size of 5, "Backup is done!" becomes "Back" and the call returns 4. An unknown id
// leaves an empty string and returns 0.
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
