#!/usr/bin/env bash
# Screenshots of the button row in each look, taken from an Xvfb display, and
# a check that the screen shows exactly what the buttons render.
#
#   screenshots.sh WINE_RUN PREFIX SHOWCASE_EXE OUT_FOLDER
#
# Leaves OUT_FOLDER/LOOK.png (the whole screen) and LOOK-row.png (the row, 4x).
set -uo pipefail
wine_run=$1 prefix=$2 showcase=$3 out=$4
mkdir -p "$out"
out=$(cd "$out" && pwd)

# The test session's display when there is one (the runs are serialised, so
# nothing else is on it), else one of our own.
if [ -n "${PANYURA_WINE_SESSION-}" ] && read -r pid display 2>/dev/null <"$PANYURA_WINE_SESSION" &&
  kill -0 "$pid" 2>/dev/null; then
  export DISPLAY=$display
else
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 7 -screen 0 1024x768x24 -nolisten tcp 7>"$fifo" >/dev/null 2>&1 &
  xvfb=$!
  read -r -t 20 display <"$fifo" || { echo "Xvfb did not start" >&2; exit 1; }
  rm -f "$fifo"
  export DISPLAY=:$display
  trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null' EXIT
fi

status=0
for look in normal focused pressed inactive scolded; do
  rm -f "$out/$look".{ready,done,bmp,png} "$out/$look-row.png"
  "$wine_run" --prefix "$prefix" "$showcase" "$look" "Z:${out//\//\\}" &
  run=$!
  for _ in $(seq 200); do [ -s "$out/$look.ready" ] && break; sleep 0.05; done
  if [ ! -s "$out/$look.ready" ]; then echo "$look: the showcase did not get ready" >&2; status=1; kill $run; wait $run; continue; fi
  sleep 0.3  # let Wine hand the last pixels to the X server
  read -r x y w h <"$out/$look.ready"
  /usr/bin/import -window root "$out/$look.png"
  touch "$out/$look.done"
  wait $run || { echo "$look: the showcase failed" >&2; status=1; }
  /usr/bin/convert "$out/$look.png" -crop "${w}x${h}+${x}+${y}" +repage "$out/$look-crop.png"
  /usr/bin/convert "$out/$look-crop.png" -scale 400% "$out/$look-row.png"
  differing=$(/usr/bin/compare -metric AE "$out/$look-crop.png" "$out/$look.bmp" null: 2>&1)
  rm -f "$out/$look-crop.png"
  if [ "$differing" != 0 ]; then echo "$look: $differing pixels on the screen differ from the rendering" >&2; status=1; fi
done
exit $status
