#!/bin/sh
# Checks that every tracked C++ file is formatted by the committed .clang-format: prints the
# drifting lines and fails when there is one. Format a file with `clang-format -i FILE`.
cd "${1:-.}" || exit 2
command -v clang-format >/dev/null || { echo "format: clang-format is not installed (tools/install-deps.sh)" >&2; exit 2; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z '*.cpp' '*.h'
else
  find engine framework sdk scratch game sim app tests bench tools \( -name '*.cpp' -o -name '*.h' \) -print0
fi | xargs -0 -n 50 -P 4 clang-format --dry-run --Werror
