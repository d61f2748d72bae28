#!/bin/sh
# Builds the IWB reader's fuzz target with clang in its own build folder and runs it for a bounded
# time: ./tests/files/fuzz/run-iwb-fuzz.sh [seconds] (default 120).
# A crashing input is written to <build>/iwb-findings/; keep it as
# tests/files/iwb/data/fuzz-iwb-<what>.iwb, where tst_iwbsafety replays it.
set -e
cd "$(dirname "$0")/../../.."
SECONDS_TO_RUN=${1:-120}
. tests/files/fuzz/fuzz-build.sh
build_fuzz_target fuzz_iwb_reader

CORPUS="$BUILD_DIR/iwb-corpus"
mkdir -p "$CORPUS" "$BUILD_DIR/iwb-findings"
# Seeds: the IWB files of the tests; the target adds the package and content.xml the writer makes.
for f in tests/files/iwb/data/*.iwb tests/files/iwb/data/*.xml; do
  [ -f "$f" ] || continue
  cp -n "$f" "$CORPUS/seed-$(basename "$f")"
done
# Leak checking is off: Qt keeps process-wide caches that it never frees.
ASAN_OPTIONS=detect_leaks=0 IWB_FUZZ_WRITE_SEEDS="$CORPUS" "$BUILD_DIR/tests/files/fuzz/fuzz_iwb_reader" "$CORPUS" \
  -dict=tests/files/fuzz/iwb.dict -max_total_time="$SECONDS_TO_RUN" -max_len=65536 -rss_limit_mb=3072 -timeout=20 -detect_leaks=0 \
  -print_final_stats=1 -artifact_prefix="$BUILD_DIR/iwb-findings/"
