#!/usr/bin/env bash
# A quotation in the real program: articles entered in the article file,
# then a quotation with two titles typed from them, calculated and saved;
# after the program was ended and started again the quotation is loaded by
# its number and shows the same lines.
. "$(dirname "$0")/lib.sh"
make_firma
start_to_menu

# article NUMBER TEXT KIND MINUTES PRICE: one article through its form.
article() {
  keys "$1" Enter
  wait_for "F1 Speichern"
  keys "$2" Enter Enter Enter Enter Enter "$3" Enter Enter "$4" Enter 1 Enter Enter "$5" Enter
  sleep 0.2
  keys F1
  wait_for "Nummer eingeben und Return"
}
keys Right Right Right
wait_for "Artikel            Datei"
keys Down Enter
wait_for "neue Daten erfassen"
keys Enter
wait_for "Artikel-Datei"
article T1 "Elektroinstallation" TIT 0 0
article KABEL "Kabel NYM 3x1,5" MAT 3 2
article T2 "Sanitaer" TIT 0 0
article ROHR "Kupferrohr 15 mm" MAT 10 5
keys Escape
wait_for "neue Daten erfassen"
keys Escape
sleep 0.3
keys Left Left Left
wait_for "Aufträge/Angebote         erfassen/ändern"
keys Enter
wait_for "Auftrags-Nr."
number=$(screen | sed -n 3p | grep -o '[0-9]\{6\}' | head -1)
[ -n "$number" ] || fail "no number offered"
keys Enter F5
wait_for "Auftragspositionen"
# The search by article number, through the menu.
keys F9
wait_for "Suche umschalten"
keys Down Down Down Down Down Down Down Down Down Enter
wait_for "Artikel suchen nach"
keys Up Enter                                    # from the description search, one up
wait_for "Suche nach Artikelnummer"
# line NUMBER [QUANTITY]: the list opens at the number, Enter takes it.
line() {
  keys "$1" Enter
  sleep 0.3
  keys Enter
  sleep 0.3
  if [ -n "${2:-}" ]; then keys "$2" Enter Enter; sleep 0.2; fi
  keys Enter
  sleep 0.3
}
line T1
line KABEL 10
line T2
line ROHR 2
screen | grep -qF "Kupferrohr 15 mm" || fail "the lines were not filled"
# Calculated in the basic scheme with new sale prices.
keys F8
wait_for "Auftrag      kalkulieren"
keys Enter
wait_for "Grundeinstellung"
keys Enter
wait_for "Kalkulation"
keys F1
wait_for "Verkaufspreise neu berechnet"
keys J Enter
sleep 0.5
# ESC leaves the scheme screen, then its menu.
for _ in 1 2 3 4; do
  screen | grep -qE "Auftrags-Kalkulation|Umfang :" || break
  keys Escape
  sleep 0.5
done
screen | grep -qE "Auftrags-Kalkulation|Umfang :" && fail "the calculation stayed open"
# To the header and saved there.
keys F9
wait_for "Zum Auftragskopf"
keys Down Down Down Down Down Down Enter
wait_for "Auftrags-Nr."
keys F1
wait_for "Auftragspositionen"
sleep 0.3
before=$(screen | sed -n 9,13p)
echo "$before" | grep -qF "Kabel NYM" || fail "the saved lines are not shown"
keys Escape
wait_for "Wirklich beenden"
keys J Enter
wait_for "Aufträge/Angebote         erfassen/ändern"
keys Left Enter                                  # "Programm beenden"
rc=$(wait_exit)
[ "$rc" = 0 ] || fail "exit code $rc"

stop
rm -f "$WORK/rc"
start_to_menu
keys Enter
wait_for "Auftrags-Nr."
keys F2 "$number" Enter
sleep 0.3
keys F5
wait_for "Auftragspositionen"
sleep 0.3
after=$(screen | sed -n 9,13p)
[ "$before" = "$after" ] || fail "loaded again the lines differ:
$before
---
$after"
keys Escape
wait_for "Wirklich beenden"
keys J Enter
wait_for "Aufträge/Angebote         erfassen/ändern"
keys Left Enter
rc=$(wait_exit)
[ "$rc" = 0 ] || fail "exit code $rc"
echo "PASS"
