#!/usr/bin/env bash
# Regenerates every sound of the game from nothing but sox (tones, sweeps, plucked strings,
# noise) and espeak-ng (the spoken ball numbers and the few spoken words), and writes them as
# small OGG Vorbis files (mono, 22.05 kHz, low quality) under resources/Audio/:
#   Audio/Music/bgm                 24 s cheerful loop (I-V-vi-IV in C, 120 bpm)
#   Audio/Sound/<effect>            the game's effects (add, click, Bingo, victory, ...)
#   Audio/Sound/<Language>/<1..75>  spoken ball calls for English, Portuguese, Indonesian,
#                                   Thai and Chinese
# The OGG files are committed; this script is only needed to change them.
# Needs: sox (with its Ogg Vorbis format) and espeak-ng: tools/install-deps.sh sound
# usage: tools/sound/make-sounds.sh [--out RESOURCES_DIR] [--only music|effects|voices]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
res="$(cd "$here/../.." && pwd)/resources"
only=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --out) res="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    *) echo "usage: $0 [--out RESOURCES_DIR] [--only music|effects|voices]" >&2; exit 2 ;;
  esac
done
for tool in sox espeak-ng; do
  command -v "$tool" >/dev/null || { echo "make-sounds: $tool is missing (tools/install-deps.sh sound)" >&2; exit 1; }
done

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
sound="$res/Audio/Sound"
music="$res/Audio/Music"
mkdir -p "$sound" "$music"

SR=44100        # synthesis rate; files are written at 22.05 kHz
Q_FX=1          # Vorbis quality of effects and music (-1 .. 10)
Q_VOICE=-1      # Vorbis quality of speech
sx() { sox -R -V1 "$@"; }

# ---- helpers ----------------------------------------------------------------------------------

# tone OUT DURATION SYNTH-ARGS... : one synthesized sound at the working rate
tone() {
  local out="$1" dur="$2"
  shift 2
  sx -n -r "$SR" -c 1 -b 16 "$out" synth "$dur" "$@"
}

# chord OUT DURATION N SYNTH-ARGS... : N generators at once, one per channel (mixed down by a
# "remix -" among the args)
chord() {
  local out="$1" dur="$2" n="$3"
  shift 3
  sx -r "$SR" -c "$n" -n -c 1 -b 16 "$out" synth "$dur" "$@"
}

# silence OUT DURATION
silence() { sx -n -r "$SR" -c 1 -b 16 "$1" trim 0 "$2"; }

# at OUT START IN : IN delayed by START seconds
at() { sx "$3" "$1" pad "$2" 0; }

# mixdown OUT IN... : mixes the inputs (each may be given as "-v VOL file")
mixdown() {
  local out="$1"
  shift
  sx -m "$@" "$out"
}

# level OUT.ogg IN QUALITY TARGET_RMS_DB [EFFECTS...] : applies the effects, brings the sound to
# the target loudness (RMS, with the peak kept under -1.5 dBFS) and writes the OGG, mono 22.05 kHz
level() {
  local out="$1" in="$2" quality="$3" target="$4" pk rms gain
  shift 4
  sx "$in" -c 1 "$tmp/level.wav" "$@" rate 22050
  read -r pk rms < <(sox "$tmp/level.wav" -n stats 2>&1 | awk '/Pk lev dB/ {p = $4} /RMS lev dB/ {r = $4} END {print p, r}')
  gain=$(awk -v p="$pk" -v r="$rms" -v t="$target" 'BEGIN { g = t - r; if (p + g > -1.5) g = -1.5 - p; printf "%.2f", g }')
  sx "$tmp/level.wav" -C "$quality" "$out" gain "$gain"
}

# finish OUT.ogg IN [EFFECTS...] : an effect at the common effect loudness
finish() {
  local out="$1" in="$2"
  shift 2
  level "$out" "$in" "$Q_FX" -17 "$@"
}

