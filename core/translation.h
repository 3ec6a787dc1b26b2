// SPDX-License-Identifier: GPL-3.0-or-later
// The user's language: every text a person reads is looked up here by its
// English source text in the gettext catalogue "lunetta" (po/*.po, compiled
// at build time). Until a program starts translations, and for a text the
// catalogue lacks, the English source is the answer: never an empty text.
#pragma once

#include <string>

#include "core/types.h"

namespace platform {

// Chooses the language as gettext does, from LANGUAGE, LC_ALL, LC_MESSAGES and
// LANG, and reads the catalogues from the folder LUNETTA_LOCALE_DIR names,
// else the installed share/locale beside the program's bin folder, else the
// build's locale/ beside the program or one folder above it. A language whose host locale is not installed is still honoured.
// Programs call it once at start; calling it again after the environment
// changed switches the language (tests, pictures). Only the messages category
// of the C locale is touched: numbers and dates keep their conventions.
void StartTranslations();

// Back to the English source texts (tests).
void StopTranslations();

// The text in the user's language. The result lives as long as the program,
// also after the language is switched.
LPCWSTR Tr(LPCWSTR english);
// format_arg: a printf format looked up here is checked against its
// arguments as the English literal it was.
const char* Tr(const char* english) __attribute__((format_arg(1)));

// A message from a printf format looked up with Tr: a whole sentence whose
// translation may put the values where its grammar wants them (also in
// another order, with %1$s and %2$s).
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Marks a text for the catalogue where it is defined (in a table, say), when
// Tr looks it up only where it is shown.
constexpr const char* TextToTranslate(const char* english) { return english; }

}  // namespace platform
