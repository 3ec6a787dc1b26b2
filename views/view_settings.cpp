/*
 * Stores DWORD view settings under SETTINGS_KEY in HKEY_LOCAL_MACHINE, opening or creating the key
 * on each call and closing it before returning.
 */
#include "views/view_settings.h"

#include "core/registry.h"
#include "framework/settings.h"

bool ReadViewSetting(LPCWSTR name, DWORD fallback, DWORD& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, SETTINGS_KEY, 0, nullptr, 0, 0, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  // The value is set only after the key opens, so a failed open leaves the caller's value
  // untouched.
  value = fallback;
  DWORD stored = 0;
  DWORD size = sizeof stored;
  if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&stored), &size) == ERROR_SUCCESS &&
      size == sizeof stored) {
    value = stored;
  }
  RegCloseKey(key);
  return true;
}

void WriteViewSetting(LPCWSTR name, DWORD value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, SETTINGS_KEY, 0, nullptr, 0, 0, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}
