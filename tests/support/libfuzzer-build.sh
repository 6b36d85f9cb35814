# Sourced by the fuzz scripts: one clang build holds every libFuzzer target (KES_LIBFUZZER), so
# the scripts share its libraries; KES_FUZZ_BUILD names its folder, JOBS the parallel compiles.
kes_fuzz_build() {
  local root="$1"
  shift
  KES_FUZZ_BUILD="${KES_FUZZ_BUILD:-/tmp/kes-fuzz-build}"
  cmake -S "$root" -B "$KES_FUZZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKES_SANITIZE=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKES_LIBFUZZER=ON >/dev/null
  ninja -C "$KES_FUZZ_BUILD" -j"${JOBS:-2}" "$@"
}
