#!/usr/bin/env bash
# `make sanitize`: the whole tree built with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer in
# its own build folder, then the whole test suite run in it. Any report fails the test that caused it.
#   scripts/sanitize.sh [BUILD_DIR] [JOBS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build-sanitize}"
jobs="${2:-$(nproc)}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DRAILCAB_SANITIZE=ON -DRAILCAB_BENCHMARKS=OFF >/dev/null
# The build runs the scene generator, which is sanitized too.
source "$root/scripts/sanitizer/env.sh"
cmake --build "$build" -j "$jobs"
cd "$build"
sanitizer_keep_gl_driver
ctest --output-on-failure -j "$jobs"
