#!/usr/bin/env bash
# A wholesaler's DATANORM 4 delivery read in the real program: a supplier
# is entered, the folder given, the import runs to its report, and the
# article file shows the articles with the repriced list price and the
# umlaut of the CP850 text intact.
. "$(dirname "$0")/lib.sh"
make_firma

# The delivery: a text module (CP850 "ü" = 0x81) used by two articles,
# three articles, a price record for one of them; lower-case file name.
DELIVERY="$WORK/lieferung"
mkdir -p "$DELIVERY"
header=$(printf 'V 010224%-20s%95s04EUR' "Test Grosshandel" "")
{
  printf '%s\r\n' "$header"
  printf 'T;N;00000001;;1;;Rohrschelle f\x81r Kupferrohr;2;;verzinkt, mit Gummieinlage;\r\n'
  printf 'A;N;100200;00;Rohrschelle 22 mm;verzinkt;1;1;Stk;00000450;;;00000001;\r\n'
  printf 'A;N;100201;00;Rohrschelle 28 mm;verzinkt;1;1;Stk;00000520;;;00000001;\r\n'
  printf 'A;N;100202;00;Kupferrohr 15 mm;hart;2;1;m;00001234;;;;\r\n'
} > "$DELIVERY/datanorm.001"
{
  printf '%s\r\n' "$header"
  printf 'P;A;100201;1;00000610;;;;;;;;;;;;;;;;;;;;;;;;;;\r\n'
} > "$DELIVERY/DATPREIS.001"

start_to_menu
keys Right Right Right
wait_for "Lieferanten        Datei"
keys Down Down Down Down Down Down Enter
wait_for "neue Daten erfassen"
keys Enter
wait_for "Lieferanten-Datei"
keys 1 Enter "GROSS" Enter "Grosshandel Test" Enter
save_new_and_leave
keys Right Right Right
wait_for "DATANORM-Disketten            einlesen"
keys Down Down Down Down Down Down Enter
wait_for "GROSSHANDEL TEST"
keys Enter
wait_for "DATANORM - Übernahme"
wait_for "Verzeichnis :"
keys F2 "$DELIVERY" Enter
keys F1
wait_for "Übernahme beendet" 30
screen | grep -qE "Artikel neu 3, geändert 0" || fail "three new articles expected"
screen | grep -qE "Textbausteine 1," || fail "the text module was not counted"
screen | grep -qE "Preisänderungen 1," || fail "the price record was not applied"
screen | grep -qE "Schreibfehler 0, fehlerhafte Zeilen 0" || fail "the import reported errors"
screen | grep -qF "Dateien 2" || fail "both files were not read"
keys Escape
sleep 0.5
keys Escape
sleep 0.3

# The article file of the supplier: the repriced article and its text.
keys Left Left Left
wait_for "Artikel            Datei"
keys Down Enter
wait_for "bestehende Daten suchen/ändern"
keys Down Enter
wait_for "suchen / ändern"
keys "100201" Enter
wait_for "Rohrschelle 28 mm"
screen | grep -qE "Listenpreis  : +6\.10" || fail "the list price of the price record is not shown"
screen | grep -qE "Langtext-Nr : 00000001" || fail "the text module is not referenced"
keys F5
wait_for "Langtext zum Artikel"
screen | grep -qF "Rohrschelle für Kupferrohr" || fail "the CP850 umlaut of the long text was not converted"
screen | grep -qF "verzinkt, mit Gummieinlage" || fail "the second text line is missing"
keys Escape
sleep 0.3
leave_search_form
end_program_from_files_menu
echo "PASS"
