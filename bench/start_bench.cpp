// SPDX-License-Identifier: GPL-3.0-or-later
// From the start of the diary to the first picture of its login dialog,
// beside a bare SDL2 window with FreeType text (bare_window) started the
// same way, alternately in one run; the counter "ratio" is the diary's
// median over the bare window's. Each program is started as a new process
// and counts as shown when it marks its first frame presented: the diary's
// LUNETTA_FIRST_FRAME file, made once the login is painted and shown, the
// bare window's marker file. Needs an X display: `xvfb-run -a build/bench/start_bench`. The
// argument is the logical DPI's scale: 2 is the diary's own window on a
// 96-DPI desktop (480 x 640), 3 a 1080 x 1920 phone at 288 DPI, the bare
// window the same size with text as large.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Milliseconds from the start of `program` until `shown` exists; -1 when it
// did not within 20 s. The program is then killed.
double StartUntilShown(const std::string& program, const fs::path& shown) {
  fs::remove(shown);
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  double elapsed = -1;
  while (Clock::now() - start < std::chrono::seconds(20)) {
    std::error_code ec;
    if (fs::exists(shown, ec) && fs::file_size(shown, ec) > 0) {
      elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      break;
    }
    if (waitpid(child, nullptr, WNOHANG) == child) return -1;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return elapsed;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_StartToLogin(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("needs an X display: run under xvfb-run -a");
    return;
  }
  const fs::path work = fs::temp_directory_path() / ("lunetta-start-bench-" + std::to_string(getpid()));
  fs::create_directories(work / "root");
  const fs::path shown = work / "login";
  const fs::path marker = work / "bare";
  setenv("LUNETTA_ROOT", (work / "root").c_str(), 1);
  setenv("LUNETTA_FIRST_FRAME", shown.c_str(), 1);
  unsetenv("LUNETTA_SCREENSHOT");
  setenv("BARE_WINDOW_SHOWN", marker.c_str(), 1);
  unsetenv("LUNETTA_HEADLESS");
  if (state.range(0) == 3) {
    setenv("LUNETTA_SCREEN", "1080x1920", 1);
    setenv("LUNETTA_SCALE", "3", 1);
  } else {
    unsetenv("LUNETTA_SCREEN");
    unsetenv("LUNETTA_SCALE");
  }
  const std::string diary = std::string(LUNETTA_BINARY_DIR) + "/lunetta";
  const std::string bare = std::string(LUNETTA_BINARY_DIR) + "/bench/bare_window";

  std::vector<double> diaryTimes;
  std::vector<double> bareTimes;
  for (auto _ : state) {
    const double d = StartUntilShown(diary, shown);
    const double b = StartUntilShown(bare, marker);
    if (d < 0 || b < 0) {
      state.SkipWithError(d < 0 ? "the diary showed no login" : "the bare window showed nothing");
      break;
    }
    diaryTimes.push_back(d);
    bareTimes.push_back(b);
  }
  if (!diaryTimes.empty()) {
    state.counters["diary_ms"] = Median(diaryTimes);
    state.counters["bare_ms"] = Median(bareTimes);
    state.counters["ratio"] = Median(diaryTimes) / Median(bareTimes);
  }
  fs::remove_all(work);
}
BENCHMARK(BM_StartToLogin)->Arg(2)->Arg(3)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
