#!/bin/sh
# Builds one of the flipchart reader's fuzz targets with clang in its own build folder and runs it
# for a bounded time: ./tests/import/flipchart/fuzz/run-flipchart-fuzz.sh container|objects [seconds]
# (default 60). A crashing input is written to <build>/flipchart-<target>-findings/; keep it as
# tests/import/flipchart/data/fuzz-<target>-<what>.bin, where tst_flipchartfindings replays it.
set -e
cd "$(dirname "$0")/../../../.."
TARGET=${1:-container}
SECONDS_TO_RUN=${2:-60}
. tests/files/fuzz/fuzz-build.sh
build_fuzz_target "fuzz_flipchart_$TARGET"

CORPUS="$BUILD_DIR/flipchart-$TARGET-corpus"
FINDINGS="$BUILD_DIR/flipchart-$TARGET-findings"
mkdir -p "$CORPUS" "$FINDINGS"
# Seeds: the findings kept for this target, and the lesson the target writes from the fixture writer.
for f in tests/import/flipchart/data/fuzz-"$TARGET"-*; do
  [ -f "$f" ] || continue
  cp -n "$f" "$CORPUS/seed-$(basename "$f")"
done
# Leak checking is off: Qt keeps process-wide caches that it never frees. The raw files go to
# memory, not to the disk.
TMPDIR=${FUZZ_TMPDIR:-/dev/shm} ASAN_OPTIONS=detect_leaks=0 FLIPCHART_FUZZ_WRITE_SEEDS="$CORPUS" \
  "$BUILD_DIR/tests/import/flipchart/fuzz/fuzz_flipchart_$TARGET" "$CORPUS" \
  -dict=tests/import/flipchart/fuzz/flipchart.dict -max_total_time="$SECONDS_TO_RUN" -max_len=65536 -rss_limit_mb=2048 -timeout=20 -detect_leaks=0 \
  -print_final_stats=1 -artifact_prefix="$FINDINGS/"
