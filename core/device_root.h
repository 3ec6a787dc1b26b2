// SPDX-License-Identifier: GPL-3.0-or-later
// The device root: the host folder that stands for the handheld's file system.
//
// Device paths ("\Program Files\Lunetta\Ann\Bleeding.dat") live under it:
// $LUNETTA_ROOT, else $XDG_DATA_HOME/lunetta, else ~/.local/share/lunetta.
#pragma once

#include <string>
#include <string_view>

#include "core/types.h"

namespace platform {

// Read from the environment on every call, so tests can point it elsewhere.
std::string DeviceRoot();

// The host path of a device path: backslashes become slashes under the root.
// A relative device path is taken from the device's root folder as well.
std::string HostPath(LPCWSTR devicePath);

// The name as the device compares names: without regard to case. Two names
// with the same folded form are one folder.
std::u16string FoldedName(std::u16string_view name);

// Makes the device root when it is missing, with the host folders above it
// that are missing too, readable by the owner only as the data files are: a
// fresh machine has none yet, and the diary's first save must not fail for
// it. Folders that exist are left as they are. False, with the last-error
// code set, when the root is not a folder afterwards.
bool MakeDeviceRoot();

}  // namespace platform
