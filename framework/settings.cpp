#include "framework/settings.h"

#include <algorithm>

#include "core/registry.h"
#include "core/wstr.h"

namespace {

// The owner record starts with a name field of 36 characters; the record is
// read whole into a buffer of this size.
constexpr size_t OWNER_RECORD_BYTES = 768;
constexpr size_t OWNER_NAME_FIELD_CHARS = 36;

// Copies at most `count` characters of `src`, stopping at its terminator, and
// terminates; `dest` holds count + 1 characters.
void CopyName(WCHAR* dest, const WCHAR* src, size_t count) {
  size_t n = 0;
  while (n < count && src[n]) {
    dest[n] = src[n];
    ++n;
  }
  dest[n] = 0;
}

}  // namespace

bool OwnerName(WCHAR* name, size_t nameChars) {
  if (!name || nameChars == 0) return false;
  name[0] = 0;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Owner", 0, 0, &key) != ERROR_SUCCESS) return false;
  // Zeroed, so that a record shorter than the name field, or one whose name
  // fills the field without a terminator, still yields a bounded name.
  WCHAR record[OWNER_RECORD_BYTES / sizeof(WCHAR)] = {};
  DWORD size = sizeof record;
  LONG result = RegQueryValueExW(key, u"Owner", nullptr, nullptr, reinterpret_cast<BYTE*>(record), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) return false;
  CopyName(name, record, std::min(nameChars - 1, OWNER_NAME_FIELD_CHARS));
  return true;
}

void ReadSettings(FrameSettings& frame) {
  frame.CurrentView = VIEW_DIARY;
  frame.UserName[0] = 0;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, SETTINGS_KEY, 0, nullptr, 0, 0, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;

  frame.CurrentView = VIEW_GRAPH;
  DWORD view = 0;
  DWORD size = sizeof view;
  // Taken as stored, whatever its value; a value of another size is no view.
  if (RegQueryValueExW(key, u"CurrentView", nullptr, nullptr, reinterpret_cast<BYTE*>(&view), &size) ==
          ERROR_SUCCESS &&
      size == sizeof view)
    frame.CurrentView = view;

  // A longer name does not fit and counts as absent.
  WCHAR lastUser[NAME_CHARS] = {};
  size = sizeof lastUser;
  if (RegQueryValueExW(key, u"LastUser", nullptr, nullptr, reinterpret_cast<BYTE*>(lastUser), &size) ==
      ERROR_SUCCESS)
    CopyName(frame.UserName, lastUser, NAME_CHARS - 1);

  if (frame.UserName[0] == 0) {
    WCHAR owner[NAME_CHARS];
    if (OwnerName(owner, NAME_CHARS)) CopyName(frame.UserName, owner, NAME_CHARS - 1);
  }
  RegCloseKey(key);
}

void WriteSettings(const FrameSettings& frame) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, SETTINGS_KEY, 0, nullptr, 0, 0, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  DWORD view = frame.CurrentView;
  RegSetValueExW(key, u"CurrentView", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&view), sizeof view);
  // Bounded, so that a name filling the whole buffer is stored cut, never read past it.
  WCHAR name[NAME_CHARS];
  CopyName(name, frame.UserName, NAME_CHARS - 1);
  RegSetValueExW(key, u"LastUser", 0, REG_SZ, reinterpret_cast<const BYTE*>(name),
                 static_cast<DWORD>((WcsLen(name) + 1) * sizeof(WCHAR)));
  RegCloseKey(key);
}
