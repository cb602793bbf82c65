#!/usr/bin/env bash
# Starts the real program under Xvfb on a fresh data folder, keys one order as
# an operator would, settles it with F12, prints through the print dialog into
# a PDF file of its own, closes the program and checks that the database holds
# the order. It never reaches a real printer: the print system is pointed at a
# socket that does not exist, so the dialog offers only printing to a file.
set -euo pipefail
exe=$(readlink -f "$1")
for tool in Xvfb openbox xdotool xprop sqlite3; do
  command -v "$tool" >/dev/null || { echo "smoke: $tool is not installed"; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "smoke: $*"
  for log in marovell xvfb openbox; do
    [ -s "$work/$log.log" ] && { echo "--- $log.log"; cat "$work/$log.log"; }
  done
  exit 1
}

# Waits up to $1 seconds for the command that follows to succeed.
wait_for() {
  local seconds=$1; shift
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# Xvfb picks a free display itself and writes its number once it is ready.
# -noreset: without it the server resets whenever its last client leaves, and
# a client connecting during that reset is turned away.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
wait_for 20 grep -q . "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$work/display")"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
# xprop succeeds on any display it reaches; the window manager is up once the
# property names its check window.
wm_running() { [[ $(xprop -root _NET_SUPPORTING_WM_CHECK) == *'window id'* ]]; }
# Without a window manager the keys still reach a window given the focus directly.
if wait_for 20 wm_running; then
  activate() { xdotool windowactivate --sync "$1"; }
else
  echo "smoke: the window manager did not start; focusing windows directly"
  activate() { xdotool windowfocus --sync "$1"; }
fi

unset QT_QPA_PLATFORM
export CUPS_SERVER="$work/no-print-server"
# HOME points at the work folder so the file printer writes a fresh print.pdf there.
(cd "$work" && HOME="$work" exec "$exe" --data-dir "$work/program") >"$work/marovell.log" 2>&1 &
app=$!
pids+=($app)

find_window() { xdotool search --onlyvisible --name "$1" | head -n 1; }
window_shown() { [ -n "$(find_window "$1")" ]; }

wait_for 20 window_shown 'Marovell 3.2' || fail "the order form did not appear"
form=$(find_window 'Marovell 3.2')
activate "$form"

# A cashier typing fast: the quantity prompt opens inside the form and takes
# the keys typed behind the Enter that opened it.
xdotool key --delay 1 h s Return 2 Return
sleep 0.5
xdotool key F12                         # settles and opens the print dialog
wait_for 10 window_shown '^(打印|Print)$' || fail "no print dialog"
dialog=$(find_window '^(打印|Print)$')
activate "$dialog"
xdotool key Return                      # print into the file
wait_for 20 test -s "$work/print.pdf" || fail "no receipt was printed"
wait_for 10 bash -c "! xwininfo -id $dialog | grep -q IsViewable" || fail "the print dialog did not close"

kill -TERM "$app"                       # closes the form like its close button
wait_for 10 bash -c "! kill -0 $app" || fail "the program did not close"

db="$work/program/data/data.mdb"
orders=$(sqlite3 "$db" "select count(*) from 存单")
line=$(sqlite3 "$db" "select 菜名 || '|' || (数量 + 0.0) || '|' || (小计 + 0.0) from 存单详单")
stored=$(sqlite3 "$db" "select 编号 || '|' || (实付 + 0.0) from 存单")
closed=$(sqlite3 "$db" "select count(*) from 记录 where 记录内容='付款方式'")
echo "smoke: orders=$orders line=$line number=$stored closed=$closed"
[ "$orders" = 1 ] && [ "$line" = "红烧排骨饭|2.0|36.0" ] && [ "$stored" = "1|36.0" ] && [ "$closed" = 1 ] \
  || fail "the stored order is not the one keyed"
echo "smoke: 1 passed, 0 failed"
