#!/bin/sh
# Checks the include directions between the top folders: engine/ (with engine/core, the layer
# shared by the framework and the SDK) includes no other layer; the SDK includes neither
# framework/ nor game/; framework/ includes no game/; scratch/ links the framework and the SDK
# only. Prints every offending line and fails when there is one.
cd "${1:-.}" || exit 2
status=0
check() {  # folder, forbidden include prefixes...
  folder=$1
  shift
  for prefix in "$@"; do
    if grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]+\"$prefix/" "$folder" --include='*.h' --include='*.cpp'; then
      echo "layering: $folder/ must not include $prefix/ headers" >&2
      status=1
    fi
  done
}
check engine framework sdk game scratch app
check sdk framework game scratch app
check framework game scratch app
check scratch game app
check game app
exit $status
