#!/bin/sh
# Builds the native document reader's fuzz target with clang in its own build folder and runs it
# for a bounded time: ./tests/files/fuzz/run-sorvel-fuzz.sh [seconds] (default 120).
# A crashing input is written to <build>/sorvel-findings/; keep it as
# tests/files/sorvel/data/fuzz-sorvel-<what>.sorvel, where tst_sorvelsafety replays it.
set -e
cd "$(dirname "$0")/../../.."
SECONDS_TO_RUN=${1:-120}
. tests/files/fuzz/fuzz-build.sh
build_fuzz_target fuzz_sorvel_reader

CORPUS="$BUILD_DIR/sorvel-corpus"
mkdir -p "$CORPUS" "$BUILD_DIR/sorvel-findings"
# Seeds: the native documents of the tests; the target adds one of every kind the writer makes.
for f in tests/files/sorvel/data/*.sorvel tests/files/sorvel/data/fuzz-sorvel-*; do
  [ -f "$f" ] || continue
  cp -n "$f" "$CORPUS/seed-$(basename "$f")"
done
# Leak checking is off: Qt keeps process-wide caches that it never frees.
ASAN_OPTIONS=detect_leaks=0 SORVEL_FUZZ_WRITE_SEEDS="$CORPUS" "$BUILD_DIR/tests/files/fuzz/fuzz_sorvel_reader" "$CORPUS" -max_total_time="$SECONDS_TO_RUN" \
  -max_len=65536 -rss_limit_mb=3072 -timeout=20 -detect_leaks=0 -print_final_stats=1 \
  -artifact_prefix="$BUILD_DIR/sorvel-findings/"
