#!/usr/bin/env bash
# How long `talvern detect` takes over 8 devices that never answer, so that
# every one costs all 4 line speeds (Open's two language queries each): 8
# emulators that understand only 1200 bits per second, which detect never
# tries. Times the scan with farm-bench; the goal is under 15 s.
#
#   bench/detect-scan.sh [BUILD_DIR]     (default: build/linux)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/linux}/bin
folder=$(mktemp -d /tmp/talvern-detect-bench-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT
devices=()
for n in 1 2 3 4 5 6 7 8; do
  "$bin/talvern-emulator" --link "$folder/tty$n" --baud 1200 >/dev/null &
  pids+=($!)
  devices+=("$folder/tty$n")
done
for device in "${devices[@]}"; do
  for _ in $(seq 100); do [[ -L $device ]] && break; sleep 0.05; done
done
farm-bench -n 3 --timeout 200 -- "$bin/talvern" detect --config /nonexistent "${devices[@]}"
