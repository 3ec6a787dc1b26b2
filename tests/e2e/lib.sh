# SPDX-License-Identifier: GPL-3.0-or-later
# What the end-to-end tests share: an X server of their own, a program in a
# real window on it, and a person's taps, drags and keys through xdotool, in
# the handheld's pixels at 96 DPI. The programs run at SCALE x 96 DPI in a
# window of the handheld's screen times SCALE, drawn at its own pixels: every
# measure is the handheld's times SCALE, so a handheld pixel is the middle of
# a SCALE x SCALE square of the window.
# Sourced by the tests; every wait is bounded and everything started is
# stopped when the test ends, whatever happened.
set -euo pipefail

SCALE=2
# Under the sanitizers: leaks inside system libraries that the window host
# loads are not the program's (tests/e2e/lsan_system_libraries.txt).
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan_system_libraries.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/lunetta-e2e-XXXXXX")
export LUNETTA_ROOT="$E2E_DIR/root" LUNETTA_SCALE=$SCALE
unset LUNETTA_HEADLESS WAYLAND_DISPLAY
mkdir -p "$LUNETTA_ROOT"
E2E_PIDS=()

e2e_cleanup() {
  local status=$?
  for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  sleep 0.2
  for pid in "${E2E_PIDS[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  if [ $status -ne 0 ]; then
    for log in "$E2E_DIR"/*.log; do [ -f "$log" ] && { echo "--- $log"; cat "$log"; }; done
  fi
  rm -rf "$E2E_DIR"
  exit $status
}
trap e2e_cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts Xvfb on a display it picks itself (-displayfd); a server that lost a
# race for its display to a test running beside this one is started again.
# -noreset: a server that starts over whenever its last client leaves (each
# xdotool call is one) refuses a program that connects in that moment.
# -r: no auto-repeat. On a loaded machine xdotool may stall between a key's
# press and its release, or end between them when the key closed its window;
# the server would meanwhile repeat the key into whatever window comes next
# (an Escape that cancels the next program's login).
start_x() {
  for _ in 1 2 3 4 5; do
    rm -f "$E2E_DIR/display"
    Xvfb -displayfd 3 -screen 0 800x800x24 -nolisten tcp -noreset -r 3>"$E2E_DIR/display" >"$E2E_DIR/xvfb.log" 2>&1 &
    local pid=$!
    for _ in $(seq 200); do
      kill -0 "$pid" 2>/dev/null || break
      local n
      n=$(cat "$E2E_DIR/display" 2>/dev/null || true)
      if [ -n "$n" ] && [ -e "/tmp/.X11-unix/X$n" ]; then
        E2E_PIDS+=("$pid")
        export DISPLAY=":$n"
        return 0
      fi
      sleep 0.05
    done
    kill "$pid" 2>/dev/null || true
    sleep 0.$((RANDOM % 5 + 1))
  done
  fail "no X server came up"
}

# start_program NAME COMMAND...: runs it in the background, its output in NAME.log.
start_program() {
  local name=$1; shift
  "$@" >"$E2E_DIR/$name.log" 2>&1 &
  E2E_PIDS+=($!)
  LAST_PID=$!
}

# wait_window TITLE: sets WINDOW to the X window of that title once it shows.
wait_window() {
  for _ in $(seq 200); do
    WINDOW=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$WINDOW" ] && { sleep 0.3; return 0; }
    sleep 0.05
  done
  fail "no window titled '$1'"
}

# wait_line NAME PREFIX [COUNT]: the COUNT-th line (default 1) of NAME.log that
# starts with PREFIX, without the prefix, once the program has printed it.
wait_line() {
  local count=${3:-1}
  for _ in $(seq 200); do
    local found
    found=$(sed -n "s/^$2//p" "$E2E_DIR/$1.log" | sed -n "${count}p")
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.05
  done
  fail "$1 never printed '$2'"
}

# Handheld pixels to the middle of their square in the window.
px() { echo $(( $1 * SCALE + SCALE / 2 )); }

tap() { xdotool mousemove --window "$WINDOW" "$(px "$1")" "$(px "$2")" click 1; sleep 0.2; }
drag() {  # x1 y1 x2 y2
  xdotool mousemove --window "$WINDOW" "$(px "$1")" "$(px "$2")" mousedown 1
  sleep 0.1
  xdotool mousemove --window "$WINDOW" "$(px "$3")" "$(px "$(( ($2 + $4) / 2 ))")"
  sleep 0.1
  xdotool mousemove --window "$WINDOW" "$(px "$3")" "$(px "$4")"
  sleep 0.1
  xdotool mouseup 1
  sleep 0.2
}
type_text() { xdotool type --window "$WINDOW" --delay 20 "$1"; sleep 0.2; }
key() { xdotool key --window "$WINDOW" "$@"; sleep 0.2; }
# A key that may end the program: the window may be gone before the key's
# release reaches it, which is no failure (the exit status tells the rest).
# xdotool then stops between press and release; the keys are released here,
# or the server would repeat them into the next program's window.
key_last() {
  xdotool key --window "$WINDOW" "$@" 2>/dev/null || xdotool keyup "$@" 2>/dev/null || true
  sleep 0.2
}

# A process that should have ended: where it waits (with gdb when there is one), then the failure.
not_ended() {
  echo "process $1 did not end; its threads wait in:" >&2
  cat /proc/"$1"/task/*/wchan >&2 2>/dev/null || true
  gdb -p "$1" -batch -ex "thread apply all bt" 2>/dev/null | grep "^#" | head -40 >&2 || true
  fail "process $1 did not end"
}

# wait_exit PID: its exit status, waiting at most 10 s.
wait_exit() {
  for _ in $(seq 200); do
    kill -0 "$1" 2>/dev/null || { wait "$1"; return $?; }
    sleep 0.05
  done
  not_ended "$1"
}

# wait_gone PID: waits at most 10 s for a process that another one started.
wait_gone() {
  for _ in $(seq 200); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.05
  done
  not_ended "$1"
}

# Print Screen saves the screen to LUNETTA_SCREENSHOT; a copy is kept under a
# name, and in PICTURES too when the test was given that folder.
export LUNETTA_SCREENSHOT="$E2E_DIR/screen.png"
PICTURES=${PICTURES:-}
picture() {
  rm -f "$LUNETTA_SCREENSHOT"
  key Print
  for _ in $(seq 100); do [ -s "$LUNETTA_SCREENSHOT" ] && break; sleep 0.05; done
  [ -s "$LUNETTA_SCREENSHOT" ] || fail "no screenshot for $1"
  cp "$LUNETTA_SCREENSHOT" "$E2E_DIR/$1.png"
  if [ -n "$PICTURES" ]; then mkdir -p "$PICTURES" && cp "$LUNETTA_SCREENSHOT" "$PICTURES/$1.png"; fi
}

# Lets the program finish what a tap started (a dialog or a box coming up) on a busy machine.
settle() { sleep 0.6; }

# The diary's login at the 240 x 320 layout: the name field emptied and
# typed into, then the password, then Enter.
login() {  # NAME PASSWORD
  tap 120 68
  key End
  for _ in $(seq 32); do key BackSpace; done
  type_text "$1"
  tap 120 130
  type_text "$2"
  key Return
  settle
}

# The same with the keyboard alone: the password field has the focus; Tab
# reaches the name, which is emptied and typed, Shift+Tab goes back to the
# password.
login_by_keys() {  # NAME PASSWORD
  key Tab End $(for _ in $(seq 32); do printf "BackSpace "; done)
  type_text "$1"
  key shift+Tab
  type_text "$2"
  key Return
  settle
}
