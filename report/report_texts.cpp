/*
 * Forwards report texts to the platform translation lookup.
 */
#include "report/report_texts.h"

#include "core/translation.h"

namespace report {

const char* Tr(const char* english) { return platform::Tr(english); }

}  // namespace report
