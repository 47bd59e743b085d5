#!/usr/bin/env bash
# Creates the private settings file with the request-signing secrets shared by the game and
# mox-devserver, unless it exists already, and prints its path. The secrets are fresh random
# letters and digits (18 for the test environment, 16 for release); they are never printed.
# usage: tools/make-dev-secret.sh        (honours XDG_CONFIG_HOME, else ~/.config)
set -euo pipefail

config_home=${XDG_CONFIG_HOME:-}
if [[ -z "$config_home" || "$config_home" != /* ]]; then
  config_home="$HOME/.config"
fi
dir="$config_home/bingo"
file="$dir/secrets.json"

# Random letters and digits from the kernel's generator.
random_alnum() {
  local n=$1 out=""
  while [[ ${#out} -lt $n ]]; do
    out+=$(head -c 256 /dev/urandom | LC_ALL=C tr -dc 'A-Za-z0-9')
  done
  printf '%s' "${out:0:$n}"
}

umask 077
mkdir -p "$dir"
chmod 700 "$dir"
if [[ ! -e "$file" ]]; then
  tmp=$(mktemp "$dir/.secrets.XXXXXX")
  printf '{\n  "MOX_DEBUG_SECRET_KEY": "%s",\n  "MOX_RELEASE_SECRET_KEY": "%s"\n}\n' \
    "$(random_alnum 18)" "$(random_alnum 16)" > "$tmp"
  chmod 600 "$tmp"
  mv -n "$tmp" "$file"
  rm -f "$tmp"
fi
mode=$(stat -c '%a' "$file")
if [[ "$mode" != "600" && "$mode" != "400" ]]; then
  echo "make-dev-secret: $file has mode $mode; it must be private to you (chmod 600 \"$file\")" >&2
  exit 1
fi
echo "$file"
