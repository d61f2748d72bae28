#!/bin/sh
# Configures and builds into ./build (or $BUILD_DIR).
set -e
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
if command -v ccache >/dev/null 2>&1; then
  # The settings go into the launcher, so that every later `cmake --build` of the folder uses
  # them too: shared hits across build folders, and sources built with precompiled headers
  # cached at all (ccache refuses them without this sloppiness).
  LAUNCHER="-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_BASEDIR=$PWD;CCACHE_NOHASHDIR=1;CCACHE_SLOPPINESS=pch_defines,time_macros;ccache"
fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} $LAUNCHER "$@"
cmake --build "$BUILD_DIR"
