#!/usr/bin/env bash
# Runs a test program under Wine with the screen at DPI pixels per inch, in a
# prefix of its own (the setting is per prefix), and with --screen on an Xvfb
# screen of that size of its own. The prefix is made as a copy of the prefix
# BASE, with the setting: a copy takes a second, where making a prefix takes
# half a minute.
#   at_dpi.sh WINE_RUN BASE PREFIX DPI [--screen WIDTHxHEIGHT] PROGRAM [ARGS...]
set -euo pipefail
wine_run=$1 base=$2 prefix=$3 dpi=$4
shift 4
screen= without_face=
if [ "${1-}" = --screen ]; then
  screen=$2
  shift 2
fi
if [ "${1-}" = --without-designed-face ]; then
  without_face=1
  shift
fi
# The launcher brings the base up to date first; a copy made of an older
# base is made again.
"$wine_run" --prefix "$base" cmd /c exit
if [ "$(cat "$prefix/.ready" 2>/dev/null)" != "$(cat "$base/.ready")" ]; then
  (
    flock 9
    # The registry on disk is complete once the base's server has ended.
    WINEPREFIX=$base wineserver -w
    rm -rf "$prefix"
    cp -a "$base" "$prefix"
  ) 9>"$base.lock"
  "$wine_run" --prefix "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
  if [ -n "$without_face" ]; then
    # The face's name is not ASCII: through a UTF-16 .reg file, as the launcher adds it.
    reg=$(mktemp --suffix=.reg)
    { printf '\xff\xfe'
      printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
        '"ＭＳ Ｐゴシック"=-' | iconv -f UTF-8 -t UTF-16LE; } >"$reg"
    "$wine_run" --prefix "$prefix" regedit /S "Z:${reg//\//\\}" >/dev/null 2>&1
    rm -f "$reg"
  fi
fi
if [ -n "$screen" ]; then
  # wine-run starts a display of the size asked for, not the test session's.
  unset DISPLAY PANYURA_WINE_SESSION
  export PANYURA_SCREEN_SIZE=$screen PANYURA_TEST_SCREEN=$screen
fi
export PANYURA_TEST_DPI=$dpi
if [ -n "$without_face" ]; then export PANYURA_TEST_WITHOUT_DESIGNED_FACE=1; fi
exec "$wine_run" --prefix "$prefix" "$@"
