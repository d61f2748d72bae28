#!/bin/sh
# Builds one fuzz target with clang in its own build folder and runs it for a bounded time:
#   ./tests/files/fuzz/run-fuzz-target.sh fuzz_<reader> [seconds] (default 120)
# for the targets whose folder names their inputs in <target>.inputs (see
# tests/support/fuzzreplay/fuzzreplaymain.cpp): those inputs seed the corpus, <target>.dict is its
# dictionary, and the target adds the seeds it writes itself. A crashing input is written to
# <build>/<target>-findings/; keep it in the reader's test data under a name that says what it was,
# name it in the .inputs file, and give it a row with its outcome in the reader's test.
# FUZZ_NO_BUILD=1 runs the target as it was built last.
set -e
cd "$(dirname "$0")/../../.."
TARGET=$1
SECONDS_TO_RUN=${2:-120}
SOURCE=$(ls tests/*/fuzz/"$TARGET".cpp tests/*/*/fuzz/"$TARGET".cpp 2>/dev/null | head -n 1)
if [ -z "$TARGET" ] || [ -z "$SOURCE" ]; then
  echo "usage: $0 fuzz_<reader> [seconds]" >&2
  exit 2
fi
FOLDER=$(dirname "$SOURCE")
. tests/files/fuzz/fuzz-build.sh
[ -n "$FUZZ_NO_BUILD" ] || build_fuzz_target "$TARGET"
# Absolute: a target may change its working folder when it starts.
case "$BUILD_DIR" in
  /*) ;;
  *) BUILD_DIR=$PWD/$BUILD_DIR ;;
esac

CORPUS="$BUILD_DIR/$TARGET-corpus"
FINDINGS="$BUILD_DIR/$TARGET-findings"
mkdir -p "$CORPUS" "$FINDINGS"
# "+HH pattern": the byte HH in front of each file the pattern names.
grep -v '^[[:space:]]*\(#\|$\)' "$FOLDER/$TARGET.inputs" | while read -r first rest; do
  prefix=
  pattern=$first
  case "$first" in
    +*) prefix=${first#+}; pattern=$rest ;;
  esac
  for f in $pattern; do
    [ -f "$f" ] || continue
    seed="$CORPUS/seed-$(basename "$f")"
    [ -f "$seed" ] && continue
    if [ -n "$prefix" ]; then
      { printf "\\$(printf '%03o' "0x$prefix")"; cat "$f"; } > "$seed"
    else
      cp "$f" "$seed"
    fi
  done
done
# <target>.options: libFuzzer options of the target's own, on one line.
EXTRA_OPTIONS=
[ -f "$FOLDER/$TARGET.options" ] && EXTRA_OPTIONS=$(cat "$FOLDER/$TARGET.options")
# The dictionary: FUZZ_DICT when it names one, else <target>.dict.
DICT_OPTION=
[ -f "$FOLDER/$TARGET.dict" ] && DICT_OPTION="-dict=$PWD/$FOLDER/$TARGET.dict"
[ -n "$FUZZ_DICT" ] && DICT_OPTION="-dict=$PWD/$FUZZ_DICT"
# Leak checking is off: Qt keeps process-wide caches that it never frees.
TMPDIR=${FUZZ_TMPDIR:-/dev/shm} ASAN_OPTIONS=detect_leaks=0 LUMORA_FUZZ_WRITE_SEEDS="$CORPUS" \
  SORVEL_FUZZ_WRITE_SEEDS="$CORPUS" IWB_FUZZ_WRITE_SEEDS="$CORPUS" FLIPCHART_FUZZ_WRITE_SEEDS="$CORPUS" \
  "$BUILD_DIR/$FOLDER/$TARGET" "$CORPUS" $DICT_OPTION -max_total_time="$SECONDS_TO_RUN" \
  -max_len=65536 -rss_limit_mb=2048 -timeout=20 -detect_leaks=0 -print_final_stats=1 \
  -artifact_prefix="$FINDINGS/" $EXTRA_OPTIONS
