#!/usr/bin/env bash
# talvern sapi --port against the emulator: the port kept per user, the
# voice token's languages rewritten from what the device reports, the port
# shown again, and a port where nothing answers refused with the setting
# left as it was.
#
#   port_command_test.sh WINE_RUN TALVERN_EXE BITS   (run with an emulator: TALVERN_EMULATOR_INFO)
#
# BITS: the build's, whose registry view holds its voice's token.
set -euo pipefail
wine_run=${1:?the Wine runner}
talvern=${2:?talvern.exe}
view=/reg:${3:?32 or 64}
info=${TALVERN_EMULATOR_INFO:?run with an emulator}
port=$(sed -n 's/^port=//p' "$info")
control=$(sed -n 's/^control=//p' "$info")
token='HKLM\SOFTWARE\Microsoft\Speech\Voices\Tokens\TALVERN\Attributes'

fail() { echo "port_command_test: $*" >&2; exit 1; }
value() { "$wine_run" reg query "$1" /v "$2" "$view" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_SZ *//p"; }
talvern() { "$wine_run" "$talvern" "$@" </dev/null | tr -d '\r'; }

# The emulator announces other languages than the voice was registered with.
exec 3<>"/dev/tcp/${control%:*}/${control##*:}"
echo 'languages French|German' >&3
read -r reply <&3
[[ ${reply%$'\r'} == ok* ]] || fail "the emulator's control channel said \"$reply\""
exec 3>&-

output=$(talvern sapi --port "$port") || fail "talvern sapi --port $port: exit status $?"
echo "$output"
grep -qF "SAPI voice's port: $port" <<<"$output" || fail "the port is not told back"
[[ $(value 'HKCU\Software\talvern' SapiPort) == "$port" ]] || fail "the port is not kept under HKCU\\Software\\talvern"
[[ $(value "$token" Language) == '40C;407' ]] || fail "the token's languages are \"$(value "$token" Language)\", not 40C;407"

[[ $(talvern sapi) == "SAPI voice's port: $port" ]] || fail "talvern sapi does not show the port kept"

status=0
talvern sapi --port 'COM8:9600,n,8,1' >/dev/null 2>&1 || status=$?
[[ $status == 5 ]] || fail "a port that cannot be opened: exit status $status, not 5"
[[ $(value 'HKCU\Software\talvern' SapiPort) == "$port" ]] || fail "a refused port replaced the one kept"
echo "port_command_test: passed"
