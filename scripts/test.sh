#!/bin/sh
# Fresh machine: install, build, run the whole test suite headless; then the unit tests of every
# reader of outside input (documents, classroom, imports, file exchange) once more, against the
# library built a second time with those readers under AddressSanitizer and UBSan.
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh -DLUMORA_SANITIZED_LIBRARY=ON
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software QTWEBENGINE_DISABLE_SANDBOX=1
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j"$(nproc)" --timeout 300
# Qt keeps some allocations until exit by design: leaks are not what this run looks for.
LUMORA_SANITIZED_RUN=1 ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j"$(nproc)" --timeout 600 -L readers -LE program
