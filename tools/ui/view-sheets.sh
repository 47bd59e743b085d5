#!/usr/bin/env bash
# Draws one contact sheet per language from folders of view screenshots: those of the view
# text tests (BUILD/test-screenshots/views/<Language>/, written by ViewTextFitTest and
# SdkViewTextFitTest) or of tools/ui/view-tour.sh. Uses the art review tool
# (tools/art/contact_sheet.cpp), built on first use.
# usage: tools/ui/view-sheets.sh SHOTS_DIR [OUT_DIR]   (default OUT_DIR: SHOTS_DIR/../sheets)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
shots="$(cd "${1:?usage: tools/ui/view-sheets.sh SHOTS_DIR [OUT_DIR]}" && pwd)"
out="${2:-$shots/../sheets}"
mkdir -p "$out"
tool="$out/contact_sheet"
if [[ ! -x "$tool" || "$root/tools/art/contact_sheet.cpp" -nt "$tool" ]]; then
  # shellcheck disable=SC2046
  g++ -std=c++20 -O2 -o "$tool" "$root/tools/art/contact_sheet.cpp" $(pkg-config --cflags --libs sdl2 SDL2_image SDL2_ttf)
fi
BINGO_SHEET_CELL="${BINGO_SHEET_CELL:-270x480}" SDL_VIDEODRIVER=dummy "$tool" "$shots" "$out" >/dev/null
echo "view-sheets: $(cd "$out" && pwd)/sheet-<Language>.png"