# say OUT VOICE TEXT [ESPEAK-ARGS...] : speech at the working rate, silence trimmed
say() {
  local out="$1" voice="$2" text="$3"
  shift 3
  espeak-ng -v "$voice" "$@" -w "$tmp/say.wav" "$text" 2>/dev/null
  sx "$tmp/say.wav" -r "$SR" -c 1 -b 16 "$out" silence 1 0.01 -45d reverse silence 1 0.01 -45d reverse
}

# ---- effects ----------------------------------------------------------------------------------

effects() {
  local t="$tmp/fx"
  mkdir -p "$t"

  # click: a short bright tick for buttons
  tone "$t/a.wav" 0.05 sine 2400-1100 fade l 0 0.05 0.045
  tone "$t/b.wav" 0.05 triangle 1200-600 fade l 0 0.05 0.045
  mixdown "$t/click.wav" -v 0.7 "$t/a.wav" -v 0.5 "$t/b.wav"
  finish "$sound/click.ogg" "$t/click.wav"

  # click_2: a softer, lower tock
  tone "$t/a.wav" 0.08 sine 1100-520 fade l 0 0.08 0.07
  tone "$t/b.wav" 0.08 triangle 550-260 fade l 0 0.08 0.07
  mixdown "$t/click2.wav" -v 0.7 "$t/a.wav" -v 0.6 "$t/b.wav"
  finish "$sound/click_2.ogg" "$t/click2.wav"

  # add: pop and two-note ding (a cell is marked, a reward lands)
  tone "$t/pop.wav" 0.06 sine 400-1300 fade q 0.003 0.06 0.04
  chord "$t/ding.wav" 0.35 2 pluck E6 pluck B6 delay 0 0.045 remix - fade 0 0.35 0.1
  mixdown "$t/add.wav" -v 0.6 "$t/pop.wav" -v 0.9 "$t/ding.wav"
  finish "$sound/add.ogg" "$t/add.wav"

  # add2: a rising bloop (the reward bar fills)
  tone "$t/a.wav" 0.2 sine 480-1150 fade q 0.005 0.2 0.08
  tone "$t/b.wav" 0.2 sine 960-2300 fade q 0.005 0.2 0.08
  mixdown "$t/add2.wav" -v 0.8 "$t/a.wav" -v 0.3 "$t/b.wav"
  finish "$sound/add2.ogg" "$t/add2.wav" tremolo 28 35

  # BingoStar: a high sparkle (a star reaches its counter)
  chord "$t/sp.wav" 0.45 3 sine 2637 sine 3136 sine 3951 delay 0 0.05 0.1 remix - fade 0 0.45 0.3
  finish "$sound/BingoStar.ogg" "$t/sp.wav" reverb 30

  # Bingo: fanfare arpeggio with a spoken "Bingo!"
  chord "$t/arp.wav" 1.3 5 pluck C5 pluck E5 pluck G5 pluck C6 pluck E6 delay 0 0.07 0.14 0.21 0.28 remix - \
    fade 0 1.3 0.5
  chord "$t/brass.wav" 0.9 3 square C5 square E5 square G5 remix - lowpass 2200 fade q 0.05 0.9 0.4
  at "$t/brass2.wav" 0.35 "$t/brass.wav"
  say "$t/v.wav" en-us+f3 "Bingo!" -s 150 -p 70
  sx "$t/v.wav" "$t/v2.wav" pitch 200 reverb 25 pad 0.3 0
  mixdown "$t/bingo.wav" -v 0.7 "$t/arp.wav" -v 0.25 "$t/brass2.wav" -v 1.0 "$t/v2.wav"
  finish "$sound/Bingo.ogg" "$t/bingo.wav"

  # victory: the settlement fanfare, arpeggio up into a held chord
  chord "$t/arp.wav" 0.8 4 pluck G4 pluck C5 pluck E5 pluck G5 delay 0 0.11 0.22 0.33 remix - fade 0 0.8 0.3
  chord "$t/chord.wav" 1.5 4 triangle C5 triangle E5 triangle G5 triangle C6 remix - fade q 0.04 1.5 0.8 \
    tremolo 6 25
  chord "$t/pl.wav" 1.5 3 pluck C6 pluck G6 pluck C7 delay 0 0.05 0.1 remix - fade 0 1.5 0.6
  at "$t/chord2.wav" 0.45 "$t/chord.wav"
  at "$t/pl2.wav" 0.45 "$t/pl.wav"
  mixdown "$t/victory.wav" -v 0.8 "$t/arp.wav" -v 0.5 "$t/chord2.wav" -v 0.5 "$t/pl2.wav"
  finish "$sound/victory.ogg" "$t/victory.wav" reverb 35

  # urgeWord: cash arrives, a "cha-ching"
  tone "$t/cha.wav" 0.09 whitenoise highpass 2500 fade q 0.002 0.09 0.07
  chord "$t/bell.wav" 0.6 3 sine 2093 sine 3136 sine 4186 remix - fade 0 0.6 0.5
  at "$t/bell2.wav" 0.08 "$t/bell.wav"
  chord "$t/bell3.wav" 0.5 2 sine 2637 sine 3951 remix - fade 0 0.5 0.45
  at "$t/bell4.wav" 0.2 "$t/bell3.wav"
  mixdown "$t/urge.wav" -v 0.5 "$t/cha.wav" -v 0.7 "$t/bell2.wav" -v 0.5 "$t/bell4.wav"
  finish "$sound/urgeWord.ogg" "$t/urge.wav"

  # jump_1: a springy boing (the lucky-card box opens)
  tone "$t/j1.wav" 0.38 sine 190-760 fade q 0.005 0.38 0.2
  finish "$sound/jump_1.ogg" "$t/j1.wav" tremolo 14 40

  # jump_2: a quick swoosh up (a card flies)
  tone "$t/a.wav" 0.22 sine 420-1600 fade q 0.005 0.22 0.1
  tone "$t/b.wav" 0.22 pinknoise highpass 1200 lowpass 6000 fade h 0.05 0.22 0.15
  mixdown "$t/j2.wav" -v 0.7 "$t/a.wav" -v 0.35 "$t/b.wav"
  finish "$sound/jump_2.ogg" "$t/j2.wav"

  # get_coin: the classic two-step coin
  tone "$t/a.wav" 0.07 square B5 lowpass 5000
  tone "$t/b.wav" 0.3 square E6 lowpass 5000 fade 0 0.3 0.26
  sx "$t/a.wav" "$t/b.wav" "$t/coin.wav"
  finish "$sound/get_coin.ogg" "$t/coin.wav"

  # slot_machine: reels clatter for a second, then a ding
  tone "$t/tick.wav" 0.02 whitenoise highpass 1500 fade l 0 0.02 0.018
  sx "$t/tick.wav" "$t/tick2.wav" pad 0 0.045 repeat 15
  tone "$t/hum.wav" 1.05 sine 220-440 fade q 0.05 1.05 0.1
  chord "$t/ding.wav" 0.5 2 pluck G6 pluck D7 delay 0 0.04 remix - fade 0 0.5 0.3
  at "$t/ding2.wav" 1.0 "$t/ding.wav"
  mixdown "$t/slot.wav" -v 0.6 "$t/tick2.wav" -v 0.2 "$t/hum.wav" -v 0.8 "$t/ding2.wav"
  finish "$sound/slot_machine.ogg" "$t/slot.wav"

  # fuse: the cards turn and shuffle, a papery whoosh with flicks
  tone "$t/w.wav" 0.4 pinknoise highpass 700 lowpass 5000 fade h 0.12 0.4 0.25
  tone "$t/f.wav" 0.03 whitenoise highpass 3000 fade l 0 0.03 0.025
  sx "$t/f.wav" "$t/f2.wav" pad 0.05 0.04 repeat 3
  mixdown "$t/fuse.wav" -v 0.6 "$t/w.wav" -v 0.5 "$t/f2.wav"
  finish "$sound/fuse.ogg" "$t/fuse.wav"

  # DiskTurn: the prize wheel's ticks, fast for two seconds, then slowing to a stop (about 7 s)
  chord "$t/tk.wav" 0.025 2 sine 1900 sine 3800 remix - fade l 0 0.025 0.022
  local parts=() gap i
  for i in $(seq 0 59); do
    gap=$(awk -v i="$i" 'BEGIN { k = i < 30 ? 0 : i - 30; printf "%.3f", 0.05 + 0.0003 * k * k }')
    sx "$t/tk.wav" "$t/tk_$i.wav" pad 0 "$gap"
    parts+=("$t/tk_$i.wav")
  done
  sx "${parts[@]}" "$t/disk.wav"
  finish "$sound/DiskTurn.ogg" "$t/disk.wav"

  # viewopen / viewclose: a soft whoop up and down
  tone "$t/a.wav" 0.16 sine 330-900 fade q 0.01 0.16 0.08
  tone "$t/b.wav" 0.16 pinknoise highpass 1500 lowpass 5000 fade h 0.04 0.16 0.1
  mixdown "$t/open.wav" -v 0.8 "$t/a.wav" -v 0.2 "$t/b.wav"
  finish "$sound/viewopen.ogg" "$t/open.wav"
  tone "$t/a.wav" 0.16 sine 900-330 fade q 0.01 0.16 0.08
  mixdown "$t/close.wav" -v 0.8 "$t/a.wav" -v 0.2 "$t/b.wav"
  finish "$sound/viewclose.ogg" "$t/close.wav"

  # turnreward: a reward is revealed, a rising sparkle arpeggio
  chord "$t/tr.wav" 0.9 4 pluck G5 pluck C6 pluck E6 pluck G6 delay 0 0.06 0.12 0.18 remix - fade 0 0.9 0.4
  chord "$t/sh.wav" 0.9 2 sine 3136 sine 4186 delay 0.2 0.26 remix - fade 0 0.9 0.5
  mixdown "$t/turn.wav" -v 0.8 "$t/tr.wav" -v 0.25 "$t/sh.wav"
  finish "$sound/turnreward.ogg" "$t/turn.wav" reverb 30

  # transform_1: a magic shimmer rising
  chord "$t/a.wav" 0.7 2 sine 600-1800 sine 900-2700 remix - fade q 0.05 0.7 0.3
  finish "$sound/transform_1.ogg" "$t/a.wav" tremolo 18 60 chorus 0.6 0.8 40 0.4 0.25 2 -t

  # shutdown: a switch turning off, two notes down
  tone "$t/a.wav" 0.07 sine 880 fade q 0.003 0.07 0.02
  tone "$t/b.wav" 0.14 sine 440 fade q 0.003 0.14 0.1
  sx "$t/a.wav" "$t/b.wav" "$t/off.wav"
  finish "$sound/shutdown.ogg" "$t/off.wav"

  # fail: a gentle wah-wah-wah down
  local n idx=0 seq_parts=()
  for n in G4 F#4 F4; do
    tone "$t/fl_$idx.wav" 0.32 sawtooth "$n" lowpass 1400 fade q 0.02 0.32 0.08
    seq_parts+=("$t/fl_$idx.wav")
    idx=$((idx + 1))
  done
  tone "$t/fl_last.wav" 0.9 sawtooth E4 lowpass 1200 fade q 0.02 0.9 0.5 tremolo 5 40
  sx "${seq_parts[@]}" "$t/fl_last.wav" "$t/fail.wav"
  finish "$sound/fail.ogg" "$t/fail.wav"

  # appear_1: a little pop with a glint
  tone "$t/a.wav" 0.12 sine 300-1250 fade q 0.003 0.12 0.06
  tone "$t/b.wav" 0.25 sine 2637 fade 0 0.25 0.22
  at "$t/b2.wav" 0.06 "$t/b.wav"
  mixdown "$t/app.wav" -v 0.8 "$t/a.wav" -v 0.3 "$t/b2.wav"
  finish "$sound/appear_1.ogg" "$t/app.wav"

  # ReadyGo: "Ready... Go!" with a beep under each word
  say "$t/r.wav" en-us+f3 "Ready?" -s 140 -p 65
  say "$t/g.wav" en-us+f3 "Go!" -s 140 -p 75
  sx "$t/r.wav" "$t/r2.wav" pitch 150
  sx "$t/g.wav" "$t/g2.wav" pitch 200 pad 0.95 0
  tone "$t/b1.wav" 0.18 sine E5 fade q 0.005 0.18 0.1
  chord "$t/b2.wav" 0.45 2 sine C6 sine G6 remix - fade q 0.005 0.45 0.3
  at "$t/b3.wav" 0.95 "$t/b2.wav"
  mixdown "$t/rg.wav" -v 1.0 "$t/r2.wav" -v 1.0 "$t/g2.wav" -v 0.3 "$t/b1.wav" -v 0.35 "$t/b3.wav"
  finish "$sound/ReadyGo.ogg" "$t/rg.wav" reverb 20
}

