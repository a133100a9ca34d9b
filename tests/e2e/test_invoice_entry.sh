#!/usr/bin/env bash
# The repair invoice entry from the main menu: its header screen with the
# coming basis and rate, ESC back to the menu; the deposit request screen
# of the print menu asks for an order and tells a missing one.
. "$(dirname "$0")/lib.sh"
make_firma
start_to_menu
keys Down Down Down Enter
wait_for "Reparatur-Rechnung"
wait_for "Rechnungs-Nr. :"
screen | grep -qF "F8 Preisbasis" || fail "no key line of the invoice header"
keys Escape
wait_for "Aufträge/Angebote         erfassen/ändern"
keys Down Enter
wait_for "Akonto-Rechnung"
keys Escape
wait_for "Aufträge/Angebote         erfassen/ändern"
keys Right
wait_for "Akontoforderung          drucken (Formular)"
keys Up Up Up Up Up Enter
wait_for "Akontoforderung drucken"
keys 7 7 7 7 7 7 Enter
wait_for "Auftrag nicht vorhanden !"
keys Enter
sleep 0.3
keys Escape
wait_for "Akontoforderung          drucken (Formular)"
echo "PASS"
