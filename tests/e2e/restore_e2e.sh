#!/usr/bin/env bash
# lunetta-restore in a real window, driven as a person would: a second copy
# started meanwhile only brings the first forward; the login takes any
# password; the backup chosen in the Restore dialog replaces the diary's
# changed files; the diary is started afterwards only when the box is ticked.
# The diary here is a stand-in beside a copy of lunetta-restore that notes
# that it was started and whether the restore program's window was gone then.
# usage: restore_e2e.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
BUILD=$1
export LUNETTA_CLOCK=2006-05-23T12:03
tool() { "$BUILD/lunetta-tool" "$@" </dev/null; }
bleeding() { tool show --user Ann --table bleeding; }

printf '2006-05-01\t2\n' | "$BUILD/lunetta-tool" import --user Ann --table bleeding >/dev/null
tool backup --user Ann --name old >/dev/null
printf '2006-05-02\t3\n' | "$BUILD/lunetta-tool" import --user Ann --table bleeding >/dev/null

mkdir -p "$E2E_DIR/bin"
cp "$BUILD/lunetta-restore" "$E2E_DIR/bin/"
cat >"$E2E_DIR/bin/lunetta" <<STANDIN
#!/bin/sh
# The diary's own check: a live program's window of its class and title.
for f in "$LUNETTA_ROOT"/.windows/*; do
  [ -e "\$f" ] || continue
  pid=\$(basename "\$f"); pid=\${pid%%-*}
  kill -0 "\$pid" 2>/dev/null && [ "\$(cat "\$f" 2>/dev/null)" = "\$(printf 'wfcWnd_1_0\nLunetta')" ] &&
    echo "\$f" >>"$E2E_DIR/windows-at-start"
done
echo started >"$E2E_DIR/diary-started"
STANDIN
chmod +x "$E2E_DIR/bin/lunetta"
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

# A key that may end the program: the window may be gone before the key's
# release reaches it, which is no failure (the exit status tells the rest).
press_last() {
  xdotool key --window "$WINDOW" "$@" 2>/dev/null || true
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
    xdotool key --window "$WINDOW" Return 2>/dev/null || true
    sleep 0.3
  done
}

# 1. The box unticked: restored, nothing started, exit code -1.
start_program restore1 "$E2E_DIR/bin/lunetta-restore"
first=$LAST_PID
wait_window Lunetta
start_program restore2 "$E2E_DIR/bin/lunetta-restore"
status=0; wait_exit "$LAST_PID" || status=$?
[ "$status" = 0 ] || fail "a second restore program ended with $status"
log_in
sleep 0.5
press Tab Tab space            # from the list past "Delete Current" to the start box: unticked
press Return                   # Restore
press Return                   # Yes
answer_until_end "$first"    # "Restore is done!"
status=0; wait_exit "$first" || status=$?
[ "$status" = 255 ] || fail "the restore program ended with $status, not -1"
[ "$(bleeding)" = "$(printf '2006-05-01\t2')" ] || fail "not restored: '$(bleeding)'"
[ ! -e "$E2E_DIR/diary-started" ] || fail "the diary was started with the box unticked"

# 2. Cancel in the Restore dialog: nothing restored, the diary started once the
#    restore program's window is gone.
printf '2006-05-03\t1\n' | "$BUILD/lunetta-tool" import --user Ann --table bleeding >/dev/null
start_program restore3 "$E2E_DIR/bin/lunetta-restore"
log_in
sleep 0.5
press_last Escape
answer_until_end "$LAST_PID"
status=0; wait_exit "$LAST_PID" || status=$?
[ "$status" = 255 ] || fail "the restore program ended with $status, not -1"
for _ in $(seq 100); do [ -e "$E2E_DIR/diary-started" ] && break; sleep 0.05; done
[ -e "$E2E_DIR/diary-started" ] || fail "the diary was not started"
[ ! -s "$E2E_DIR/windows-at-start" ] || fail "the restore window still existed: $(cat "$E2E_DIR/windows-at-start")"
[ "$(bleeding | wc -l)" = 2 ] || fail "cancel changed the diary: '$(bleeding)'"
echo "restore program end to end: restored, single instance, diary started after the window was gone"
