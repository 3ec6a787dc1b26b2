// SPDX-License-Identifier: GPL-3.0-or-later
// The paper of the locale, and the diary's temperature unit.
#include <langinfo.h>
#include <locale.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/host_locale.h"
#include "core/registry.h"
#include "report/report.h"

namespace report {
namespace {

// Territories whose paper is Letter, for a locale the system cannot load
// (its definition is not installed): glibc's own LC_PAPER data says so for these.
constexpr const char* LETTER_TERRITORIES[] = {"US", "CA", "MX", "CL", "CO", "CR", "GT", "PA",
                                              "PH", "PR", "SV", "VE", "NI", "DO", "BZ"};

// The locale name that decides the paper, as the C library picks it.
std::string PaperLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return "C";
}

bool IsLetterTerritory(const std::string& name) {
  const size_t underscore = name.find('_');
  if (underscore == std::string::npos) return false;
  const std::string territory = name.substr(underscore + 1, 2);
  for (const char* t : LETTER_TERRITORIES) {
    if (territory == t) return true;
  }
  return false;
}

}  // namespace

Paper PaperFromLocale() {
  if (locale_t paper = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(nullptr))) {
    // glibc hands the paper's width in millimetres as the pointer's value.
    const auto width = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, paper)));
    freelocale(paper);
    return width == 216 ? Paper::Letter : Paper::A4;
  }
  return IsLetterTerritory(PaperLocaleName()) ? Paper::Letter : Paper::A4;
}

TemperatureUnit StoredTemperatureUnit() {
  // The program's key and the Graph view's value, which only the views write.
  // Nothing stored yet: the unit the Graph view would open in, the locale's.
  const TemperatureUnit localeUnit =
      platform::UsesFahrenheit() ? TemperatureUnit::Fahrenheit : TemperatureUnit::Celsius;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Apps\\Lunetta", 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return localeUnit;
  }
  DWORD stored = 0;
  DWORD size = sizeof stored;
  const bool read = RegQueryValueExW(key, u"TemperatureMeasure", nullptr, nullptr, reinterpret_cast<BYTE*>(&stored),
                                     &size) == ERROR_SUCCESS &&
                    size == sizeof stored;
  RegCloseKey(key);
  if (!read) return localeUnit;
  return stored == 1 ? TemperatureUnit::Celsius : TemperatureUnit::Fahrenheit;
}

}  // namespace report
