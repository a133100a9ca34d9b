# Helpers for driving the program in a detached tmux session.
set -u
BIN=$1
DELIVERED=$2
SESSION="auftrag-e2e-$$"
WORK=$(mktemp -d)
export TERM=xterm-256color
export LANG=C.UTF-8
# A tmux server of our own, in UTF-8 whatever the caller's locale. Each
# run after a stop gets a fresh server: a new session on the socket of a
# server that is still shutting down can fail under load.
SERVER_RUN=0
tmux() { command tmux -L "$SESSION-$SERVER_RUN" -u "$@"; }
export ASAN_OPTIONS=detect_leaks=0

cleanup() {
  tmux kill-server 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- screen ---"
  screen
  exit 1
}

make_firma() {
  mkdir -p "$WORK/firma"
  cp "$DELIVERED"/* "$WORK/firma/"
}

# start [args...]: runs the program; its exit code lands in $WORK/rc
start() {
  tmux new-session -d -s "$SESSION" -x 80 -y 25 \
    "cd '$WORK/firma' && '$BIN' $*; echo \$? > '$WORK/rc'; echo PROGRAMM-ENDE; sleep 30"
  tmux set-option -t "$SESSION" status off >/dev/null
}

# start_to_menu [args...]: starts the program, confirms today's date and
# waits for the first pull-down.
start_to_menu() {
  start "$@"
  wait_for "Bitte geben Sie das neue Datum ein"
  keys Enter
  wait_for "Aufträge/Angebote         erfassen/ändern"
}

screen() { tmux capture-pane -p -t "$SESSION"; }

# Ends the program's session and its server; the next start uses a new one.
stop() {
  tmux kill-server 2>/dev/null
  SERVER_RUN=$((SERVER_RUN + 1))
}

keys() { tmux send-keys -t "$SESSION" "$@"; }

# wait_for TEXT [seconds]
wait_for() {
  local text=$1 secs=${2:-10} i
  for ((i = 0; i < secs * 10; i++)); do
    screen | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  fail "timed out waiting for: $text"
}

wait_exit() {
  local i
  for ((i = 0; i < 100; i++)); do
    [ -s "$WORK/rc" ] && { cat "$WORK/rc"; return 0; }
    sleep 0.1
  done
  fail "program did not end"
}

# In a master form opened with "neue Daten erfassen": saves the record,
# waits for the cleared form and goes back to the menu bar.
save_new_and_leave() {
  keys F1
  sleep 0.3
  wait_for "Nummer eingeben und Return"
  keys Escape
  wait_for "neue Daten erfassen"
  keys Escape
  sleep 0.3
}

# In a master form opened with "bestehende Daten suchen/ändern": leaves
# the shown record without saving and goes back to the menu bar.
leave_search_form() {
  keys Escape
  wait_for "Wirklich beenden (J/N) ?"
  keys J Enter
  wait_for "Suchbegriff und Return"
  keys Escape
  wait_for "bestehende Daten suchen/ändern"
  keys Escape
  sleep 0.3
}

# From the "Dateien" menu: "Programm beenden", which must end with 0.
end_program_from_files_menu() {
  keys Right Right Right Right Enter
  local rc
  rc=$(wait_exit)
  [ "$rc" = 0 ] || fail "exit code $rc"
}

# Starts the program again (after it ended) and opens the customer file's
# "bestehende Daten suchen/ändern" form.
restart_to_customer_search() {
  stop
  rm -f "$WORK/rc"
  start_to_menu
  keys Right Right Right
  wait_for "Kunden             Datei"
  keys Enter
  wait_for "bestehende Daten suchen/ändern"
  keys Down Enter
  wait_for "suchen / ändern"
}
