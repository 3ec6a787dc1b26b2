#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# lunetta-restore in a real window, driven as a person would. With the diary
# running it only brings the diary forward. Otherwise a second copy started
# meanwhile only brings the first forward; the login takes any password; the
# backup chosen in the Restore dialog replaces the diary's changed files; the
# diary beside it is started afterwards when the box is ticked (and after
# Cancel), and its login opens the restored files.
# usage: restore_e2e.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
BUILD=$1
export LUNETTA_CLOCK=2006-05-23T12:03
tool() { "$BUILD/lunetta-tool" "$@" </dev/null; }
bleeding() { tool show --user Ann --password-file /dev/null --table bleeding; }

printf '2006-05-01\t2\n' | "$BUILD/lunetta-tool" import --user Ann --password-file /dev/null --table bleeding 2>/dev/null
tool backup --user Ann --name old >/dev/null
printf '2006-05-02\t3\n' | "$BUILD/lunetta-tool" import --user Ann --password-file /dev/null --table bleeding 2>/dev/null

start_x

# Keys to the program's window; the host may replace its first window (for
# the renderer) after it showed, so a window that went is looked up again.
press() {
  xdotool key --window "$WINDOW" "$@" 2>/dev/null || { wait_window Lunetta; xdotool key --window "$WINDOW" "$@"; }
  sleep 0.2
}
type_in() {
  xdotool type --window "$WINDOW" --delay 20 "$1" 2>/dev/null ||
    { wait_window Lunetta; xdotool type --window "$WINDOW" --delay 20 "$1"; }
  sleep 0.2
}

# login: the user's name (the field offers the owner's), any password. The
# password field has the focus when a name is offered, the name's comes next.
log_in() {
  wait_window Lunetta
  press Tab End
  press $(for _ in $(seq 40); do printf "BackSpace "; done)
  type_in Ann
  press shift+Tab
  type_in "no check"
  press Return
}

# Answers what is left (message boxes) with Enter until the program ends.
answer_until_end() {
  for _ in $(seq 20); do
    kill -0 "$1" 2>/dev/null || return 0
    key_last Return
    sleep 0.1
  done
}

# The diary's window once the restore program started it.
diary_window() {
  wait_window Lunetta
  diary=$(xdotool getwindowpid "$WINDOW")
}

# The visible window a program shows, once it shows one.
window_of() {
  for _ in $(seq 200); do
    local w
    w=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | tail -1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.05
  done
  fail "process $1 shows no window"
}
# The topmost window under a device pixel.
window_at() {
  xdotool mousemove "$(px "$1")" "$(px "$2")"
  sleep 0.1
  xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p'
}

# 1. The box unticked: restored, nothing started, exit code -1.
start_program restore1 "$BUILD/lunetta-restore"
first=$LAST_PID
wait_window Lunetta
start_program restore2 "$BUILD/lunetta-restore"
status=0; wait_exit "$LAST_PID" || status=$?
[ "$status" = 0 ] || fail "a second restore program ended with $status"
log_in
sleep 0.5
press Tab Tab space            # from the list past "Delete Current" to the start box: unticked
press Return                   # Restore
press Return                   # Yes
answer_until_end "$first"      # "Restore is done!"
status=0; wait_exit "$first" || status=$?
[ "$status" = 255 ] || fail "the restore program ended with $status, not -1"
[ "$(bleeding)" = "$(printf '2006-05-01\t2')" ] || fail "not restored: '$(bleeding)'"
sleep 0.5
[ -z "$(xdotool search --onlyvisible --name '^Lunetta$' 2>/dev/null)" ] || fail "a program was started with the box unticked"

# 2. The box ticked, as it comes: the diary beside the restore program starts
#    once the restore program's window is gone, and its login opens the
#    restored files.
printf '2006-05-03\t1\n' | "$BUILD/lunetta-tool" import --user Ann --password-file /dev/null --table bleeding 2>/dev/null
start_program restore3 "$BUILD/lunetta-restore"
restorer=$LAST_PID
log_in
sleep 0.5
press Return                   # Restore
press Return                   # Yes
# "Restore is done!" follows the copy. It takes one Enter, no more: a key
# sent after it could reach the diary's login as that comes up.
for _ in $(seq 100); do [ "$(bleeding)" = "$(printf '2006-05-01\t2')" ] && break; sleep 0.05; done
settle
key_last Return
status=0; wait_exit "$restorer" || status=$?
[ "$status" = 255 ] || fail "the restore program ended with $status, not -1"
[ "$(bleeding)" = "$(printf '2006-05-01\t2')" ] || fail "not restored: '$(bleeding)'"
diary_window
[ "$diary" != "$restorer" ] || fail "the restore program's window is still there"
login Ann ""
kill "$diary"                  # saves what the session holds, and ends
wait_gone "$diary"
[ "$(bleeding)" = "$(printf '2006-05-01\t2')" ] || fail "after the started diary: '$(bleeding)'"

# 3. Cancel in the Restore dialog: nothing restored, the diary started.
printf '2006-05-03\t1\n' | "$BUILD/lunetta-tool" import --user Ann --password-file /dev/null --table bleeding 2>/dev/null
start_program restore4 "$BUILD/lunetta-restore"
restorer=$LAST_PID
log_in
sleep 0.5
key_last Escape                # nothing follows: the diary's login comes up
status=0; wait_exit "$restorer" || status=$?
[ "$status" = 255 ] || fail "the restore program ended with $status, not -1"
diary_window
[ "$diary" != "$restorer" ] || fail "the restore program's window is still there"
[ "$(bleeding | wc -l)" = 2 ] || fail "cancel changed the diary: '$(bleeding)'"
kill "$diary"                  # ends at its login as at any other time
wait_gone "$diary"
# 4. The diary running, covered by another program's window: the restore
#    program raises the diary's window and ends with 0, restoring nothing.
start_program diary0 "$BUILD/lunetta"
diary=$LAST_PID
wait_window Lunetta
mkdir -p "$E2E_DIR/other"
LUNETTA_ROOT="$E2E_DIR/other" start_program other "$BUILD/lunetta"
other=$LAST_PID
sleep 0.5
[ "$(window_at 120 160)" = "$(window_of "$other")" ] || fail "the other program's window is not on top"
start_program restore0 "$BUILD/lunetta-restore"
status=0; wait_exit "$LAST_PID" || status=$?
[ "$status" = 0 ] || fail "the restore program ended with $status beside a running diary"
sleep 0.5
[ "$(window_at 120 160)" = "$(window_of "$diary")" ] || fail "the diary's window was not brought forward"
[ "$(bleeding | wc -l)" = 2 ] || fail "the restore program restored beside a running diary: '$(bleeding)'"
kill "$diary" "$other"
wait_exit "$diary" || fail "the diary did not end cleanly at SIGTERM"
wait_exit "$other" || true

echo "restore program end to end: brought a running diary forward, restored, started the diary on the restored files"
