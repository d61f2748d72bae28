#!/bin/sh
# Builds one reader's fuzz target with clang in its own build folder and runs it for a bounded
# time: ./tests/files/fuzz/run-fuzz.sh zip|sorvel|iwb|smart [seconds] (default 120).
# A crashing input is written to <build>/<reader>-findings/; keep it in the reader's test data as
# below, where its safety test replays it:
#   zip     tests/files/zip/data/fuzz-<what>.zip (tst_bzipreader)
#   sorvel  tests/files/sorvel/data/fuzz-sorvel-<what>.sorvel (tst_sorvelsafety)
#   iwb     tests/files/iwb/data/fuzz-iwb-<what>.xml, its content.xml (tst_iwbhostile)
#   smart   tests/files/smart/data/fuzz-smart-<what>.svg (a page) or .notebook (tst_smartsafety)
set -e
cd "$(dirname "$0")/../../.."
READER=$1
SECONDS_TO_RUN=${2:-120}
case "$READER" in
  zip) SEEDS="tests/files/zip/data/*.zip" ;;
  sorvel) SEEDS="tests/files/sorvel/data/*.sorvel tests/files/sorvel/data/fuzz-sorvel-*" ;;
  iwb) SEEDS="tests/files/iwb/data/*.iwb tests/files/iwb/data/*.xml" ;;
  smart) SEEDS="tests/files/smart/data/*.svg tests/files/smart/data/*.notebook" ;;
  *)
    echo "usage: $0 zip|sorvel|iwb|smart [seconds]" >&2
    exit 2
    ;;
esac
. tests/files/fuzz/fuzz-build.sh
build_fuzz_target "fuzz_${READER}_reader"

CORPUS="$BUILD_DIR/$READER-corpus"
FINDINGS="$BUILD_DIR/$READER-findings"
mkdir -p "$CORPUS" "$FINDINGS"
for f in $SEEDS; do
  [ -f "$f" ] || continue
  seed="$CORPUS/seed-$(basename "$f")"
  [ -f "$seed" ] && continue
  # The zip target reads its input behind one header byte; its kept findings have it already.
  case "$READER:$(basename "$f")" in
    zip:fuzz-*) cp "$f" "$seed" ;;
    zip:*) { printf '\000'; cat "$f"; } >"$seed" ;;
    *) cp "$f" "$seed" ;;
  esac
done
DICT=tests/files/fuzz/$READER.dict
[ -f "$DICT" ] && DICT_OPTION="-dict=$DICT"
# The sorvel and IWB targets add one file of every kind their writer makes to the corpus.
# Leak checking is off: Qt keeps process-wide caches that it never frees.
ASAN_OPTIONS=detect_leaks=0 SORVEL_FUZZ_WRITE_SEEDS="$CORPUS" IWB_FUZZ_WRITE_SEEDS="$CORPUS" \
  "$BUILD_DIR/tests/files/fuzz/fuzz_${READER}_reader" "$CORPUS" $DICT_OPTION -max_total_time="$SECONDS_TO_RUN" \
  -max_len=65536 -rss_limit_mb=3072 -timeout=20 -detect_leaks=0 -print_final_stats=1 \
  -artifact_prefix="$FINDINGS/"
