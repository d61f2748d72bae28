#!/bin/sh
# Builds the file exchange readers' fuzz target with clang in its own build folder and runs it
# for a bounded time: ./tests/exchange/fuzz/run-exchange-fuzz.sh [seconds] (default 60).
# An input that crashes or trips a check is written to <build>/exchange-findings/; keep it as
# tests/exchange/data/fuzz-<what>.bin, where tst_exchangereceive replays it against a live
# receiver.
set -e
cd "$(dirname "$0")/../../.."
SECONDS_TO_RUN=${1:-60}
. tests/files/fuzz/fuzz-build.sh
build_fuzz_target fuzz_exchange_frames

CORPUS="$BUILD_DIR/exchange-corpus"
FINDINGS="$BUILD_DIR/exchange-findings"
mkdir -p "$CORPUS" "$FINDINGS"
# Seeds and kept findings begin with the byte that picks the size of the pieces already.
for f in tests/exchange/data/*.bin; do
  [ -f "$f" ] || continue
  cp "$f" "$CORPUS/seed-$(basename "$f")"
done
ASAN_OPTIONS=detect_leaks=0 "$BUILD_DIR/tests/exchange/fuzz/fuzz_exchange_frames" "$CORPUS" \
  -dict=tests/exchange/fuzz/exchange.dict -max_total_time="$SECONDS_TO_RUN" -max_len=65536 \
  -rss_limit_mb=2048 -timeout=20 -detect_leaks=0 -print_final_stats=1 -artifact_prefix="$FINDINGS/"
