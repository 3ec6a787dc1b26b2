// SPDX-License-Identifier: GPL-3.0-or-later
// For the whole-program tests: lunetta-tool run as a user runs it, a real
// process with its own session (no terminal, so nothing prompts), and the
// diary fixture installed for a user.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tooltest {

struct ToolResult {
  int status = -1;  // the exit status; -1 when the tool did not end by itself
  std::string out;
  std::string err;

  std::vector<std::string> lines;  // out, line by line

  bool HasLine(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
};

inline std::string ReadText(const std::string& path) {
  std::ostringstream s;
  s << std::ifstream(path, std::ios::binary).rdbuf();
  return s.str();
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Runs program with args, each passed as one word, and input on its standard
// input. It inherits this process's environment (the test's device root and
// clock) with env set on top. Its standard output goes to stdoutPath when one
// is given (say /dev/full), else into out.
inline ToolResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::string& input = "",
                             const std::vector<std::pair<std::string, std::string>>& env = {},
                             const std::string& stdoutPath = "") {
  namespace fs = std::filesystem;
  std::string scratch = (fs::temp_directory_path() / "lunetta-tool-run-XXXXXX").string();
  ToolResult r;
  if (!mkdtemp(scratch.data())) {
    r.err = "no scratch folder for the tool's input and output";
    return r;
  }
  const std::string in = scratch + "/stdin", out = stdoutPath.empty() ? scratch + "/stdout" : stdoutPath,
                    err = scratch + "/stderr";
  WriteText(in, input);

  const std::string& tool = program;
  std::vector<char*> argv{const_cast<char*>(tool.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const char* files[] = {in.c_str(), out.c_str(), err.c_str()};
    for (int fd = 0; fd < 3; ++fd) {
      const int opened = open(files[fd], fd == 0 ? O_RDONLY : O_WRONLY | O_CREAT | (fd == 1 && !stdoutPath.empty() ? 0 : O_TRUNC), 0600);
      if (opened < 0 || dup2(opened, fd) < 0) _exit(127);
      if (opened != fd) close(opened);
    }
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    execv(tool.c_str(), argv.data());
    _exit(127);
  }
  int raw = 0;
  if (child > 0 && waitpid(child, &raw, 0) == child && WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
  if (stdoutPath.empty()) r.out = ReadText(out);
  r.err = ReadText(err);
  std::istringstream outLines(r.out);
  for (std::string line; std::getline(outLines, line);) r.lines.push_back(line);
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  return r;
}

// The built lunetta-tool, as RunProgram runs it.
inline ToolResult RunRealTool(const std::vector<std::string>& args, const std::string& input = "",
                              const std::vector<std::pair<std::string, std::string>>& env = {}) {
  return RunProgram(std::string(LUNETTA_BINARY_DIR) + "/lunetta-tool", args, input, env);
}

// The same program, except that a diary it makes derives its key cheaply
// (tests/tool_with_test_kdf_limits.cpp): for every test that is not about
// the key.
inline ToolResult RunTool(const std::vector<std::string>& args, const std::string& input = "",
                          const std::vector<std::pair<std::string, std::string>>& env = {}) {
  return RunProgram(std::string(LUNETTA_BINARY_DIR) + "/tests/lunetta-tool-test-kdf", args, input, env);
}

// The test diary (password "Luna2006", described in tests/fixtures/datafiles)
// as user's files in the device root at root.
inline void InstallDiaryFixture(const std::string& root, const std::string& user) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(root) / "Program Files" / "Lunetta" / user;
  fs::create_directories(folder);
  for (const auto& f : fs::directory_iterator(std::string(LUNETTA_SOURCE_DIR) + "/tests/fixtures/datafiles/enciphered")) {
    fs::copy_file(f.path(), folder / f.path().filename());
  }
}

}  // namespace tooltest
