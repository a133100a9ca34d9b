#!/usr/bin/env bash
# SIGTERM and SIGHUP end the program through its normal exit path: exit
# code 0, terminal given back, data written before the signal kept.
. "$(dirname "$0")/lib.sh"
make_firma
for sig in TERM HUP; do
  rm -f "$WORK/rc"
  start_to_menu
  pid=$(pgrep -n -f "^$BIN") || fail "no program process"
  kill -s "$sig" "$pid"
  rc=$(wait_exit)
  [ "$rc" = 0 ] || fail "exit code $rc after SIG$sig"
  wait_for "PROGRAMM-ENDE"
  screen | grep -qF "Aufträge/Angebote" && fail "menu still on screen after SIG$sig: terminal not restored"
  stop
done
[ -s "$WORK/firma/auftrag.db" ] || fail "database missing"
echo "PASS"
