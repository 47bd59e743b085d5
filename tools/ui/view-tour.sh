#!/usr/bin/env bash
# Plays a tour of the game's and the SDK's views offscreen, once per language, against a local
# mox-devserver, and saves a screenshot of each view: the main view, the settings, the shop,
# the fly box reward, the SDK slot and its reward, the cash-out view, the account form, the
# queue announcement and the accelerate game. Then it draws one contact sheet per language
# (tools/ui/view-sheets.sh).
# usage: tools/ui/view-tour.sh BUILD_DIR [OUT_DIR]   (default OUT_DIR: /tmp/bingo-views)
# Writes OUT_DIR/shots/<Language>/NN-view.png and OUT_DIR/sheets/sheet-<Language>.png. The
# offscreen run has no display, so the links show their toast.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "${1:?usage: tools/ui/view-tour.sh BUILD_DIR [OUT_DIR]}" && pwd)"
out="${2:-/tmp/bingo-views}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

secrets=$("$root/tools/make-dev-secret.sh")
address_file=$(mktemp)
"$build/app/mox-devserver" --port 0 --secret-file "$secrets" >"$address_file" 2>"$out/mox-devserver.log" &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -f "$address_file"' EXIT
address=""
for _ in $(seq 1 100); do
  address=$(head -n 1 "$address_file" | grep -oE 'https?://[^ ]+' || true)
  [[ -n "$address" ]] && break
  sleep 0.05
done
[[ -n "$address" ]] || { echo "view-tour: mox-devserver did not start" >&2; exit 1; }

V=GameRoot/GUI/UIRoot/ViewLayer
S=MoxSDK/Views
level() {
  echo "play-level 1"
  echo "wait-view LevelView 15"
  echo "wait 3"
  for _ in $(seq 1 120); do printf 'tap-drawn\ntake-prize\nwait 2\n'; done
  echo "wait-view SettleView 60"
  echo "wait 1"
  echo "tap $V/SettleView/Panel/BtnReceive"
  echo "wait 4"
  echo "close-view LuckCardView"
  echo "wait 1"
}
tour() {  # $1: language name, $2: taps on the language button from English
  local lang=$1 taps=$2
  echo "wait-view MainView 60"
  echo "wait 1"
  echo "close-view SigninView"
  echo "wait 1"
  echo "tap $V/MainView/Right/BtnSetting"
  echo "wait 1"
  for _ in $(seq 1 "$taps"); do echo "tap $V/SettingView/Panel/Language/BtnLanguage"; echo "wait 0.6"; done
  echo "screenshot $lang/02-settings.png"
  echo "tap $V/SettingView/Panel/BtnContact"  # no display: the link says so in a toast
  echo "wait 0.4"
  echo "screenshot $lang/02-settings-toast.png"
  echo "wait 3"
  echo "tap $V/SettingView/Panel/BtnClose"
  echo "wait 1"
  echo "screenshot $lang/01-main.png"
  echo "tap $V/MainView/Left/BtnShop"
  echo "wait 1"
  echo "screenshot $lang/03-shop.png"
  echo "tap $V/ShopView/Panel/BtnClose"
  echo "wait 1"
  echo "wait-view LuckCardView 70"  # the online box's first stage ends: the lucky cards open
  echo "wait 2"
  echo "screenshot $lang/04-lucky-cards.png"
  echo "close-view LuckCardView"
  echo "wait 1"
  echo "wait-object $V/MainView/FlyBox/Bubble 200"
  echo "wait 3"
  echo "tap $V/MainView/FlyBox/Bubble"
  echo "wait-view FlyBoxRewardView 5"
  echo "wait 1"
  echo "screenshot $lang/05-flybox.png"
  echo "tap $V/FlyBoxRewardView/Panel/BtnClose"
  echo "wait 1"
  echo "tap $V/MainView/Right/BtnSlot"
  echo "wait-object $S/SlotView/Panel/BtnSpin 10"
  echo "wait 1"
  echo "screenshot $lang/06-slot.png"
  echo "tap $S/SlotView/Panel/BtnSpin"
  echo "wait-object $S/SlotRewardView/Panel/BtnClose 30"
  echo "wait 1"
  echo "screenshot $lang/07-slot-reward.png"
  echo "tap $S/SlotRewardView/Panel/BtnClose"
  echo "wait 1"
  echo "tap $S/SlotView/Panel/BtnClose"
  echo "wait 1"
  level
  echo "tap $V/MainView/Right/BtnCashOut"
  echo "wait 1"
  echo "screenshot $lang/08-cashout.png"
  echo "tap $S/WithdrawView/Container/Gear2/PnlNotUnlock/BtnCashOut"
  echo "wait 1"
  echo "screenshot $lang/09-account.png"
  echo "tap $S/InformationView/Panel/EditorName"
  echo "type \"Ann Lee\""
  echo "tap $S/InformationView/Panel/EditorEmail"
  echo "type ann.lee@example.org"
  echo "tap $S/InformationView/Panel/EditorAccount"
  echo "type ann.lee@example.org"
  echo "tap $S/InformationView/Panel/BtnClaim"
  echo "wait 1"
  echo "screenshot $lang/10-cashout-condition.png"
  echo "tap $S/WithdrawView/Top/BtnClose"
  echo "wait 1"
  level
  echo "tap $V/MainView/Right/BtnCashOut"
  echo "wait 1"
  echo "screenshot $lang/11-queue.png"
  echo "tap $S/PeopleTipsView/Panel/BtnOk"
  echo "wait 1"
  echo "tap $S/WithdrawView/Container/Gear2/PnlAccelerate/BtnAccelerate"
  echo "wait 1"
  echo "screenshot $lang/12-accelerate.png"
  echo "quit"
}

status=0
taps=0
for lang in English Portuguese Indonesian Thai Chinese; do
  script="$out/$lang.script"
  tour "$lang" "$taps" >"$script"
  data=$(mktemp -d)
  if env -u DISPLAY -u WAYLAND_DISPLAY "$build/app/bingo" --fast --seed 3 --server "$address" --data-dir "$data" \
    --screenshot-dir "$out/shots" --script "$script" >"$out/$lang.log" 2>&1; then
    echo "view-tour: $lang: $out/shots/$lang"
  else
    echo "view-tour: $lang failed (see $out/$lang.log)" >&2
    status=1
  fi
  rm -rf "$data"
  taps=$((taps + 1))
done
"$here/view-sheets.sh" "$out/shots" "$out/sheets"
exit $status
