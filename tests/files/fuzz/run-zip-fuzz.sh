#!/bin/sh
# Builds the zip reader's fuzz target with clang in its own build folder and runs it for a
# bounded time: ./tests/files/fuzz/run-zip-fuzz.sh [seconds] (default 60).
# A crashing input is written to build-fuzz/findings/; keep it as tests/files/data/fuzz-<what>.zip.
set -e
cd "$(dirname "$0")/../../.."
SECONDS_TO_RUN=${1:-60}
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  LAUNCHER="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUMORA_FUZZ=ON -DLUMORA_BUILD_BENCH=OFF $LAUNCHER >/dev/null
cmake --build "$BUILD_DIR" --target fuzz_zip_reader -j4

CORPUS="$BUILD_DIR/fuzz-corpus"
mkdir -p "$CORPUS" "$BUILD_DIR/findings"
# Seeds: the small archives of the tests, each behind a zero header byte.
for f in tests/files/data/*.zip tests/files/data/fuzz-*; do
  [ -f "$f" ] || continue
  seed="$CORPUS/seed-$(basename "$f")"
  [ -f "$seed" ] || { printf '\000' > "$seed"; cat "$f" >> "$seed"; }
done
"$BUILD_DIR/tests/files/fuzz/fuzz_zip_reader" "$CORPUS" -max_total_time="$SECONDS_TO_RUN" \
  -max_len=65536 -rss_limit_mb=2048 -timeout=20 -print_final_stats=1 \
  -artifact_prefix="$BUILD_DIR/findings/"
