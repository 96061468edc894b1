#!/usr/bin/env bash
# `make fuzz`: builds the fuzz programs (clang's libFuzzer with ASan and UBSan) in their own build folder, seeds
# each target's corpus from the shipped content and the world the scene generator makes of it, then runs each
# target for a set time. An input that crashes a reader is copied into fuzz/regressions/<target>/, which
# `make test` replays: fix the reader, then commit the file with the fix.
#   scripts/fuzz.sh [BUILD_DIR] [JOBS] [SECONDS_PER_TARGET] [TARGET...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build-fuzz}"
jobs="${2:-$(nproc)}"
seconds="${3:-60}"
shift $(( $# < 3 ? $# : 3 ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene mesh bundle route answer audio)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DRAILCAB_FUZZ=ON -DRAILCAB_BENCHMARKS=OFF >/dev/null
source "$root/scripts/sanitizer/env.sh"
# The generated world gives the seeds that content/ alone lacks: templates, binary meshes, bundles.
cmake --build "$build" -j "$jobs" --target fuzz_programs railcab_world_assets
build="$(cd "$build" && pwd)"
assets="$build/assets"

# Seeds no larger than this: bigger inputs only slow every mutation down.
seed_limit=64k
seeds() {
  case "$1" in
    scene) find "$root/content/scenes" "$assets" -type f \( -name '*.scene.json' -o -name '*.prefab.json' \) -size -"$seed_limit" ;;
    mesh) find "$root/content/meshes" "$assets" -type f \( -name '*.gltf' -o -name '*.glb' \) -size -"$seed_limit" ;;
    bundle) find "$assets/bundles" -type f -name '*.assetBundles' -size -"$seed_limit" ;;
    route) find "$root/content/routes" -type f -name '*.route' ;;
    answer) find "$root/fuzz/seeds/answer" -type f ;;
    # The generated sound set is WAV only; the Ogg Vorbis seeds are in fuzz/seeds/audio.
    audio) find "$assets/audio" "$root/fuzz/seeds/audio" -type f \( -name '*.wav' -o -name '*.ogg' \) -size -"$seed_limit" ;;
  esac
}
extension() {
  case "$1" in
    scene) echo .scene.json ;; bundle) echo .assetBundles ;; route) echo .route ;; answer) echo .json ;; *) echo "" ;;
  esac
}

status=0
for target in "${targets[@]}"; do
  program="$build/fuzz/fuzz_$target"
  [ -x "$program" ] || { echo "fuzz: no fuzz program for '$target'" >&2; exit 2; }
  corpus="$build/corpus/$target"
  crashes="$build/crashes/$target"
  regressions="$root/fuzz/regressions/$target"
  mkdir -p "$corpus" "$crashes" "$regressions" "$build/logs"
  seeds "$target" | while IFS= read -r file; do cp -n "$file" "$corpus/seed-$(basename "$file" | tr ' ' '_')"; done
  dict=()
  [ -f "$root/fuzz/$target.dict" ] && dict=(-dict="$root/fuzz/$target.dict")
  echo "== fuzz_$target for ${seconds} s ($(ls "$corpus" | wc -l) inputs in its corpus)"
  log="$build/logs/$target.log"
  if "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$crashes/" "${dict[@]}" "$corpus" "$regressions" >"$log" 2>&1; then
    grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::average_exec_per_sec)' "$log" || tail -n 3 "$log"
  else
    status=1
    echo "fuzz: fuzz_$target found a crash; the report is in $log"
  fi
  # Every crash, hang and memory blow-up becomes a regression file.
  for found in "$crashes"/*; do
    [ -f "$found" ] || continue
    kept="$regressions/$(basename "$found")$(extension "$target")"
    mv "$found" "$kept"
    echo "fuzz: new regression file ${kept#"$root"/}"
  done
done
exit $status