# ---- music ------------------------------------------------------------------------------------

# 12 bars of 4 beats at 120 bpm (24 s): I V vi IV, I V vi IV, vi IV ii V; the last bar leads
# back into the first, so the file loops.
CHORDS=(C G Am F C G Am F Am F Dm G)
declare -A ROOT=([C]=C [G]=G [Am]=A [F]=F [Dm]=D [Em]=E)
declare -A TONES=([C]="C E G" [G]="G B D" [Am]="A C E" [F]="F A C" [Dm]="D F A" [Em]="E G B")
# melody, one note per beat ("-" rests), an easy tune in C major
MELODY=(E5 G5 C6 G5  D5 G5 B5 G5  C5 E5 A5 E5  F5 A5 C6 A5
        E5 G5 E5 C5  D5 B4 D5 G5  A5 G5 E5 C5  F5 E5 D5 -
        C6 B5 A5 E5  C6 A5 F5 C5  D5 F5 A5 F5  G5 F5 D5 B4)

music_loop() {
  local t="$tmp/mu"
  mkdir -p "$t"
  local step=0.25 beat=0.5
  local bass=() arp=() mel=() drums=() chord root notes i j n f
  silence "$t/rest_s.wav" "$step"
  silence "$t/rest_b.wav" "$beat"
  tone "$t/kick.wav" "$step" sine 130-45 fade l 0 "$step" 0.2
  tone "$t/hat.wav" 0.05 whitenoise highpass 7000 fade l 0 0.05 0.045 vol 0.5 pad 0 0.2
  tone "$t/snare.wav" 0.14 whitenoise highpass 900 lowpass 6000 fade l 0 0.14 0.13 pad 0 0.11
  for ((i = 0; i < ${#CHORDS[@]}; i++)); do
    chord="${CHORDS[$i]}"
    root="${ROOT[$chord]}"
    read -r -a notes <<<"${TONES[$chord]}"
    # bass: root, fifth, root, fifth (quarter notes)
    for n in "${root}2" "${notes[2]}2" "${root}2" "${notes[2]}2"; do
      f="$t/bass_$n.wav"
      [[ -f "$f" ]] || tone "$f" "$beat" pluck "$n" fade 0 "$beat" 0.05 bass +6
      bass+=("$f")
    done
    # arpeggio: eighth notes up and down the chord
    for n in "${notes[0]}4" "${notes[1]}4" "${notes[2]}4" "${notes[0]}5" "${notes[2]}4" "${notes[1]}4" \
             "${notes[0]}4" "${notes[1]}4"; do
      f="$t/arp_$n.wav"
      [[ -f "$f" ]] || tone "$f" "$step" pluck "$n" fade 0 "$step" 0.04
      arp+=("$f")
    done
    # melody: a bell made of a plucked note and a soft sine an octave up
    for ((j = 0; j < 4; j++)); do
      n="${MELODY[$((i * 4 + j))]}"
      if [[ "$n" == "-" ]]; then
        mel+=("$t/rest_b.wav")
        continue
      fi
      f="$t/mel_$n.wav"
      if [[ ! -f "$f" ]]; then
        tone "$t/m1.wav" "$beat" pluck "$n" fade 0 "$beat" 0.06
        tone "$t/m2.wav" "$beat" sine "$n" fade q 0.01 "$beat" 0.4
        mixdown "$f" -v 0.9 "$t/m1.wav" -v 0.25 "$t/m2.wav"
      fi
      mel+=("$f")
    done
    # drums: kick on 1 and 3, snare on 2 and 4, hats on the off-beats
    drums+=("$t/kick.wav" "$t/hat.wav" "$t/snare.wav" "$t/hat.wav" "$t/kick.wav" "$t/hat.wav" "$t/snare.wav" "$t/hat.wav")
  done
  sx "${bass[@]}" "$t/bass.wav"
  sx "${arp[@]}" "$t/arp.wav"
  sx "${mel[@]}" "$t/mel.wav"
  sx "${drums[@]}" "$t/drums.wav"
  mixdown "$t/loop.wav" -v 0.55 "$t/bass.wav" -v 0.3 "$t/arp.wav" -v 0.55 "$t/mel.wav" -v 0.35 "$t/drums.wav"
  # Two copies with a light reverb; the second copy carries the first one's tail into its
  # start, so cutting it out gives a seamless loop.
  sx "$t/loop.wav" "$t/loop.wav" "$t/twice.wav"
  sx "$t/twice.wav" "$t/wet.wav" reverb 25 50 60 trim 24 24
  level "$music/bgm.ogg" "$t/wet.wav" "$Q_FX" -20
}

# ---- spoken ball calls ------------------------------------------------------------------------

# Thai numbers are spelled in espeak-ng's Thai phonemes: its Thai voice reads digits one by
# one and its Thai spelling rules are incomplete.
TH_DIGIT=("s'u3n" "n'u5eng" "s'o5ng" "s'a3m" "s'i5" "h'a3" "h'o3k" "ch'e3t" "p'a3et" "k'a5o")
thai_number() {
  local n=$1 tens=$(($1 / 10)) units=$(($1 % 10)) out=""
  if ((tens == 1)); then
    out="s'i3p"
  elif ((tens == 2)); then
    out="j'i3 s'i3p"
  elif ((tens > 2)); then
    out="${TH_DIGIT[$tens]} s'i3p"
  fi
  if ((units == 1 && tens > 0)); then
    out="$out 'e3t"
  elif ((units > 0)); then
    out="$out ${TH_DIGIT[$units]}"
  fi
  echo "[[${out# }]]"
  : "$n"
}

column_letter() {
  local n=$1
  local letters=(B I N G O)
  echo "${letters[$(((n - 1) / 15))]}"
}

voices() {
  local t="$tmp/vo"
  mkdir -p "$t"
  local lang voice text n dir
  for lang in English Portuguese Indonesian Thai Chinese; do
    case "$lang" in
      English) voice=en-us+f3 ;;
      Portuguese) voice=pt-br+f3 ;;
      Indonesian) voice=id+f3 ;;
      Thai) voice=th+f3 ;;
      Chinese) voice=cmn+f3 ;;
    esac
    dir="$sound/$lang"
    mkdir -p "$dir"
    for n in $(seq 1 75); do
      case "$lang" in
        English) text="$(column_letter "$n"), $n" ;;
        Thai) text="$(thai_number "$n")" ;;
        *) text="$n" ;;
      esac
      say "$t/n.wav" "$voice" "$text" -s 145 -p 60
      level "$dir/$n.ogg" "$t/n.wav" "$Q_VOICE" -18 pad 0.02 0.08
    done
  done
}

case "$only" in
  "") effects; music_loop; voices ;;
  effects) effects ;;
  music) music_loop ;;
  voices) voices ;;
  *) echo "make-sounds: --only takes music, effects or voices" >&2; exit 2 ;;
esac
echo "make-sounds: wrote $(find "$res/Audio" -name '*.ogg' | wc -l) files, $(du -sh "$res/Audio" | cut -f1) in $res/Audio"
