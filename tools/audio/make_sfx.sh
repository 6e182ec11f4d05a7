#!/usr/bin/env bash
# Synthesises one sound effect from its recipe:
#   make_sfx.sh RECIPE.sh OUTPUT.wav
#
# A recipe (tools/audio/sfx/<name>.sh) is a short bash file that builds its sound out of the
# layers below, one line each, and ends with a `mix` of them; `peak DB` sets the level the
# finished sound peaks at (dBFS). Everything is made here with sox: no recorded samples. Noise comes from a fixed
# seed, so a rebuild gives the same sound.
#
# Layers (times in milliseconds, levels in dB, pan from -100 = left to 100 = right):
#   burst  NAME LENGTH COLOUR ATTACK [EFFECT...]   a noise burst (white, pink, brown) that fades
#                                                  in over ATTACK and out over the rest
#   tone   NAME LENGTH FREQ DECAY [EFFECT...]      a sine (or sweep "200:120") fading out over DECAY
#   grains NAME START SPREAD COUNT LOW HIGH LOUD   COUNT tiny noise grains from START over SPREAD,
#                                                  fading over SPREAD, band-passed LOW-HIGH Hz,
#                                                  the loudest at LOUD dB: the crackle of snow
#   creak  NAME LENGTH RATE1 RATE2 RESONANCE       a stick-slip pulse train sweeping RATE1 to
#                                                  RATE2 pulses a second through a resonance
#   clinks NAME START SPREAD COUNT                 small metallic clinks of a chain
#   mix    NAME:START:LEVEL[:PAN] ...              the layers placed in time and mixed in stereo
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

[[ $# -eq 2 ]] || die "usage: make_sfx.sh RECIPE.sh OUTPUT.wav"
recipe=$1
out=$2
[[ -f $recipe ]] || die "$recipe: no such file"
need_sox

readonly rate=44100
make_scratch "$out"

# A small linear congruential generator: the same numbers on every machine and bash version.
seed=$(cksum <<<"$(basename "$recipe" .sh)" | cut -d' ' -f1)
# rnd LOW HIGH: an integer from LOW to HIGH, in `r`.
rnd() {
  seed=$(((seed * 1103515245 + 12345) % 2147483648))
  r=$(($1 + (seed / 65536) % ($2 - $1 + 1)))
}

# seconds MILLISECONDS: the same time in seconds, for sox.
seconds() {
  printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000))
}

