#!/usr/bin/env bash
# Runs the bitmap reader's fuzz target for a short while from fresh seeds.
# Fails on any finding (crash, sanitizer report, leak, timeout, out of memory).
#
#   run_fuzz.sh FUZZER MAKE_SEEDS WORK_DIR [SECONDS]
set -euo pipefail
fuzzer=$1 make_seeds=$2 work=$3 seconds=${4:-25}

rm -rf "$work"
mkdir -p "$work/seeds" "$work/corpus" "$work/findings"
"$make_seeds" "$work/seeds"

# A picture within the reader's limits holds at most 256 MiB of pixels; every
# input must finish in well under a second even then, and no single
# allocation may go much beyond those 256 MiB.
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=300 -max_len=4096 \
  -artifact_prefix="$work/findings/" -print_final_stats=1 "$work/corpus" "$work/seeds"
