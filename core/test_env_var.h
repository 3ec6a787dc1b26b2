// SPDX-License-Identifier: GPL-3.0-or-later
// For tests: sets (or, with null, clears) one environment variable for the
// lifetime of the object and then puts back what was there.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

namespace platform {

class TestEnvVar {
 public:
  TestEnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~TestEnvVar() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  TestEnvVar(const TestEnvVar&) = delete;
  TestEnvVar& operator=(const TestEnvVar&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace platform
