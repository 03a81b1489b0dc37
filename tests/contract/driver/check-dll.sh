#!/usr/bin/env bash
# The DLL is built for the given processor (i686 or x86_64), exports exactly
# GetTTSInterface as ordinal 1 and GetTTSInterfaceVersion as ordinal 2,
# undecorated, and imports system DLLs only.
#
#   check-dll.sh DLL i686|x86_64
set -euo pipefail
case ${2:-} in
  i686) format=pei-i386 ;;
  x86_64) format=pei-x86-64 ;;
  *) echo "usage: check-dll.sh DLL i686|x86_64" >&2; exit 2 ;;
esac
# Each processor's objdump reads only its own DLLs.
if ! dump=$("$2-w64-mingw32-objdump" -p "$1" 2>&1); then
  echo "not a DLL for $2: $dump"; exit 1
fi
status=0
if ! grep -q "file format $format\$" <<<"$dump"; then
  echo "not a $format DLL: $(grep -m1 'file format' <<<"$dump")"; status=1
fi

base=$(sed -nE 's/.*Ordinal Base ([0-9]+).*/\1/p' <<<"$dump")
# "[ index] name": the ordinal is the ordinal base plus the index.
exports=$(awk '/\[Ordinal\/Name Pointer\] Table/{on=1; next} on && !NF{on=0} on' <<<"$dump" |
  sed -E 's/^\s*\[\s*([0-9]+)\]\s*(.*)$/\1 \2/' |
  while read -r index name; do echo "$((index + base)) $name"; done)
expected=$'1 GetTTSInterface\n2 GetTTSInterfaceVersion'
if [[ "$exports" != "$expected" ]]; then
  echo "exports differ from [$expected]: got [$exports]"; status=1
fi

imports=$(sed -nE 's/^\s*DLL Name: (.*)$/\1/p' <<<"$dump" | tr 'a-z' 'A-Z' | sort -u)
for name in $imports; do
  case "$name" in
    KERNEL32.DLL|USER32.DLL|MSVCRT.DLL|ADVAPI32.DLL) ;;
    *) echo "imports a DLL that is not the system's: $name"; status=1 ;;
  esac
done
[[ $status == 0 ]] && echo "$format" && echo "exports: $(tr '\n' ' ' <<<"$exports")" && echo "imports: $(tr '\n' ' ' <<<"$imports")"
exit $status
