#!/usr/bin/env bash
# Gives one end-to-end test program an emulator of its own, so that ctest can
# run many side by side.
#
#   with-emulator.sh run BUILD_DIR PLATFORM COMMAND...
#   with-emulator.sh map-com-ports BUILD_DIR
#
# run starts the emulator (TALVERN_EMULATOR, or BUILD_DIR/bin/talvern-emulator)
# on a link to its terminal, writes emulator.info beside its transcript.log in
# a fresh folder (the control address and the port description the library
# must open), runs COMMAND with TALVERN_EMULATOR_INFO naming that file, stops
# the emulator and exits with COMMAND's status. COMMAND only listing its tests
# (--gtest_list_tests) runs without one.
#
# PLATFORM linux links a fresh path. PLATFORM win32 takes the first free one of
# a few COM ports, which map-com-ports (a fixture run alone, before the
# Windows tests) maps to fixed links in the Wine prefix (WINEPREFIX, as
# scripts/wine-env sets it); Wine reads that mapping only when its server
# starts, so the server is restarted only when the mapping changes.
set -euo pipefail

action=${1:?run or map-com-ports}
build_dir=$(cd "${2:?build directory}" && pwd)
# The driver keeps at most 39 characters of a device name: the links live at
# short paths. COM1 is Wine's for /dev/ttyS0, and COM8 stays unmapped for the
# tests of a port that is missing.
slots=/tmp/talvern-e2e-$(printf %s "$build_dir" | cksum | cut -d' ' -f1)
com_ports=(COM2 COM3 COM4 COM5 COM6 COM7 COM9)
line_settings=9600,n,8,1

# Running, not ended and waiting to be reaped.
running() {
  local state
  state=$(sed -n 's/^State:[[:space:]]*\([A-Z]\).*/\1/p' "/proc/$1/status" 2>/dev/null) || return 1
  [[ -n $state && $state != Z && $state != X ]]
}

map_com_ports() {
  export WINEPREFIX=${WINEPREFIX:-${TALVERN_WINEPREFIX:-$HOME/.cache/talvern/wineprefix}}
  export WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
  mkdir -p "$slots"
  local key='HKLM\Software\Wine\Ports' mapped port changed=
  mapped=$(wine reg query "$key" 2>/dev/null | tr -d '\r') || true
  for port in "${com_ports[@]}"; do
    if ! grep -qE "^ +$port +REG_SZ +$slots/$port\$" <<<"$mapped"; then
      wine reg add "$key" /v "$port" /d "$slots/$port" /f >/dev/null
      changed=1
    fi
  done
  [[ -n $changed ]] || return 0
  wineserver -k || true
  timeout 60 wineserver -w || true
  # Detached from our output, or ctest would wait for the server to end;
  # the same for Wine's services, which the first program would start.
  wineserver -p </dev/null >/dev/null 2>&1
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# Holds the first free COM port's lock on descriptor slot_lock for as long as
# this script runs; sets port and link.
take_com_port() {
  mkdir -p "$slots"
  for _ in $(seq 6000); do
    for port in "${com_ports[@]}"; do
      exec {slot_lock}>"$slots/$port.lock"
      if flock -n "$slot_lock"; then
        link=$slots/$port
        return 0
      fi
      exec {slot_lock}>&-
    done
    sleep 0.1
  done
  echo "with-emulator: no COM port came free in ten minutes" >&2
  exit 1
}

emulator_pid=
folder=
stop_emulator() {
  if [[ -n $emulator_pid ]] && running "$emulator_pid"; then
    kill -TERM "$emulator_pid" 2>/dev/null || true
    for _ in $(seq 100); do running "$emulator_pid" || break; sleep 0.05; done
    if running "$emulator_pid"; then
      echo "with-emulator: emulator $emulator_pid ignored SIGTERM; killing it" >&2
      kill -KILL "$emulator_pid" 2>/dev/null || true
    fi
  fi
  [[ -z $folder ]] || rm -rf "$folder"
}

run_with_emulator() {
  local platform=$1
  shift
  case " $* " in *" --gtest_list_tests "*) exec "$@" ;; esac
  local emulator=${TALVERN_EMULATOR:-$build_dir/bin/talvern-emulator}
  if [[ ! -x $emulator ]]; then
    echo "with-emulator: no emulator at $emulator (build the linux preset first)" >&2
    exit 1
  fi
  folder=$(mktemp -d /tmp/talvern-e2e-XXXXXX)
  trap stop_emulator EXIT
  if [[ $platform == win32 ]]; then
    take_com_port
  else
    port=$folder/tty
    link=$folder/tty
  fi
  # Made here: the background child creates it only when it gets to run,
  # which may be after the first look below.
  : >"$folder/emulator.out"
  # Speech at a twentieth of real time: index marks stay pending for a few
  # milliseconds per word, long enough to be seen.
  # TALVERN_EMULATOR_ARGS: more of its options, for a benchmark (--line-baud 9600).
  # shellcheck disable=SC2086 # one word an option
  "$emulator" --link "$link" --control 0 --rate 0.05 ${TALVERN_EMULATOR_ARGS:-} \
    --transcript "$folder/transcript.log" >"$folder/emulator.out" 2>&1 </dev/null &
  emulator_pid=$!
  # Up to ten seconds: a loaded machine may be slow to start it.
  local control=
  for _ in $(seq 500); do
    control=$(sed -n 's/^control //p' "$folder/emulator.out")
    [[ -z $control ]] || break
    running "$emulator_pid" || break
    sleep 0.02
  done
  if [[ -z $control ]]; then
    echo "with-emulator: the emulator did not start:" >&2
    cat "$folder/emulator.out" >&2
    exit 1
  fi
  printf 'control=%s\nport=%s\n' "$control" "$port:$line_settings" >"$folder/emulator.info"
  local status=0
  TALVERN_EMULATOR_INFO=$folder/emulator.info "$@" || status=$?
  exit "$status"
}

case $action in
  run)
    platform=${3:?linux or win32}
    shift 3
    run_with_emulator "$platform" "$@"
    ;;
  map-com-ports)
    map_com_ports
    ;;
  *)
    echo "usage: $0 run BUILD_DIR PLATFORM COMMAND... | map-com-ports BUILD_DIR" >&2
    exit 2
    ;;
esac
