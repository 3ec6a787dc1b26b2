#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Backup and restore from the diary's Tools menu, driven as a person would:
# a bleeding day is entered and backed up under a name of her own, changed,
# and the backup restored; the login that follows opens the backed-up diary,
# and leaving it keeps the restored files (the changed session is not saved
# over them).
# usage: backup_e2e.sh BUILD_DIR [SCREENSHOT_DIR]   (pictures of each screen when a folder is given)
source "$(dirname "$0")/lib.sh"
BUILD=$1
PICTURES=${2:-}
export LUNETTA_CLOCK=2024-03-11T10:00
start_x

show() { "$BUILD/lunetta-tool" show --user Ann --table "$1" --password-file "$E2E_DIR/password"; }
printf 'rose\n' >"$E2E_DIR/password"

# Device pixels of what is tapped (240 x 320 screen).
TOOLS=(8 306)
BACKUP_ITEM=(40 83)
RESTORE_ITEM=(40 106)
VALUE_UP=(229 272)   # the up arrow beside the Graph view's value

start_program diary "$BUILD/lunetta"
pid=$LAST_PID
wait_window Lunetta
login Ann rose
tap "${VALUE_UP[@]}"; tap "${VALUE_UP[@]}"   # today's bleeding "Norm" (2)

tap "${TOOLS[@]}"; tap "${BACKUP_ITEM[@]}"
settle
key End $(for _ in $(seq 20); do printf "BackSpace "; done)   # the offered name, a date, replaced
type_text "before the change"
picture backup
key Return                                    # "Backup now", saving first as ticked
settle
picture backup_done
key Return                                    # "Backup is done!"
[ "$("$BUILD/lunetta-tool" backups --user Ann)" = "before the change" ] ||
  fail "backups: '$("$BUILD/lunetta-tool" backups --user Ann)'"
[ "$(show bleeding)" = "$(printf '2024-03-11\t2')" ] || fail "not saved before the backup: '$(show bleeding)'"

tap "${VALUE_UP[@]}"                          # today "Heavy" (3), not saved yet
tap "${TOOLS[@]}"; tap "${RESTORE_ITEM[@]}"
settle
picture restore
key Return                                    # "Restore" with the only backup chosen
settle
picture restore_question
key Return                                    # Yes: "Restore from backup and lose current data?"
settle
picture login_after_restore
login Ann rose
picture restored
kill -0 "$pid" 2>/dev/null || fail "the diary ended after the restore"
key_last ctrl+q
wait_exit "$pid" || fail "the diary ended with failure"
[ "$(show bleeding)" = "$(printf '2024-03-11\t2')" ] || fail "after the restore: '$(show bleeding)'"
"$BUILD/lunetta-tool" check --user Ann --password-file "$E2E_DIR/password" >/dev/null || fail "the files do not check"
echo "backup and restore from the diary's menu: the backed-up diary came back and stayed"
