#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The display taken from under a session with changes: the X server ends
# while the diary runs (as when the window manager kills its connection or the
# desktop session ends). The diary ends at once, its session saved, with
# status 0; nothing entered since the last minute's save is lost.
# usage: display_e2e.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
BUILD=$1
export LUNETTA_CLOCK=2024-03-11T10:00
start_x
xserver=${E2E_PIDS[-1]}
printf 'rose\n' >"$E2E_DIR/password"
show() { "$BUILD/lunetta-tool" show --user Ann --table "$1" --password-file "$E2E_DIR/password"; }

VALUE_UP=(229 272)  # the up arrow beside the Graph view's value

start_program diary "$BUILD/lunetta"
pid=$LAST_PID
wait_window Lunetta
login Ann rose
# A new user: the Graph view in bleeding mode; today "Slight".
tap "${VALUE_UP[@]}"
settle
kill "$xserver"
wait_exit "$pid" || fail "the diary ended with status $? when its display went"
grep -q "could not be saved" "$E2E_DIR/diary.log" && fail "the save failed: $(cat "$E2E_DIR/diary.log")"
[ "$(show bleeding)" = "$(printf '2024-03-11\t1')" ] || fail "bleeding after the display went: '$(show bleeding)'"
echo "the session was saved when the display went"
