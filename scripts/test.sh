#!/bin/sh
# Fresh machine: install, build, run the whole test suite headless; then the unit tests of every
# reader of outside input (documents, classroom, imports, file exchange) once more under
# AddressSanitizer and UBSan, in a second, small build.
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software QTWEBENGINE_DISABLE_SANDBOX=1
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j"$(nproc)" --timeout 300
BUILD_DIR="${ASAN_BUILD_DIR:-build-asan}" ./scripts/build.sh -DLUMORA_SANITIZE=ON -DLUMORA_BUILD_BENCH=OFF
# Qt keeps some allocations until exit by design: leaks are not what this run looks for.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "${ASAN_BUILD_DIR:-build-asan}" --output-on-failure -j"$(nproc)" --timeout 600
