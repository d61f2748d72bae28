# Sourced from the repository root: sets LAUNCHER to the cmake argument that puts ccache, with its
# settings, in front of the compiler (empty without ccache). The settings go into the launcher, so
# that every later `cmake --build` of the folder uses them too: shared hits across build folders,
# and sources built with precompiled headers cached at all (ccache refuses them without this
# sloppiness).
LAUNCHER=
if command -v ccache >/dev/null 2>&1; then
  LAUNCHER="-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_BASEDIR=$PWD;CCACHE_NOHASHDIR=1;CCACHE_SLOPPINESS=pch_defines,time_macros;ccache"
fi
