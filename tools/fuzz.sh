#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for SECONDS (default 10) on a working copy of its
# seed corpus (drawn from the shipped files and tests/fuzz/seeds). A crash, leak, sanitizer
# report or hang stops that target, keeps the input under build/fuzz/artifacts and makes the
# script exit non-zero. Installs clang and the libFuzzer runtime with apt-get when missing.
# usage: tools/fuzz.sh [SECONDS] [TARGET...]     (targets: fuzz_* names; default all)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
shift || true
build=${BINGO_FUZZ_BUILD_DIR:-build/fuzz}
jobs=$(nproc 2>/dev/null || echo 2)

tools/install-deps.sh
fuzz_packages=(clang libclang-rt-14-dev)
missing=()
for p in "${fuzz_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  sudo=""; [[ $(id -u) -ne 0 ]] && sudo="sudo"
  echo "fuzz: installing ${missing[*]}" >&2
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# clang 14 cannot emit the function-type check of UBSan for coroutines with coverage on.
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DBINGO_SANITIZE=OFF -DBINGO_TESTS=OFF -DBINGO_BENCH=OFF -DBINGO_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j"$jobs" --target fuzz_all

# Seeds of each target: shipped files, and the hand-made ones under tests/fuzz/seeds.
seed() {
  local target=$1 dir=$2
  case $target in
    fuzz_automation_script) cp tools/*.script tests/e2e/scripts/* tests/e2e/level/*.script "$dir" ;;
    fuzz_composite_format)
      # every text of the two language tables that holds a format field, one per file
      local n=0
      while IFS= read -r text; do
        n=$((n + 1)); printf '%s' "$text" >"$dir/text$n"
      done < <(grep -ohE '"[^"]*\{[^"]*"' resources/Language/Language.json resources/MoxSDK/Configs/SDKLanguage.json |
        sed 's/^"//; s/"$//' | sort -u)
      ;;
    fuzz_game_tables) cp resources/Config/*.json "$dir" ;;
    fuzz_sdk_tables) cp resources/MoxSDK/Configs/*.json "$dir" ;;
    fuzz_template) find resources/UI resources/MoxSDK/Views -name '*.json' -exec cp --backup=numbered {} "$dir" \; ;;
    fuzz_stored_records) cp tests/fuzz/seeds/stored_records/* "$dir" ;;
    fuzz_native_answer) cp tests/fuzz/seeds/native_answer/* "$dir" ;;
    fuzz_server_answer) cp tests/fuzz/seeds/server_answer/* "$dir" ;;
  esac
}

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for f in tests/fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
mkdir -p "$build/artifacts"
failed=0
printf '%-24s %10s  %s\n' target inputs result
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  rm -rf "$corpus"; mkdir -p "$corpus"
  seed "$t" "$corpus"
  log="$build/$t.log"
  status=ok
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} "$build/tests/fuzz/$t" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/artifacts/$t-" "$corpus" \
    >"$log" 2>&1 || { status="FAILED (see $log)"; failed=1; }
  runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
  printf '%-24s %10s  %s\n' "$t" "$runs" "$status"
done
exit $failed
