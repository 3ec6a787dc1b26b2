#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The diary program in a real window, driven as a person would: a new user
# with a password enters two temperatures and a bleeding day in the Graph
# view, a note in the Diary view, and leaves with Ctrl+Q; the four files hold
# all of it. Started again, a wrong password is refused and the right one
# opens the same diary. A change followed by SIGTERM is on disk.
# usage: frame_e2e.sh BUILD_DIR [SCREENSHOT_DIR]   (pictures of each screen when a folder is given)
source "$(dirname "$0")/lib.sh"
BUILD=$1
PICTURES=${2:-}
export LUNETTA_CLOCK=2024-03-11T10:00
start_x

show() { "$BUILD/lunetta-tool" show --user Ann --table "$1" --password-file "$E2E_DIR/password"; }
printf 'rose\n' >"$E2E_DIR/password"

# Device pixels of what is tapped (240 x 320 screen, navigation bar on top, menu bar below).
TOOLS=(8 306)
VIEW_DIARY_ITEM=(40 135)
VIEW_GRAPH_ITEM=(40 158)
HISTORY_ITEM=(40 208)
ABOUT_ITEM=(40 33)
THERMOMETER_BUTTON=(98 306)
VALUE_UP=(229 272)        # the up arrow beside the Graph view's value
YESTERDAY_POINT=(129 94)   # 97.5 on 10 March in the temperature curve
TODAY_NOTES_CELL=(61 124)
NOTES_OK=(221 12)          # the navigation bar's ok of the full-screen notes dialog

# --- First session: a new user ------------------------------------------------
start_program first "$BUILD/lunetta"
pid=$LAST_PID
wait_window Lunetta
picture login
login Ann rose
# No view stored yet: the Graph view, in bleeding mode. Today's bleeding "Norm".
tap "${VALUE_UP[@]}"; tap "${VALUE_UP[@]}"
tap "${THERMOMETER_BUTTON[@]}"
tap "${VALUE_UP[@]}"; tap "${VALUE_UP[@]}"; tap "${VALUE_UP[@]}"   # today 97.8
drag "${YESTERDAY_POINT[@]}" "${YESTERDAY_POINT[0]}" 76             # yesterday higher than 97.5
picture graph
tap "${TOOLS[@]}"
picture tools_menu
tap "${VIEW_DIARY_ITEM[@]}"
settle
key Return                     # the prediction's warning: too few cycles
tap "${TODAY_NOTES_CELL[@]}"
settle
key Tab                        # from "PMS" to "Cramps"
key space
key Tab                        # into the note
type_text "Slept badly"
tap "${NOTES_OK[@]}"
settle
picture diary
key_last ctrl+q
wait_exit "$pid" || fail "the first session ended with failure"

[ "$(show bleeding)" = "$(printf '2024-03-11\t2')" ] || fail "bleeding: '$(show bleeding)'"
temperatures=$(show temperature)
[ "$(echo "$temperatures" | sed -n 2p)" = "$(printf '2024-03-11\t9780')" ] || fail "temperatures: '$temperatures'"
yesterday=$(echo "$temperatures" | sed -n 's/^2024-03-10\t//p')
[ -n "$yesterday" ] && [ "$yesterday" -gt 9750 ] || fail "temperatures: '$temperatures'"
[ "$(show notes)" = "$(printf '2024-03-11\t1')" ] || fail "marks: '$(show notes)'"
[ "$(show note-text)" = "$(printf '2024-03-11\tSlept badly')" ] || fail "note: '$(show note-text)'"
"$BUILD/lunetta-tool" check --user Ann --password-file "$E2E_DIR/password" >/dev/null || fail "the files do not check"
# Enciphered: without the password the files cannot be read.
"$BUILD/lunetta-tool" show --user Ann --table bleeding </dev/null >/dev/null 2>&1 && fail "the diary is readable without its password"

# --- Second session: wrong password, then the right one -----------------------
start_program second "$BUILD/lunetta"
pid=$LAST_PID
wait_window Lunetta
login Ann tulip
settle
picture refused
key Return                     # "User/Password invalid"
kill -0 "$pid" 2>/dev/null || fail "the program ended after a wrong password"
type_text rose                 # the password field was emptied and has the focus
key Return
settle
key Return                     # the prediction's warning
picture diary_again
kill -0 "$pid" 2>/dev/null || fail "the right password did not open the diary"

# --- The same session: dialogs, then a change ended by SIGTERM ----------------
tap "${TOOLS[@]}"; tap "${HISTORY_ITEM[@]}"
settle
picture period_history
key Escape
tap "${TOOLS[@]}"; tap "${ABOUT_ITEM[@]}"
settle
picture about
key Return
tap "${TOOLS[@]}"; tap "${VIEW_GRAPH_ITEM[@]}"
settle
tap "${VALUE_UP[@]}"               # today 97.9, in temperature mode as left
kill -TERM "$pid"
wait_exit "$pid" || fail "SIGTERM did not end the program cleanly"
# Yesterday's value is still there: the session had opened the same diary.
[ "$(show temperature)" = "$(printf '2024-03-10\t%s\n2024-03-11\t9790' "$yesterday")" ] ||
  fail "after SIGTERM: '$(show temperature)'"
[ "$(show note-text)" = "$(printf '2024-03-11\tSlept badly')" ] || fail "note after SIGTERM: '$(show note-text)'"
echo "diary end to end: entered, saved at Ctrl+Q and at SIGTERM, refused a wrong password"
