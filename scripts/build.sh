#!/bin/sh
# Configures and builds into ./build (or $BUILD_DIR).
set -e
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
. ./scripts/ccache-launcher.sh
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} $LAUNCHER "$@"
cmake --build "$BUILD_DIR"
