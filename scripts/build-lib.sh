# What the build scripts share (sourced): ccache, where the machine has it, in front of every
# compiler, so that a second build of the same sources on this machine (another clone, a later
# CI run) compiles nothing again. Paths are taken relative to the source tree, so a clone
# elsewhere finds the same entries. A machine without it builds as before.
launcher_args=()
if command -v ccache >/dev/null; then
  launcher_args=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
fi
