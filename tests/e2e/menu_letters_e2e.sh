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

start_program diary "$BUILD/lunetta"
pid=$LAST_PID
wait_window Lunetta
key Tab End $(for _ in $(seq 32); do printf "BackSpace "; done)
type_text Ann
key shift+Tab
type_text rose
key Return
settle

# A new user starts in the Graph view.
key Alt_L
type_text д                                  # "Показать &дневник"
settle
key Return                                   # the prediction's warning: too few cycles
settle
key Alt_L
key_last shift+Cyrillic_ve                   # "&Выход"
wait_exit "$pid" || fail "the diary ended with failure"

grep -q '^"CurrentView"=dword:00000bb8$' "$LUNETTA_ROOT/registry.txt" ||
  fail "the Diary view was not chosen: $(grep CurrentView "$LUNETTA_ROOT/registry.txt" || echo none stored)"
echo "a Russian menu's letters chose the Diary view and Exit"
