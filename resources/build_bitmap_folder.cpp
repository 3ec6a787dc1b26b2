// SPDX-License-Identifier: GPL-3.0-or-later
// The build folder's copy of the pictures, for the programs that only run
// there. Alone in its file so that nothing else pulls the path in.
#include "resources/program_resources.h"

std::string DefaultBitmapFolder() { return LUNETTA_BUILD_BITMAP_FOLDER; }
