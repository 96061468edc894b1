#!/usr/bin/env bash
# Runs the game from a build tree with that tree's assets folder: scripts/run-game.sh BUILD [railcab options]
# The content server runs beside it on a free port of this computer, so downloads work out of the box; it
# stops when the game exits. Giving --content-server yourself skips it.
set -euo pipefail
build="${1:-build}"
shift || true
exe="$build/app/railcab"
server="$build/tools/content-server/railcab-content-server"
if [ ! -x "$exe" ]; then
  echo "run-game: $exe is missing; build first (make build)" >&2
  exit 1
fi
content=()
if [[ " $* " != *" --content-server"* ]] && [ -x "$server" ]; then
  log="$(mktemp -t railcab-content-server.XXXXXX)"
  "$server" --port 0 --catalogue "$build/assets/server/catalogue.json" >"$log" 2>&1 &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; rm -f "$log"' EXIT
  address=""
  for _ in $(seq 100); do
    address="$(sed -n 's/.*listening on \(http:[^ ]*\).*/\1/p' "$log")"
    [ -n "$address" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ -n "$address" ]; then
    echo "run-game: content server at $address"
    content=(--content-server "$address")
  else
    echo "run-game: the content server did not start; downloads will fail:" >&2
    cat "$log" >&2
  fi
fi
"$exe" --assets "$build/assets" "${content[@]}" "$@"
