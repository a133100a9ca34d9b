#!/usr/bin/env bash
# Start-up failures: a missing dictionary ends with code 1 before any file
# is opened, a broken file set with the store error and code 0; missing
# defaults of a new company, a file set that would cut records and a
# directory without write access each say so and change nothing; a terminal
# the program cannot draw on ends with code 1.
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

# A new company whose defaults are damaged or missing gets no blank
# parameter record; the start after the file is back imports them.
parameter_records() { command -v sqlite3 >/dev/null && sqlite3 "$WORK/firma/auftrag.db" "SELECT count(*) FROM aparams"; }
rm -rf "$WORK/firma" "$WORK/rc"
make_firma
head -c 300 "$DELIVERED/VORGABEN.TXT" > "$WORK/firma/VORGABEN.TXT"
start
wait_for "Die Vorgaben für die neue Firma (VORGABEN.TXT) sind beschädigt !"
keys Enter
rc=$(wait_exit)
[ "$rc" = 1 ] || fail "exit code $rc after damaged defaults"
stop
rm -f "$WORK/rc" "$WORK/firma/VORGABEN.TXT"
start
wait_for "Keine Vorgaben für die neue Firma: VORGABEN.TXT fehlt !"
wait_for "der nächste Start übernimmt die Vorgaben."
keys Enter
rc=$(wait_exit)
[ "$rc" = 1 ] || fail "exit code $rc after missing defaults"
stop
[ "$(parameter_records || echo 0)" = 0 ] || fail "a parameter record was written without the defaults"
rm -f "$WORK/rc"
cp "$DELIVERED/VORGABEN.TXT" "$WORK/firma/"
start_to_menu
keys Left
wait_for "Auftrags-Programm beenden"
keys Enter
rc=$(wait_exit)
[ "$rc" = 0 ] || fail "exit code $rc at the end"
stop
[ "$(parameter_records || echo 1)" = 1 ] || fail "the defaults were not imported at the next start"

# A file set of another version with shorter parameter records: the
# records would lose data, so nothing is changed.
rm -f "$WORK/rc"
sed -i 's/^7 aparams 1024 /7 aparams 512 /' "$WORK/firma/AUFTRAG.CTP"
grep -q '^7 aparams 512 ' "$WORK/firma/AUFTRAG.CTP" || fail "the file set was not changed"
sum_before=$(md5sum < "$WORK/firma/auftrag.db")
start
wait_for "Datei aparams: Sätze mit 1024 Bytes gespeichert, AUFTRAG.CTP nennt 512 !"
wait_for "es wurde nichts geändert."
keys Enter
rc=$(wait_exit)
[ "$rc" = 0 ] || fail "exit code $rc after a file set that cuts records"
stop
[ "$(md5sum < "$WORK/firma/auftrag.db")" = "$sum_before" ] || fail "the database was changed"
cp "$DELIVERED/AUFTRAG.CTP" "$WORK/firma/"

# A directory the user may not write: told as such, not as damage. Root
# writes anywhere, so then the program runs as the plain user nobody.
as_user=""
[ "$(id -u)" = 0 ] && as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
rm -f "$WORK/rc"
chmod 755 "$WORK"
if $as_user test -x "$BIN" -a -r "$WORK/firma/AUFTRAG.CTP"; then
  chmod 555 "$WORK/firma"
  tmux new-session -d -s "$SESSION" -x 80 -y 25 \
    "cd '$WORK/firma' && $as_user '$BIN'; echo \$? > '$WORK/rc'; sleep 30"
  wait_for "Keine Schreibrechte für"
  screen | grep -qF "Reparatur" && fail "sound data sent to the repair program"
  keys Enter
  rc=$(wait_exit)
  [ "$rc" = 0 ] || fail "exit code $rc in a read-only directory"
  stop
  chmod 755 "$WORK/firma"
else
  echo "read-only directory not tried: the program lies out of the plain user's reach"
fi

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
