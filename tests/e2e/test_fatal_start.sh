#!/usr/bin/env bash
# Start-up failures: a missing dictionary ends with code 1 before any file
# is opened, a broken file set with the store error and code 0, a terminal
# the program cannot draw on with code 1.
. "$(dirname "$0")/lib.sh"
make_firma
rm "$WORK/firma/aufmat.par"
start
wait_for "Keine Maskendatei für aufmat !"
[ -e "$WORK/firma/auftrag.db" ] && fail "database created before the dictionaries were complete"
keys Enter
rc=$(wait_exit)
[ "$rc" = 1 ] || fail "exit code $rc after a missing dictionary"
stop

rm -f "$WORK/rc"
cp "$DELIVERED/aufmat.par" "$WORK/firma/"
printf '3 100 4' > "$WORK/firma/AUFTRAG.CTP"
start
wait_for "Isam-Fehler #103 in Datei #0"
wait_for "Bitte das Reparatur-Programm anwählen !"
keys Enter
rc=$(wait_exit)
[ "$rc" = 0 ] || fail "exit code $rc after a broken file set"
stop

# A database file that is not ours is named and left as it is.
rm -f "$WORK/rc"
cp "$DELIVERED/AUFTRAG.CTP" "$WORK/firma/"
head -c 4096 /dev/urandom > "$WORK/firma/auftrag.db"
sum_before=$(md5sum < "$WORK/firma/auftrag.db")
start
wait_for "Isam-Fehler #12"
wait_for "auftrag.db"
keys Enter
rc=$(wait_exit)
[ "$rc" = 0 ] || fail "exit code $rc after a foreign database"
[ "$(md5sum < "$WORK/firma/auftrag.db")" = "$sum_before" ] || fail "the foreign database was changed"
stop

# A terminal type without cursor addressing is refused as an unknown one is.
for term in dumb no-such-terminal; do
  rm -f "$WORK/rc" "$WORK/err"
  tmux new-session -d -s "$SESSION" -x 80 -y 25 \
    "cd '$WORK/firma' && TERM=$term '$BIN' 2>'$WORK/err'; echo \$? > '$WORK/rc'; sleep 30"
  rc=$(wait_exit)
  [ "$rc" = 1 ] || fail "exit code $rc with TERM=$term"
  grep -qF "Der Terminaltyp \"$term\" ist unbekannt oder kann den Cursor nicht setzen" "$WORK/err" ||
    fail "TERM=$term: $(cat "$WORK/err")"
  stop
done
echo "PASS"
