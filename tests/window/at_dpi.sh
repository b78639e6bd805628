#!/usr/bin/env bash
# Runs a test program under Wine with the screen at DPI pixels per inch, in a
# prefix of its own (the setting is per prefix), and with --screen on an Xvfb
# screen of that size of its own.
#   at_dpi.sh WINE_RUN PREFIX DPI [--screen WIDTHxHEIGHT] PROGRAM [ARGS...]
set -euo pipefail
wine_run=$1 prefix=$2 dpi=$3
shift 3
if [ "${1-}" = --screen ]; then
  unset DISPLAY  # wine-run starts a display of the size asked for
  export PANYURA_SCREEN_SIZE=$2 PANYURA_TEST_SCREEN=$2
  shift 2
fi
"$wine_run" --prefix "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
export PANYURA_TEST_DPI=$dpi
exec "$wine_run" --prefix "$prefix" "$@"
