#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tools > Report... in the diary, driven as a person would: the range is left
# as offered (the last twelve months), Write, the box that tells where the
# report went, and the desktop's viewer started on it. The PDF is read back
# with pdftotext.
# usage: report_e2e.sh BUILD_DIR [SCREENSHOT_DIR]   (pictures of each screen when a folder is given)
source "$(dirname "$0")/lib.sh"
BUILD=$1
PICTURES=${2:-}
export LUNETTA_CLOCK=2026-01-15T10:00
start_x

printf 'rose\n' >"$E2E_DIR/password"
export HOME="$E2E_DIR/home" XDG_CONFIG_HOME="$E2E_DIR/home/.config" XDG_DOCUMENTS_DIR="$E2E_DIR/documents"
mkdir -p "$HOME" "$XDG_DOCUMENTS_DIR"
# The viewer: writes down what it was asked to open.
export LUNETTA_DOCUMENT_OPENER="$E2E_DIR/viewer"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >"%s/opened"\n' "$E2E_DIR" >"$LUNETTA_DOCUMENT_OPENER"
chmod +x "$LUNETTA_DOCUMENT_OPENER"

# Half a year of 28-day cycles, 5 days of bleeding each, a temperature every
# morning and a note.
{
  echo "date,temperature.value,bleeding.value,note.value"
  for n in $(seq 180 -1 0); do
    day=$(date -d "2026-01-15 - $n days" +%F)
    c=$(( (180 - n) % 28 ))
    bleeding=""; [ $c -lt 5 ] && bleeding=$(( c == 0 ? 2 : 1 ))
    temperature=36.5$(( c % 3 )); [ $c -ge 14 ] && temperature=36.9$(( c % 3 ))
    note=""; [ "$n" = 3 ] && note="Headache in the evening."
    echo "$day,$temperature,$bleeding,$note"
  done
} | "$BUILD/lunetta-tool" import-csv --user Ann --password-file "$E2E_DIR/password" 2>/dev/null

# Device pixels of what is tapped (240 x 320 screen).
TOOLS=(8 306)
REPORT_ITEM=(40 230)

start_program diary "$BUILD/lunetta"
pid=$LAST_PID
wait_window Lunetta
login Ann rose

tap "${TOOLS[@]}"
settle
picture tools_menu
tap "${REPORT_ITEM[@]}"
settle
picture report_dialog
key Return                                    # Write, with the last twelve months
settle
picture report_saved
report="$XDG_DOCUMENTS_DIR/Lunetta report Ann 2026-01-15.pdf"
[ -s "$report" ] || fail "no report in the documents folder: $(ls -A "$XDG_DOCUMENTS_DIR")"
key Return                                    # "The report is saved as ..."
for _ in $(seq 50); do [ -s "$E2E_DIR/opened" ] && break; sleep 0.1; done
[ "$(cat "$E2E_DIR/opened" 2>/dev/null)" = "$report" ] || fail "the viewer was not started on the report"
text=$(pdftotext -layout "$report" -)
grep -q "Range  *2025-01-16 to 2026-01-15" <<<"$text" || fail "not the last twelve months: $text"
grep -q "Cycles counted  *6" <<<"$text" || fail "not six counted cycles: $text"
grep -q "Headache in the evening." <<<"$text" || fail "the note is missing"
[ "$(ls -A "$XDG_DOCUMENTS_DIR")" = "$(basename "$report")" ] || fail "more than the report: $(ls -A "$XDG_DOCUMENTS_DIR")"

kill -0 "$pid" 2>/dev/null || fail "the diary ended after the report"
key_last ctrl+q
wait_exit "$pid" || fail "the diary ended with failure"
echo "report from the diary's menu: written into the documents folder, told and opened"
