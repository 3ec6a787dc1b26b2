// SPDX-License-Identifier: GPL-3.0-or-later
// The main frame's own settings (the view shown last and the last user) and
// the device owner's name, all kept in the registry.
#pragma once

#include <cstddef>

#include "core/types.h"

// The program's key under HKEY_LOCAL_MACHINE; the views keep their values there too.
inline constexpr WCHAR SETTINGS_KEY[] = u"SOFTWARE\\Apps\\Lunetta";

inline constexpr DWORD VIEW_DIARY = 3000;
inline constexpr DWORD VIEW_GRAPH = 3001;

// Names and passwords: 31 characters and the terminator.
inline constexpr int NAME_CHARS = 32;

// The part of the main frame that the settings fill and save.
struct FrameSettings {
  DWORD CurrentView = VIEW_DIARY;
  WCHAR UserName[NAME_CHARS] = {};
};

// Fills `frame` from the registry: the view shown last (the Graph view when
// none is stored) and the last user, else the device owner's name. Without the
// settings key: the Diary view and no name.
void ReadSettings(FrameSettings& frame);

// Stores the current view and the user name; failures are not reported, as
// losing them only changes what the next start offers.
void WriteSettings(const FrameSettings& frame);

// The device owner's name from the owner record (at most 36 characters),
// cut to fit `nameChars` with its terminator. False when the record cannot
// be read; `name` is then empty.
bool OwnerName(WCHAR* name, size_t nameChars);
