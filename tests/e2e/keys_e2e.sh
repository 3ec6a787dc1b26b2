#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A day's diary kept with the keyboard alone, in the real window: no tap, no
# drag, the pointer never moved. A new user logs in, enters today's bleeding
# and, through a menu-bar button, a temperature; opens the Diary view from the
# menu (Alt alone, then its letter), writes a note for yesterday, adds a past
# period in the period history, makes a backup and leaves with Exit. The files
# then hold all of it.
# usage: keys_e2e.sh BUILD_DIR [SCREENSHOT_DIR]   (pictures of each screen when a folder is given)
source "$(dirname "$0")/lib.sh"
BUILD=$1
PICTURES=${2:-}
export LUNETTA_CLOCK=2024-03-11T10:00
start_x

show() { "$BUILD/lunetta-tool" show --user Ann --table "$1" --password-file "$E2E_DIR/password"; }
printf 'rose\n' >"$E2E_DIR/password"

start_program diary "$BUILD/lunetta"
pid=$LAST_PID
wait_window Lunetta

login_by_keys Ann rose

# No view stored yet: the Graph view in bleeding mode, with the focus.
key Up Up                                   # today's bleeding "Norm"
key F10                                     # the Tools menu, on "About"
settle
picture tools_by_keys
key Right Right                             # out of the menu to the Bleeding button, on to Temperature
picture button_by_keys
key Return                                  # temperature mode
key Up Up Up                                # today 97.8
picture graph_by_keys
key Tab                                     # the date field
picture date_field_by_keys
key shift+Tab                               # back to the graph

key Alt_L                                   # Alt alone: the menu again
key d                                       # "View Diary"
settle
key Return                                  # the prediction's warning: too few cycles
key Up                                      # yesterday
picture diary_by_keys
key Return                                  # its note
settle
key Tab space                               # from "PMS" to "Cramps", ticked
key Tab                                     # into the note
type_text "Slept badly"
picture notes_by_keys
key Tab Return                              # OK
settle

key Alt_L s                                 # "History..."
settle
key Down                                    # the start a month earlier: 6 February
key Tab Tab Up                              # the length from 5 to 6 days
picture history_by_keys
key Return                                  # Add
settle
key Escape                                  # Close
settle

key Alt_L b                                 # "Backup"
settle
key End $(for _ in $(seq 20); do printf "BackSpace "; done)
type_text keys
picture backup_by_keys
key Return                                  # "Backup now", saving first as ticked
settle
key Return                                  # "Backup is done!"

key Alt_L
key_last x                                  # "Exit"
wait_exit "$pid" || fail "the diary ended with failure"

bleeding=$(show bleeding)
[ "$(echo "$bleeding" | cut -f1 | tr '\n' ' ')" = \
  "2024-02-06 2024-02-07 2024-02-08 2024-02-09 2024-02-10 2024-02-11 2024-03-11 " ] ||
  fail "bleeding: '$bleeding'"
[ "$(echo "$bleeding" | tail -1)" = "$(printf '2024-03-11\t2')" ] || fail "today's bleeding: '$bleeding'"
[ "$(show temperature)" = "$(printf '2024-03-11\t9780')" ] || fail "temperature: '$(show temperature)'"
[ "$(show notes)" = "$(printf '2024-03-10\t1')" ] || fail "marks: '$(show notes)'"
[ "$(show note-text)" = "$(printf '2024-03-10\tSlept badly')" ] || fail "note: '$(show note-text)'"
[ "$("$BUILD/lunetta-tool" backups --user Ann)" = "keys" ] || fail "backups: '$("$BUILD/lunetta-tool" backups --user Ann)'"
"$BUILD/lunetta-tool" check --user Ann --password-file "$E2E_DIR/password" >/dev/null || fail "the files do not check"
echo "a day's diary kept with the keyboard alone: entered, noted, a period added, backed up, saved at Exit"
