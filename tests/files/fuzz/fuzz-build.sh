# Sourced by the fuzz run scripts from the repository root: builds one fuzz target with clang
# in its own build folder, $FUZZ_BUILD_DIR (default build-fuzz).
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}

build_fuzz_target() {
  . ./scripts/ccache-launcher.sh
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUMORA_FUZZ=ON -DLUMORA_BUILD_BENCH=OFF $LAUNCHER >/dev/null
  cmake --build "$BUILD_DIR" --target "$1" -j3
}
