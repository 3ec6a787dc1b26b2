// Where the picture programs write when no folder is given: the folder the
// program itself lies in (the build folder's demos/).
#pragma once

#include <unistd.h>

#include <string>

namespace demos {

inline std::string DefaultFolder() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string exe(path, size_t(n));
  const size_t slash = exe.rfind('/');
  return slash == std::string::npos ? "." : exe.substr(0, slash);
}

}  // namespace demos
