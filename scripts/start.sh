#!/bin/sh
# Fresh machine: install, build, start the program on the current display.
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
exec ./build/lumorateacher "$@"
