#!/usr/bin/env bash
# Starts or stops the synthesizer emulator for the end-to-end tests.
#
#   emulator-fixture.sh start|stop BUILD_DIR PLATFORM
#
# start runs the emulator (TALVERN_EMULATOR, or BUILD_DIR/bin/talvern-emulator)
# in its own process group with a link to its terminal, and
# writes BUILD_DIR/e2e/emulator.info for the tests: the control address and the
# port description the library must open. PLATFORM win32 maps COM9 to the link
# in the Wine prefix (WINEPREFIX, as scripts/wine-env sets it) first.
set -euo pipefail

action=${1:?start or stop}
build_dir=$(cd "${2:?build directory}" && pwd)
platform=${3:?linux or win32}
e2e_dir=$build_dir/e2e
pid_file=$e2e_dir/emulator.pid
info_file=$e2e_dir/emulator.info
# The driver keeps at most 39 characters of a device name, so the link lives
# at a short path of its own for each build folder.
link=/tmp/talvern-e2e-$(printf %s "$build_dir" | cksum | cut -d' ' -f1)/tty
com_port=COM9
line_settings=9600,n,8,1

# Running, not ended and waiting to be reaped by whoever adopted it.
running() {
  local state
  state=$(sed -n 's/^State:[[:space:]]*\([A-Z]\).*/\1/p' "/proc/$1/status" 2>/dev/null) || return 1
  [[ -n $state && $state != Z && $state != X ]]
}

stop_emulator() {
  [[ -f $pid_file ]] || return 0
  local pid
  pid=$(<"$pid_file")
  if running "$pid"; then
    kill -TERM "$pid"
    for _ in $(seq 100); do running "$pid" || break; sleep 0.05; done
    if running "$pid"; then
      echo "emulator-fixture: emulator $pid ignored SIGTERM; killing it" >&2
      kill -KILL "$pid"
    fi
  fi
  rm -f "$pid_file" "$info_file"
}

# Wine reads the port mapping when its server starts: restart the server only
# when the mapping changes.
map_com_port() {
  export WINEPREFIX=${WINEPREFIX:-${TALVERN_WINEPREFIX:-$HOME/.cache/talvern/wineprefix}}
  export WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
  local key='HKLM\Software\Wine\Ports'
  if ! wine reg query "$key" /v "$com_port" 2>/dev/null | tr -d '\r' | grep -qF "$link"; then
    wine reg add "$key" /v "$com_port" /d "$link" /f >/dev/null
    wineserver -k || true
    timeout 60 wineserver -w || true
    # Detached from our output, or ctest would wait for the server to end;
    # the same for Wine's services, which the first program would start.
    wineserver -p </dev/null >/dev/null 2>&1
    wine cmd /c exit </dev/null >/dev/null 2>&1 || true
  fi
}

case $action in
  start)
    emulator=${TALVERN_EMULATOR:-$build_dir/bin/talvern-emulator}
    if [[ ! -x $emulator ]]; then
      echo "emulator-fixture: no emulator at $emulator (build the linux preset first)" >&2
      exit 1
    fi
    mkdir -p "$e2e_dir" "$(dirname "$link")"
    stop_emulator
    [[ $platform == win32 ]] && map_com_port
    startup=$e2e_dir/emulator.out
    rm -f "$startup"
    # Speech at a twentieth of real time: index marks stay pending for a
    # few milliseconds per word, long enough to be seen.
    setsid "$emulator" --link "$link" --control 0 --rate 0.05 \
      --transcript "$e2e_dir/transcript.log" >"$startup" 2>&1 </dev/null &
    echo $! >"$pid_file"
    for _ in $(seq 100); do
      [[ $(wc -l <"$startup") -ge 2 ]] && break
      running "$(<"$pid_file")" || break
      sleep 0.05
    done
    control=$(sed -n 's/^control //p' "$startup")
    if [[ -z $control ]]; then
      echo "emulator-fixture: the emulator did not start:" >&2
      cat "$startup" >&2
      stop_emulator
      exit 1
    fi
    if [[ $platform == win32 ]]; then port=$com_port:$line_settings; else port=$link:$line_settings; fi
    printf 'control=%s\nport=%s\n' "$control" "$port" >"$info_file"
    echo "emulator-fixture: emulator on $(head -n1 "$startup") as $port, control $control"
    ;;
  stop)
    stop_emulator
    ;;
  *)
    echo "usage: $0 start|stop BUILD_DIR PLATFORM" >&2
    exit 2
    ;;
esac
