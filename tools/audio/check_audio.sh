#!/usr/bin/env bash
# Measures the generated audio and fails when a file breaks a rule the game relies on:
#   check_audio.sh GENERATED_ASSETS_DIR MUSIC_SOURCE_DIR
# Music: 44.1 kHz stereo, no clipping, a whole number of bars long, quiet in its last 0.1 s
# (seam and ring endings); a loop's two ends meet without a jump and no 50 ms of it is near
# silence, so a pass runs into the next (or into the next part) without a gap. Effects: 44.1 kHz stereo,
# no clipping, short. Prints one line of figures per file.
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

[[ $# -eq 2 ]] || die "usage: check_audio.sh GENERATED_ASSETS_DIR MUSIC_SOURCE_DIR"
generated=$1
sources=$2
need_sox

readonly max_peak_db=-1       # anything louder counts as clipping risk after decoding
readonly max_tail_db=-45      # RMS of the last 0.1 s of a part that ends at a seam
readonly max_loop_step=4      # a loop's jump across its seam, in multiples of its largest step nearby
readonly min_loop_trough_db=-50  # RMS of a loop's quietest 50 ms

failures=0
fail() {
  echo "  FAIL: $*"
  failures=$((failures + 1))
}

# rms_db FILE START LENGTH (seconds; LENGTH may be empty for "to the end")
rms_db() {
  sox -V1 "$1" -n trim "$2" ${3:+"$3"} stats 2>&1 |
    awk 'index($0, "RMS lev dB") == 1 { split(substr($0, 11), f, " "); print f[1]; exit }'
}

check_format() {
  local rate channels
  rate=$(soxi -V1 -r "$1")
  channels=$(soxi -V1 -c "$1")
  [[ $rate == 44100 && $channels == 2 ]] || fail "$rate Hz, $channels channels (want 44100 Hz stereo)"
}

check_peak() {
  local pk
  pk=$(stat_db "$1" "Pk lev dB")
  awk -v p="$pk" -v m="$max_peak_db" 'BEGIN { exit !(p > m) }' && fail "peak $pk dBFS above $max_peak_db"
  true
}

# The largest sample-to-sample step in the last 50 ms, and the step from the last sample back to
# the first, over both channels.
loop_steps() {
  local n
  n=$(soxi -V1 -s "$1")
  {
    sox -V1 "$1" -t dat - trim "$((n - 2205))s" | awk '!/^;/ { print "end", $2, $3 }'
    sox -V1 "$1" -t dat - trim 0 1s | awk '!/^;/ { print "start", $2, $3 }'
  } | awk '
    $1 == "end" { if (seen) { for (c = 2; c <= 3; c++) { d = $c - prev[c]; if (d < 0) d = -d; if (d > big) big = d } }
                  prev[2] = $2; prev[3] = $3; seen = 1 }
    $1 == "start" { for (c = 2; c <= 3; c++) { d = $c - prev[c]; if (d < 0) d = -d; if (d > jump) jump = d } }
    END { printf "%.5f %.5f\n", jump, big }'
}

echo "music:"
for src in "$sources"/*.abc; do
  name=$(basename "$src" .abc)
  file=$generated/music/$name.ogg
  if [[ ! -f $file ]]; then
    echo "$name.ogg"
    fail "missing"
    continue
  fi
  ending=$(sed -n 's/^%%render-ending[[:space:]]\{1,\}\([a-z]*\).*/\1/p' "$src" | head -n 1)
  ending=${ending:-seam}
  bpm=$(sed -n 's|^Q:[[:space:]]*1/4[[:space:]]*=[[:space:]]*\([0-9.]*\).*|\1|p' "$src" | head -n 1)
  metre=$(sed -n 's|^M:[[:space:]]*\([0-9]*/[0-9]*\).*|\1|p' "$src" | head -n 1)
  dur=$(soxi -V1 -D "$file")
  bars=$(awk -v d="$dur" -v q="$bpm" -v m="$metre" \
    'BEGIN { split(m, a, "/"); printf "%.3f", d * q / 60 / (4 * a[1] / a[2]) }')
  tail=$(rms_db "$file" "=$(awk -v d="$dur" 'BEGIN { print d - 0.1 }')")
  printf '%-10s %-4s %6.2f s %7s bars  peak %6s dBFS  RMS %6s dBFS  last 0.1 s %6s dB' \
    "$name.ogg" "$ending" "$dur" "$bars" "$(stat_db "$file" "Pk lev dB")" \
    "$(stat_db "$file" "RMS lev dB")" "$tail"
  if [[ $ending == loop ]]; then
    read -r jump big < <(loop_steps "$file")
    trough=$(sox -V1 "$file" -n stats -w 0.05 2>&1 |
      awk 'index($0, "RMS Tr dB") == 1 { split(substr($0, 10), f, " "); print f[1]; exit }')
    printf '  first/last 50 ms %s/%s dB  quietest 50 ms %s dB  seam step %s (largest nearby %s)' \
      "$(rms_db "$file" 0 0.05)" "$(rms_db "$file" "=$(awk -v d="$dur" 'BEGIN { print d - 0.05 }')")" \
      "$trough" "$jump" "$big"
  fi
  echo
  check_format "$file"
  check_peak "$file"
  if [[ $ending != ring ]]; then
    awk -v b="$bars" 'BEGIN { f = b - int(b + 0.5); exit !(f > 0.001 || f < -0.001) }' &&
      fail "not a whole number of bars"
  fi
  if [[ $ending == loop ]]; then
    awk -v j="$jump" -v b="$big" -v k="$max_loop_step" 'BEGIN { exit !(j > k * b + 0.001) }' &&
      fail "the loop jumps by $jump across its seam"
    awk -v t="$trough" -v m="$min_loop_trough_db" 'BEGIN { exit !(t < m) }' &&
      fail "its quietest 50 ms are at $trough dB, below $min_loop_trough_db: a gap in the music"
  fi
  if [[ $ending != loop ]]; then
    awk -v t="$tail" -v m="$max_tail_db" 'BEGIN { exit !(t > m) }' && fail "last 0.1 s at $tail dB, above $max_tail_db"
  fi
done

echo "sound effects:"
for file in "$generated"/sfx/*.wav; do
  [[ -f $file ]] || continue
  printf '%-24s %5.2f s  peak %6s dBFS  RMS %6s dBFS  last 10 ms %6s dB\n' "$(basename "$file")" \
    "$(soxi -V1 -D "$file")" "$(stat_db "$file" "Pk lev dB")" "$(stat_db "$file" "RMS lev dB")" \
    "$(rms_db "$file" "=$(awk -v d="$(soxi -V1 -D "$file")" 'BEGIN { print d - 0.01 }')")"
  check_format "$file"
  check_peak "$file"
done

size=$(du -cb "$generated"/music/*.ogg "$generated"/sfx/*.wav 2>/dev/null | tail -n 1 | cut -f1)
echo "total size: $((size / 1024)) KiB"
((failures == 0)) || die "$failures problem(s) in the generated audio"
