#!/usr/bin/env bash
# The main menu in a fresh company directory: date prompt, all eight
# pull-downs by cursor right and left, the exit item ends with code 0 and
# gives the terminal back.
. "$(dirname "$0")/lib.sh"
make_firma
start
wait_for "Bitte geben Sie das neue Datum ein"
keys Escape
sleep 0.3
screen | grep -qF "Bitte geben Sie das neue Datum ein" || fail "ESC skipped the date prompt"
keys Enter
wait_for "Aufträge/Angebote         erfassen/ändern"

titles=("Druck  -   Programme" "Kundenforderungs  -   Datei" "Dateien       bearbeiten"
        "L i s t e n" "Monats/Jahres-Abschluß" "Diverse    Programme" "Programm beenden")
for t in "${titles[@]}"; do
  keys Right
  wait_for "$t"
done
keys Right
wait_for "Angebots-  &  Auftragswesen"
keys Left
wait_for "Auftrags-Programm beenden"
# the clock runs at the top right
screen | head -1 | grep -qE '[0-9]{2}:[0-9]{2}:[0-9]{2}' || fail "no clock on row 0"
keys Enter
rc=$(wait_exit)
[ "$rc" = 0 ] || fail "exit code $rc"
wait_for "PROGRAMM-ENDE"
echo "PASS"
