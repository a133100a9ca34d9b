#!/usr/bin/env bash
# The e-invoice fields on page 2 of the customer form in the real program:
# typed, saved and shown again after a new start.
. "$(dirname "$0")/lib.sh"
make_firma
start_to_menu
keys Right Right Right
wait_for "Kunden             Datei"
keys Enter
wait_for "neue Daten erfassen"
keys Enter
wait_for "neu erfassen"
keys 4712 Enter
wait_for "F1 Speichern"
keys 4 Enter
wait_for "Sehr geehrte Damen und Herren"
keys Down Down Down "Stadtwerke Beispiel" Enter
keys NPage
wait_for "Rechnungsformat"
keys X Enter "rechnung@stadtwerke.example" Enter "04011000-12345-67" Enter "DE123456789" Enter
save_new_and_leave
end_program_from_files_menu

restart_to_customer_search
keys Down "stadtwerke" Enter
wait_for "Weitere Informationen zum unterlegten Kunden"
keys Enter
wait_for "Stadtwerke Beispiel"
keys NPage
wait_for "Rechnungsformat"
screen | grep -qF "rechnung@stadtwerke.example" || fail "the e-mail for invoices was not kept"
screen | grep -qF "04011000-12345-67" || fail "the Leitweg-ID was not kept"
screen | grep -qE "Rechnungsformat +:.?X" || fail "the format was not kept"
echo "PASS"
