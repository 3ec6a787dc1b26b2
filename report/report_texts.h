// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of the report goes through Tr(), where its translation is
// looked up (English is the source text). Write Tr("...") with the
// literal at the call, so that a catalogue extractor finds each text where it
// is used; texts with values are formats for std::snprintf.
#pragma once

namespace report {

// The text in the user's language (platform::Tr). The result lives as long as
// the program.
const char* Tr(const char* english);

}  // namespace report
