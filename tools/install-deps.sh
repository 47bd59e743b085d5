#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, skipping any that are
# already installed. Safe to run again; does nothing when everything is present.
# usage: tools/install-deps.sh [build|run|test]   (all three need the same set today)
#        tools/install-deps.sh sound               (only the tools that regenerate the committed
#                                                  sounds, tools/sound/make-sounds.sh)
set -euo pipefail

# The generated OGG files are committed, so these are needed only to make them again.
sound_packages=(espeak-ng sox libsox-fmt-base)

packages=(
  build-essential cmake ninja-build pkg-config git ca-certificates
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev zlib1g-dev
  nlohmann-json3-dev libfmt-dev libspdlog-dev libsqlite3-dev
  libcurl4-openssl-dev libssl-dev libcpp-httplib-dev libtweeny-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libicu-dev
  clang-format clang-tidy
  fonts-dejavu-core fonts-thai-tlwg fonts-wqy-microhei
  tzdata
  chromium
  slurm-wlm munge parallel
)
if [[ "${1:-}" == "sound" ]]; then packages=("${sound_packages[@]}"); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=""
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "install-deps: need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
