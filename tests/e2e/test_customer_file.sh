#!/usr/bin/env bash
# The customer file in the real program: a customer entered through the
# form is still there after the program was ended and started again, and
# is found by its name in the selection list.
. "$(dirname "$0")/lib.sh"
make_firma
start_to_menu
keys Right Right Right
wait_for "Kunden             Datei"
keys Enter
wait_for "neue Daten erfassen"
keys Enter
wait_for "Kunden-Datei"
wait_for "neu erfassen"
keys 4711 Enter
wait_for "F1 Speichern"
keys 2 Enter
wait_for "Sehr geehrte Frau"
keys Down Down "Erika" Enter "Mustermann" Enter Enter "Heideweg 3" Enter "5000 Köln 1" Enter
keys "0221/4711" F1
sleep 0.3
wait_for "Nummer eingeben und Return"
screen | grep -qF "Mustermann" && fail "the form was not cleared after saving"
keys Escape
wait_for "neue Daten erfassen"
keys Escape
sleep 0.3
end_program_from_files_menu

restart_to_customer_search
keys Down "muster" Enter
wait_for "Weitere Informationen zum unterlegten Kunden"
screen | grep -qF "MUSTERMANN" || fail "the customer is not in the list"
screen | grep -qF "0221/4711" || fail "the panel does not show the telephone"
keys Enter
wait_for "Heideweg 3"
screen | grep -qF "Sehr geehrte Frau" || fail "the letter salutation was not kept"
screen | grep -qE "Kunden-Nr\. +: +4711" || fail "the number was not kept"
leave_search_form
end_program_from_files_menu
echo "PASS"
