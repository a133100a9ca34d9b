#!/usr/bin/env bash
# Head and foot texts, help texts and the company parameters in the real
# program: a new company has the sample texts, a text is written and
# listed, a help window is edited in place, a parameter is saved and is
# still there after a restart.
. "$(dirname "$0")/lib.sh"
make_firma
start_to_menu
keys Right Right Right
wait_for "Kopf & Fußtext     Datei"
keys Up Up Up Up Enter                     # from the top round to the bottom
wait_for "Texte  erfassen / ändern"
keys Enter
wait_for "Text-Nummer"
keys "E2E" Enter
wait_for "Nr. E2E"
keys "Ein Text aus dem Terminal" Escape
sleep 0.3
keys F7
wait_for "Sehr geehrte Damen und Herren,"      # the sample texts of a new company
screen | grep -qF "Ein Text aus dem Terminal" || fail "the new text is not in the list"
keys Escape Escape
wait_for "Texte  erfassen / ändern"
# F10 on the menu item: its help window is an editor.
keys F10
wait_for "Hilfetext Nr. 49100"
keys F2 "Eigene Hilfe" Escape
sleep 0.3
keys F10
wait_for "Eigene Hilfe"
keys Escape Escape
wait_for "Kopf & Fußtexte zuordnen"
# Company parameters: three decimals on page 2.
keys Down Down Enter
wait_for "Seite 1 von 4"
keys NPage
wait_for "Seite 2 von 4"
keys End Up Up J F1
wait_for "Bitte eine Taste drücken"
keys x
wait_for "Dateien       bearbeiten"
keys Right Right Right Right Enter          # "Programm beenden"
rc=$(wait_exit)
[ "$rc" = 0 ] || fail "exit code $rc"
stop
rm -f "$WORK/rc"
start_to_menu
keys Right Right Right Up Up Enter         # "Firmen - Parameter"
wait_for "Seite 1 von 4"
keys NPage
wait_for "Seite 2 von 4"
screen | grep -qE "3 Nachkommastellen +\(J/N\) : J" || fail "the parameter was not kept"
keys Escape
wait_for "Dateien       bearbeiten"
echo "PASS"
