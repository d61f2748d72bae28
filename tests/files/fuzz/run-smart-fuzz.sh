#!/bin/sh
# Builds the SMART Notebook reader's fuzz target with clang in its own build folder and runs it for
# a bounded time: ./tests/files/fuzz/run-smart-fuzz.sh [seconds] (default 120).
# A crashing input is written to <build>/smart-findings/; keep it as
# tests/files/smart/data/fuzz-smart-<what>.svg (a page) or .notebook, where tst_smartsafety replays it.
set -e
cd "$(dirname "$0")/../../.."
SECONDS_TO_RUN=${1:-120}
. tests/files/fuzz/fuzz-build.sh
build_fuzz_target fuzz_smart_reader

CORPUS="$BUILD_DIR/smart-corpus"
mkdir -p "$CORPUS" "$BUILD_DIR/smart-findings"
# Seeds: the page files and packages of the tests; a page file is packed by the target itself.
for f in tests/files/smart/data/*.svg tests/files/smart/data/*.notebook; do
  [ -f "$f" ] || continue
  cp -n "$f" "$CORPUS/seed-$(basename "$f")"
done
# Leak checking is off: Qt keeps process-wide caches that it never frees.
ASAN_OPTIONS=detect_leaks=0 "$BUILD_DIR/tests/files/fuzz/fuzz_smart_reader" "$CORPUS" \
  -dict=tests/files/fuzz/smart.dict -max_total_time="$SECONDS_TO_RUN" -max_len=65536 -rss_limit_mb=3072 \
  -timeout=20 -detect_leaks=0 -print_final_stats=1 -artifact_prefix="$BUILD_DIR/smart-findings/"
