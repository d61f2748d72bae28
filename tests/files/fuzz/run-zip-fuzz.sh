#!/bin/sh
# Builds the zip reader's fuzz target with clang in its own build folder and runs it for a
# bounded time: ./tests/files/fuzz/run-zip-fuzz.sh [seconds] (default 60).
# A crashing input is written to <build>/findings/; keep it as tests/files/zip/data/fuzz-<what>.zip,
# where tst_bzipreader replays it.
set -e
cd "$(dirname "$0")/../../.."
SECONDS_TO_RUN=${1:-60}
. tests/files/fuzz/fuzz-build.sh
build_fuzz_target fuzz_zip_reader

CORPUS="$BUILD_DIR/fuzz-corpus"
mkdir -p "$CORPUS" "$BUILD_DIR/findings"
# Seeds: the small archives of the tests, each behind a zero header byte, and the findings kept,
# which are inputs of the target already.
for f in tests/files/zip/data/*.zip; do
  [ -f "$f" ] || continue
  seed="$CORPUS/seed-$(basename "$f")"
  [ -f "$seed" ] && continue
  case "$(basename "$f")" in
    fuzz-*) cp "$f" "$seed" ;;
    *) { printf '\000'; cat "$f"; } > "$seed" ;;
  esac
done
"$BUILD_DIR/tests/files/fuzz/fuzz_zip_reader" "$CORPUS" -max_total_time="$SECONDS_TO_RUN" \
  -max_len=65536 -rss_limit_mb=2048 -timeout=20 -print_final_stats=1 \
  -artifact_prefix="$BUILD_DIR/findings/"
