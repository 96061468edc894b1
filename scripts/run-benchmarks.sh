#!/usr/bin/env bash
# Runs every benchmark program built under BUILD/bench and prints its figures: scripts/run-benchmarks.sh BUILD
set -uo pipefail
build="${1:-build}"
if [ ! -d "$build/bench" ]; then
  echo "run-benchmarks: $build/bench is missing; build first (make build)" >&2
  exit 1
fi
status=0
while IFS= read -r exe; do
  echo "== ${exe#"$build"/}"
  "$exe" || { echo "run-benchmarks: $exe failed" >&2; status=1; }
done < <(find "$build/bench" -type f -executable ! -name '*.so' ! -path '*/CMakeFiles/*' | sort)
exit $status
