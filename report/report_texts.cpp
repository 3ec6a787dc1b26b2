#include "report/report_texts.h"

namespace report {

// Catalogues are not installed yet: every language reads the source text.
const char* Tr(const char* english) { return english; }

}  // namespace report
