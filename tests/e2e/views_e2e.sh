#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The two views in a real window, driven as a person would: a note typed into
# today's Notes cell and confirmed, a temperature point dragged upwards; the
# diary's files then hold both (read back with lunetta-tool).
# usage: views_e2e.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
BUILD=$1
export LUNETTA_CLOCK=2024-03-11T10:00
start_x

# The Diary view: tap today's Notes cell, tick "Cramps", type, OK.
start_program diary "$BUILD/demos/views_demo" diary Eve
wait_window "Lunetta views"
# The demo tells where in its screen's pixels; taps are in the handheld's.
read -r x y <<<"$(wait_line diary "notes cell of today: ")"
tap $(( x / SCALE )) $(( y / SCALE ))
key Tab                      # from "PMS" to "Cramps"
key space
key Tab                      # into the note
type_text "Slept badly"
key Tab space                # OK
key_last Escape              # saves and ends
wait_exit "$LAST_PID" || fail "views_demo diary ended with failure"
notes=$("$BUILD/lunetta-tool" show --user Eve --password-file /dev/null --table notes)
[ "$notes" = "$(printf '2024-03-11\t1')" ] || fail "marks: '$notes'"
text=$("$BUILD/lunetta-tool" show --user Eve --password-file /dev/null --table note-text)
[ "$text" = "$(printf '2024-03-11\tSlept badly')" ] || fail "note: '$text'"

# The Graph view in temperature mode: drag today's point (97.5 by default) up;
# a higher temperature is stored. The ended program's window may still be
# listed for a moment: the next one is looked for only once it is gone.
for _ in $(seq 100); do
  [ -z "$(xdotool search --onlyvisible --name '^Lunetta views$' 2>/dev/null)" ] && break
  sleep 0.05
done
start_program graph "$BUILD/demos/views_demo" graph Eve
wait_window "Lunetta views"
key t
read -r x y <<<"$(wait_line graph "point of today: " 2)"
x=$(( x / SCALE )) y=$(( y / SCALE ))
drag "$x" "$y" "$x" $(( y - 20 ))
key_last Escape
wait_exit "$LAST_PID" || fail "views_demo graph ended with failure"
temperature=$("$BUILD/lunetta-tool" show --user Eve --password-file /dev/null --table temperature)
value=${temperature#*$'\t'}
[[ "$temperature" == 2024-03-11$'\t'* ]] && [ "$value" -gt 9750 ] || fail "temperature: '$temperature'"
echo "views end to end: note and dragged temperature stored"
