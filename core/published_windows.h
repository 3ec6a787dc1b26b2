// SPDX-License-Identifier: GPL-3.0-or-later
// Whether another program on this device root shows a top-level window of a
// given class and title, for programs without a window manager of their own
// (the tool must not restore a diary that a running diary would overwrite).
//
// The window manager announces each top-level window as a file in
// <root>/.windows named "<pid>-<handle in hex>" and holding the class name,
// a line feed and the title (UTF-8); this reads those files and counts an
// entry only while its process lives.
#pragma once

#include "core/types.h"

namespace platform {

// className compares without regard to ASCII case, as class names do; title
// exactly. Entries of this process are not counted.
bool PublishedWindowExists(LPCWSTR className, LPCWSTR title);

}  // namespace platform
