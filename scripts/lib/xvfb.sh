# Sourced by scripts/lib/wine-run and scripts/run: an invisible X display of our own.
#
#   start_xvfb WHO   starts Xvfb (PANYURA_SCREEN_SIZE, else 1024x768; 24 bits), exports DISPLAY and sets
#                    xvfb_pid; on failure says so as WHO and returns 1
#   stop_xvfb        stops the display that start_xvfb started, if any
#
# Xvfb picks a free display number itself (-displayfd), so runs at the same time
# never share a display. -noreset keeps the display up between Wine's clients.
xvfb_pid=

start_xvfb() {
  local fifo display=
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 7 -screen 0 "${PANYURA_SCREEN_SIZE:-1024x768}x24" -nolisten tcp -noreset 7>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 20 display <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$display" ]; then
    echo "$1: Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=:$display
}

stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  fi
  return 0
}
