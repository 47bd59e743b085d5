#!/bin/sh
# Checks the include directions between the folders. The layers: engine/ (with engine/core,
# the layer shared by the framework and the SDK) includes no other layer, and only its SDL2
# backends (engine/sdl, the target engine_sdl) include engine/sdl; the SDK includes neither
# framework/ nor game/; framework/ includes no game/; scratch/ links the framework and the SDK
# only; game/ includes no program; sim/ is the simulator's library, included by no layer and
# drawing nothing through SDL. Inside game/: game/common/ (tables, event names, shared types)
# includes no other game folder, game/economy/ only game/common/, and game/launch/ (the
# start-up that wires everything) is included by none. Prints every offending line and fails
# when there is one.
cd "${1:-.}" || exit 2
status=0
check() {  # folder, forbidden include prefixes... (FOLDER_EXCLUDE: a sub-folder name to skip)
  folder=$1
  shift
  for prefix in "$@"; do
    if grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]+\"$prefix/" "$folder" --include='*.h' --include='*.cpp' \
      ${FOLDER_EXCLUDE:+--exclude-dir="$FOLDER_EXCLUDE"}; then
      echo "layering: $folder/ must not include $prefix/ headers" >&2
      status=1
    fi
  done
}
check engine framework sdk game scratch sim app
FOLDER_EXCLUDE=sdl check engine engine/sdl
check sdk framework game scratch sim app engine/sdl
check framework game scratch sim app engine/sdl
check scratch game sim app engine/sdl
check game sim app engine/sdl
check sim app engine/sdl
check game/common game/bingo game/features game/economy game/launch
check game/economy game/bingo game/features game/launch
check game/bingo game/launch
check game/features game/launch
exit $status
