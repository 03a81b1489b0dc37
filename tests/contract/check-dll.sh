#!/usr/bin/env bash
# The DLL exports exactly GetTTSInterface as ordinal 1 and
# GetTTSInterfaceVersion as ordinal 2, undecorated, and imports system DLLs only.
set -euo pipefail
dump=$(i686-w64-mingw32-objdump -p "$1")
status=0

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
[[ $status == 0 ]] && echo "exports: $(tr '\n' ' ' <<<"$exports")" && echo "imports: $(tr '\n' ' ' <<<"$imports")"
exit $status
