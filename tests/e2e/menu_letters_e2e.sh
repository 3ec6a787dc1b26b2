#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A translated menu's underlined letters, typed as a person with a Russian
# keyboard types them, in the real window: Alt, then "д" shows the Diary
# view; Alt, then Shift and "в" (a capital) chooses Exit. A Cyrillic letter
# has no key code of its own, so only the text the key types can choose.
# usage: menu_letters_e2e.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
BUILD=$1
export LUNETTA_CLOCK=2024-03-11T10:00 LANGUAGE=ru LC_ALL=C.UTF-8
start_x

# Twelve regular cycles up to two weeks ago: the Diary view shows no warning.
printf 'rose\n' >"$E2E_DIR/password"
for day in $(seq 0 28 308); do
  for i in 0 1 2 3 4; do printf '%s\t2\n' "$(date -d "2023-04-24 + $((day + i)) days" +%F)"; done
done | "$BUILD/lunetta-tool" import --user Ann --table bleeding --password-file "$E2E_DIR/password" 2>/dev/null

start_program diary "$BUILD/lunetta"
pid=$LAST_PID
wait_window Lunetta
login_by_keys Ann rose

# No view stored yet: the Graph view.
key Alt_L
type_text д                                  # "Показать &дневник"
settle
key Alt_L
key_last shift+Cyrillic_ve                   # "&Выход"
wait_exit "$pid" || fail "the diary ended with failure"

grep -q '^"CurrentView"=dword:00000bb8$' "$LUNETTA_ROOT/registry.txt" ||
  fail "the Diary view was not chosen: $(grep CurrentView "$LUNETTA_ROOT/registry.txt" || echo none stored)"
echo "a Russian menu's letters chose the Diary view and Exit"