# mix_inputs OUTPUT [EFFECT...]: sox the "-v LEVEL FILE" triples in `inputs` into OUTPUT, mixing
# them when there is more than one (sox -m wants two at least).
mix_inputs() {
  local dest=$1
  shift
  if ((${#inputs[@]} > 3)); then
    sx -m "${inputs[@]}" -e floating-point "$dest" "$@"
  else
    sx "${inputs[@]}" -e floating-point "$dest" "$@"
  fi
}

layer() {
  echo "$scratch/$1.wav"
}

gen() {
  local name=$1
  shift
  sx -n -r "$rate" -c 1 -e floating-point "$(layer "$name")" "$@"
}

burst() {
  local name=$1 len=$2 colour=$3 attack=$4
  shift 4
  # Each layer starts at its own place in the noise: sox -R gives every run the same sequence.
  rnd 0 500
  gen "$name" synth "$(seconds $((len + r)))" "${colour}noise" trim "$(seconds "$r")" gain -6 "$@" \
    fade q "$(seconds "$attack")" "$(seconds "$len")" "$(seconds $((len - attack)))"
}

tone() {
  local name=$1 len=$2 freq=$3 decay=$4
  shift 4
  gen "$name" synth "$(seconds "$len")" sine "$freq" gain -6 "$@" \
    fade h 0.002 "$(seconds "$len")" "$(seconds "$decay")"
}

grains() {
  local name=$1 start=$2 spread=$3 count=$4 low=$5 high=$6 loud=$7
  local inputs=() i t len level skip
  for ((i = 0; i < count; i++)); do
    rnd 0 1000
    t=$((start + spread * r / 1000))
    rnd 1 3
    len=$r
    rnd 0 400
    skip=$r
    rnd 0 150
    level=$((loud * 10 - (t - start) * 120 / (spread + 1) - r))   # tenths of a dB
    inputs+=(-v "$(awk -v l="$level" 'BEGIN { printf "%.4f", 10 ^ (l / 200) }')"
      "|sox -R -V1 -n -r $rate -c 1 -e floating-point -p synth $(seconds $((len + skip))) whitenoise trim $(seconds "$skip") fade p 0 $(seconds "$len") $(seconds "$len") pad $(seconds "$t")")
  done
  mix_inputs "$(layer "$name")" sinc "$low-$high"
}

creak() {
  local name=$1 len=$2 rate1=$3 rate2=$4 resonance=$5
  # Each narrow pulse is one catch and slip of metal on metal; the band-pass gives it the voice
  # of the hook, the tremolo the unevenness of the movement.
  gen "$name" synth "$(seconds "$len")" square "$rate1:$rate2" 0 0 3 gain -6 \
    highpass 150 bandpass "$resonance" 3q lowpass 3000 \
    tremolo 7 40 fade h "$(seconds $((len / 4)))" "$(seconds "$len")" "$(seconds $((len / 3)))"
}

clinks() {
  local name=$1 start=$2 spread=$3 count=$4
  local inputs=() i t f1 f2 level
  for ((i = 0; i < count; i++)); do
    rnd 0 "$spread"
    t=$((start + r))
    rnd 2100 3400
    f1=$r
    rnd 0 15
    level=$((-6 - r))
    # Two partials at an inharmonic ratio: small steel links rather than a bell.
    f2=$((f1 * 276 / 100))
    inputs+=(-v "$(awk -v l="$level" 'BEGIN { printf "%.4f", 10 ^ (l / 20) }')"
      "|sox -R -V1 -n -r $rate -c 1 -e floating-point -p synth 0.09 sine $f1 synth 0.09 sine mix $f2 gain -9 fade p 0 0.09 0.085 pad $(seconds "$t")")
  done
  mix_inputs "$(layer "$name")" lowpass 6000
}

mix() {
  local inputs=() entry name start level pan left right
  for entry in "$@"; do
    IFS=: read -r name start level pan <<<"$entry"
    [[ -f $(layer "$name") ]] || die "$recipe:$(recipe_line): mix names the layer '$name', which no line above makes"
    pan=${pan:-0}
    # Constant-power pan, then the layer's own level.
    read -r left right < <(awk -v p="$pan" -v l="$level" 'BEGIN {
      a = (p + 100) / 200 * 3.14159265 / 2; g = 10 ^ (l / 20)
      printf "%.4f %.4f\n", cos(a) * g * 1.4142, sin(a) * g * 1.4142 }')
    inputs+=(-v 1 "|sox -V1 $(layer "$name") -p remix 1v$left 1v$right pad $(seconds "$start")")
  done
  mix_inputs "$scratch/mix.wav"
}

peak_db=
peak() {
  peak_db=$1
}

# The line of the recipe that was running, for the error message.
recipe_line() {
  local i
  for ((i = 0; i < ${#BASH_SOURCE[@]} - 1; i++)); do
    [[ ${BASH_SOURCE[i + 1]} != "$recipe" ]] || { echo "${BASH_LINENO[i]}"; return; }
  done
  echo "?"
}
trap 'echo "audio: $recipe:$(recipe_line): this layer failed" >&2; trap - ERR' ERR
# shellcheck source=/dev/null
source "$recipe"
trap 'echo "audio: $(basename "$0"):$LINENO: command failed: $BASH_COMMAND" >&2' ERR
[[ -f $scratch/mix.wav ]] || die "$recipe: the recipe ends with no mix line"
[[ -n $peak_db ]] || die "$recipe: the recipe sets no peak level (a line \"peak -12\")"

# A gentle top (nothing harsh above 9 kHz), clean edges, the recipe's peak level.
mkdir -p "$(dirname "$out")"
sx "$scratch/mix.wav" -r "$rate" -c 2 -b 16 "$scratch/out.wav" \
  lowpass 9000 fade h 0.002 -0 0.015 gain -n "$peak_db"
mv -f "$scratch/out.wav" "$out"
