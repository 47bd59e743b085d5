#!/usr/bin/env bash
# Builds the art review tool and renders the contact sheets of every sprite under resources/
# and the mock screens of tools/art/mocks/*.layout into a folder (default /tmp/bingo-art).
# usage: tools/art/contact-sheet.sh [out-dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="${1:-/tmp/bingo-art}"
mkdir -p "$out"
bin="$out/contact_sheet"
if [[ ! -x "$bin" || "$here/contact_sheet.cpp" -nt "$bin" ]]; then
  # shellcheck disable=SC2046
  g++ -std=c++20 -O2 -Wall -Wextra -o "$bin" "$here/contact_sheet.cpp" $(pkg-config --cflags --libs sdl2 SDL2_image SDL2_ttf)
fi
shopt -s nullglob
SDL_VIDEODRIVER=dummy "$bin" "${BINGO_ART_RESOURCES:-$root/resources}" "$out" "$here"/mocks/*.layout
