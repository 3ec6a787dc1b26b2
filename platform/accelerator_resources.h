// SPDX-License-Identifier: GPL-3.0-or-later
// Accelerator tables by number: the program's resources register their key
// tables here and LoadAcceleratorsW makes tables of them.
//
// This sits below the windowed platform so that resources/ can register
// without depending on it, as bitmap resources do. Register at start-up.
#pragma once

#include <cstddef>

#include "core/types.h"

// One key of an accelerator table: with FVIRTKEY the key is a virtual-key
// code matched against WM_KEYDOWN and the modifier flags must match exactly;
// without it the key is a character matched against WM_CHAR.
struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};

inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

namespace platform {

struct AcceleratorResource {
  UINT id = 0;
  const ACCEL* entries = nullptr;  // not copied: static storage
  size_t count = 0;
};

// Replaces an earlier registration of the same id.
void RegisterAcceleratorResource(const AcceleratorResource& resource);
// Null when the id was never registered.
const AcceleratorResource* FindAcceleratorResource(UINT id);

}  // namespace platform
