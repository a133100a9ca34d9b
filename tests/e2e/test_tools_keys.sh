#!/usr/bin/env bash
# The program-wide keys in a real terminal: F9 opens the special functions
# from the main menu, the calculator computes, Alt+K opens the calendar
# where a new appointment is stored and listed, Shift+F8 the customer's
# open items.
. "$(dirname "$0")/lib.sh"
make_firma
start_to_menu

keys F9
wait_for "Sonderfunktionen"
wait_for "Taschenrechner einblenden"
keys t Enter
wait_for "Taschenrechner"
keys 1 2 + 3 =
wait_for "15.000"
keys =
wait_for "18.000"
keys Escape
sleep 0.3
screen | grep -qF "18.000" && fail "the calculator stayed open"

keys M-k
wait_for "Datum    Zeit  Terminbezeichnung"
keys F4
wait_for "Datum :"
keys 2 4 1 2 9 0 Enter 1 0 3 0 Enter
keys B a u s t e l l e n t e r m i n F1
wait_for "24.12.90 10:30 Baustellentermin"
keys Escape
sleep 0.3
screen | grep -qF "Terminbezeichnung" && fail "the calendar stayed open"

keys S-F8
wait_for "Kunden offene Posten"
keys Escape
sleep 0.3
screen | grep -qF "Kunden offene Posten" && fail "the open items stayed open"

# out through the last pull-down
keys Left
wait_for "Auftrags-Programm beenden"
keys Enter
rc=$(wait_exit)
[ "$rc" = 0 ] || fail "exit code $rc"
echo "PASS"
