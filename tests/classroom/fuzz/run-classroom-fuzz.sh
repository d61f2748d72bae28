#!/bin/sh
# Builds the classroom readers' fuzz target with clang in its own build folder and runs it for a
# bounded time: ./tests/classroom/fuzz/run-classroom-fuzz.sh [seconds] (default 60).
# A crashing input is written to <build>/findings/; keep it as tests/classroom/data/fuzz-<what>.bin,
# where tst_classroomframes replays it.
set -e
cd "$(dirname "$0")/../../.."
SECONDS_TO_RUN=${1:-60}
. tests/files/fuzz/fuzz-build.sh
build_fuzz_target fuzz_classroom_frames

CORPUS="$BUILD_DIR/fuzz-corpus-classroom"
mkdir -p "$CORPUS" "$BUILD_DIR/findings"
# Seeds: the frames, blocks and messages of the tests behind a piece-size byte; kept findings as
# they are.
for f in tests/classroom/data/*; do
  [ -f "$f" ] || continue
  seed="$CORPUS/seed-$(basename "$f")"
  [ -f "$seed" ] && continue
  case "$(basename "$f")" in
    fuzz-*) cp "$f" "$seed" ;;
    *) { printf '\007'; cat "$f"; } > "$seed" ;;
  esac
done
"$BUILD_DIR/tests/classroom/fuzz/fuzz_classroom_frames" "$CORPUS" -max_total_time="$SECONDS_TO_RUN" \
  -max_len=65536 -rss_limit_mb=2048 -timeout=20 -print_final_stats=1 \
  -artifact_prefix="$BUILD_DIR/findings/"
