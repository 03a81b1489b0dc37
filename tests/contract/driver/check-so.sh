#!/usr/bin/env bash
# The Linux library exports only the two entry points and holds no
# STB_GNU_UNIQUE symbol, which would keep dlclose from unloading it.
set -euo pipefail
lib=$1
status=0
exports=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TDBRVWuiI]$/ {print $3}' | sort)
expected=$'GetTTSInterface\nGetTTSInterfaceVersion'
if [[ "$exports" != "$expected" ]]; then
  echo "exports differ: got [$exports]"; status=1
fi
if readelf --dyn-syms -W "$lib" | grep -q UNIQUE; then
  echo "the library holds STB_GNU_UNIQUE symbols:"; readelf --dyn-syms -W "$lib" | grep UNIQUE; status=1
fi
[[ $status == 0 ]] && echo "exports: $(tr '\n' ' ' <<<"$exports")"
exit $status
