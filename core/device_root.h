// The device root: the host folder that stands for the handheld's file system.
//
// Device paths ("\Program Files\Lunetta\Ann\Bleeding.dat") live under it:
// $LUNETTA_ROOT, else $XDG_DATA_HOME/lunetta, else ~/.local/share/lunetta.
#pragma once

#include <string>

#include "core/types.h"

namespace platform {

// Read from the environment on every call, so tests can point it elsewhere.
std::string DeviceRoot();

// The host path of a device path: backslashes become slashes under the root.
// A relative device path is taken from the device's root folder as well.
std::string HostPath(LPCWSTR devicePath);

}  // namespace platform
