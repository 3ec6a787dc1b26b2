// SPDX-License-Identifier: GPL-3.0-or-later
// For tests: the host locale set to one name (LC_ALL) for the object's life,
// the conventions read again on the way in and out.
#pragma once

#include <locale.h>

#include <optional>

#include "core/host_locale.h"
#include "core/test_env_var.h"

namespace platform {

class TestLocale {
 public:
  explicit TestLocale(const char* name) {
    all_.emplace("LC_ALL", name);
    ReloadLocale();
  }
  ~TestLocale() {
    all_.reset();
    ReloadLocale();
  }
  TestLocale(const TestLocale&) = delete;
  TestLocale& operator=(const TestLocale&) = delete;

  // Whether the host has the locale generated (scripts/install-deps makes
  // the ones the tests use).
  static bool Installed(const char* name) {
    locale_t l = newlocale(LC_TIME_MASK, name, locale_t{});
    if (l) freelocale(l);
    return l != nullptr;
  }

 private:
  std::optional<TestEnvVar> all_;
};

}  // namespace platform
