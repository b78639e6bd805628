#!/usr/bin/env bash
# Runs a test program under Wine with the screen at DPI pixels per inch, in a
# prefix of its own (the setting is per prefix).
#   at_dpi.sh WINE_RUN PREFIX DPI PROGRAM [ARGS...]
set -euo pipefail
wine_run=$1 prefix=$2 dpi=$3
shift 3
"$wine_run" --prefix "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
export PANYURA_TEST_DPI=$dpi
exec "$wine_run" --prefix "$prefix" "$@"
