#!/usr/bin/env bash
# regsvr32 and regsvr32 /u on the engine DLL, as a user runs them, in the
# tests' Wine prefix, and what they leave in the registry read back.
#
#   voice_registration.sh register|unregister WINE_RUN DLL BITS
#
# WINE_RUN runs a Windows program in the prefix; DLL is the engine's
# Windows path, BITS its build's (32 or 64): the registry view it lands in,
# which reg is told, since Wine's reg may be the other bitness's.
set -euo pipefail
action=${1:?register or unregister}
wine_run=${2:?the Wine runner}
dll=${3:?the DLL}
view=/reg:${4:?32 or 64}
token='HKLM\SOFTWARE\Microsoft\Speech\Voices\Tokens\TALVERN'
class='HKLM\Software\Classes\CLSID\{9C8496CB-B7F1-4B92-BA2B-E5A59C439CCF}'

fail() { echo "voice_registration: $*" >&2; exit 1; }
value() { "$wine_run" reg query "$1" /v "$2" "$view" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_SZ *//p"; }
default_value() { "$wine_run" reg query "$1" /ve "$view" 2>/dev/null | tr -d '\r' | sed -n 's/^ *(Default) *REG_SZ *//p'; }
exists() { "$wine_run" reg query "$1" "$view" >/dev/null 2>&1; }
expect() {
  local what=$1 got=$2 wanted=$3
  [[ $got == "$wanted" ]] || fail "$what: \"$got\", not \"$wanted\""
  echo "voice_registration: $what: $got"
}

case $action in
  register)
    "$wine_run" regsvr32 /s "$dll" || fail "regsvr32 $dll: exit status $?"
    expect "token" "$(default_value "$token")" TALVERN
    expect "token's class" "$(value "$token" CLSID)" '{9C8496CB-B7F1-4B92-BA2B-E5A59C439CCF}'
    expect "Name" "$(value "$token\\Attributes" Name)" TALVERN
    expect "Gender" "$(value "$token\\Attributes" Gender)" Male
    expect "Age" "$(value "$token\\Attributes" Age)" Adult
    expect "Vendor" "$(value "$token\\Attributes" Vendor)" talvern
    expect "Language" "$(value "$token\\Attributes" Language)" '409;809;407'
    expect "the class's server" "$(default_value "$class\\InprocServer32")" "${dll//\//\\}"
    expect "its threading model" "$(value "$class\\InprocServer32" ThreadingModel)" Both
    ;;
  unregister)
    "$wine_run" regsvr32 /u /s "$dll" || fail "regsvr32 /u $dll: exit status $?"
    for key in "$token" "$class"; do
      if exists "$key"; then fail "$key is still there"; fi
    done
    echo "voice_registration: the token and the class are gone"
    # Again: nothing left to remove is no failure.
    "$wine_run" regsvr32 /u /s "$dll" || fail "a second regsvr32 /u: exit status $?"
    ;;
  *) fail "register or unregister, not $action" ;;
esac
