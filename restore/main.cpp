// lunetta-restore: see restore/restore_app.h.
#include <cstdio>
#include <string>

#include "platform/start_host.h"
#include "resources/program_resources.h"
#include "restore/restore_app.h"

int main() {
  std::string error;
  if (!RegisterProgramResources(DefaultBitmapFolder(), &error)) {
    std::fprintf(stderr, "lunetta-restore: %s\n", error.c_str());
    return 1;
  }
  if (!platform::StartHost("Lunetta")) return 1;
  const int code = RunRestoreProgram();
  platform::StopHost();
  return code;
}
