#!/usr/bin/env bash
# Runs the game from a build tree with that tree's assets folder: scripts/run-game.sh BUILD [railcab options]
set -euo pipefail
build="${1:-build}"
shift || true
exe="$build/app/railcab"
if [ ! -x "$exe" ]; then
  echo "run-game: $exe is missing; build first (make build)" >&2
  exit 1
fi
exec "$exe" --assets "$build/assets" "$@"
