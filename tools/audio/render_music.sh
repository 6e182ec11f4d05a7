#!/usr/bin/env bash
# Renders one part of the score, written in ABC, to an OGG Vorbis file:
#   render_music.sh SOURCE.abc OUTPUT.ogg SOUNDFONT.sf2
#
# abc2midi writes the MIDI, fluidsynth plays it through the General MIDI soundfont, sox cuts,
# fades, levels and encodes. The cut comes from the score itself: the number of whole bars at its
# single tempo. The music player changes parts at the end of a pass, so every part ends exactly
# on its last bar line. How the end is shaped is a line in the source:
#   %%render-ending loop   no fade: the ringing after the last bar is laid over the first
#                          seconds, so the clip runs on into its next pass (or the next part)
#                          without a gap; the parts that loop and the sting
#   %%render-ending ring   keep the reverb ringing after the last bar, then fade; played once
#   %%render-ending seam   (the default) cut at the last bar line, a short fade to silence
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

[[ $# -eq 3 ]] || die "usage: render_music.sh SOURCE.abc OUTPUT.ogg SOUNDFONT.sf2"
src=$1
out=$2
soundfont=$3

readonly rate=44100
readonly peak_db=-3          # loudest sample of every part
readonly loudness_db=-21.5   # RMS every part is levelled to, unless that would pass the peak
readonly seam_fade=1.2       # seconds faded at the end of a seam part
readonly ring_time=3         # seconds of ringing kept after a "ring" part's last bar
readonly overlap_max=2       # seconds of ringing a "loop" part lays over its start
readonly vorbis_quality=4

need_tool abc2midi abcmidi
need_tool midistats abcmidi
need_tool fluidsynth fluidsynth
need_sox
[[ -f $soundfont ]] ||
  die "soundfont '$soundfont' not found: install the Debian package 'fluid-soundfont-gm' (or point GAME_SOUNDFONT at another General MIDI soundfont)"
[[ -f $src ]] || die "$src: no such file"

ending=$(sed -n 's/^%%render-ending[[:space:]]\{1,\}\([a-z]*\).*/\1/p' "$src" | head -n 1)
ending=${ending:-seam}
case $ending in
  seam | ring | loop) ;;
  *)
    line=$(grep -n '^%%render-ending' "$src" | head -n 1 | cut -d: -f1)
    die "$src:$line: unknown %%render-ending '$ending' (seam, ring or loop)"
    ;;
esac

make_scratch "$out"
name=$(basename "$src" .abc)
midi=$scratch/$name.mid

# abc2midi reports problems as warnings and still writes a file; a bar of the wrong length
# would shift every voice after it, so any warning stops the build.
abc2midi "$src" -o "$midi" >"$scratch/abc2midi.log" 2>&1 ||
  die "$src: abc2midi failed: $(cat "$scratch/abc2midi.log")"
# Only abc2midi's own reports count: the "writing MIDI file" line names the build folder,
# which may well contain such words.
if grep -qiE '^(warning|error)' "$scratch/abc2midi.log"; then
  grep -iE '^(warning|error)' "$scratch/abc2midi.log" | sed "s|^|$src: |" >&2
  die "$src: fix the score above (line-char numbers are in the ABC file)"
fi

# Length of the score from the MIDI file: whole bars at one tempo and one metre.
midistats "$midi" >"$scratch/stats.txt"
read -r ppqn pulses tempos metres bpm metre < <(awk '
  $1 == "ppqn" { ppqn = $2 }
  $1 == "npulses" { pulses = $2 }
  $1 == "tempocmds" { tempos = $2 }
  $1 == "tempo" { bpm = $2 }
  $1 == "timesig" { metres++; metre = $2 }
  END { print ppqn, pulses, tempos, metres + 0, bpm, metre }' "$scratch/stats.txt")
[[ $tempos == 1 ]] || die "$src: the score needs exactly one tempo (Q:), found $tempos"
[[ $metres == 1 ]] || die "$src: the score needs exactly one metre (M:), found $metres"
read -r bars samples off < <(awk -v ppqn="$ppqn" -v pulses="$pulses" -v bpm="$bpm" \
  -v metre="$metre" -v rate="$rate" 'BEGIN {
    split(metre, m, "/"); bar = ppqn * 4 * m[1] / m[2]
    bars = int(pulses / bar + 0.5)
    off = pulses - bars * bar; if (off < 0) off = -off
    printf "%d %d %d\n", bars, int(bars * bar / ppqn * 60 / bpm * rate + 0.5), (off > ppqn / 4)
  }')
[[ $off == 0 && $bars -gt 0 ]] ||
  die "$src: the score is $pulses MIDI pulses long, not a whole number of $metre bars"

raw=$scratch/raw.wav
fluidsynth -n -i -q -F "$raw" -O float -r "$rate" -g 0.5 -C 0 -R 1 \
  -o synth.reverb.room-size=0.75 -o synth.reverb.damp=0.35 \
  -o synth.reverb.width=0.9 -o synth.reverb.level=0.6 \
  "$soundfont" "$midi" >"$scratch/fluidsynth.log" 2>&1 ||
  die "$src: fluidsynth failed: $(cat "$scratch/fluidsynth.log")"
# sox reads float samples beyond full scale as clipped, silently at this verbosity.
raw_peak=$(stat_db "$raw" "Pk lev dB")
awk -v p="$raw_peak" 'BEGIN { exit !(p > -1) }' &&
  die "$src: the synthesiser's output peaks at $raw_peak dBFS; lower the %%MIDI control 7 levels"

shaped=$scratch/shaped.wav
case $ending in
  seam | ring)
    # Leading silence goes; the bar count starts at the first sound.
    trimmed=$scratch/trimmed.wav
    sx "$raw" -e floating-point "$trimmed" silence 1 0.002 -60d
    have=$(samples_of "$trimmed")
    if [[ $ending == ring ]]; then
      keep=$((samples + ring_time * rate))
      ((keep <= have)) || keep=$have
      fade=$(awk -v r="$ring_time" 'BEGIN { print r + 1.5 }')
    else
      keep=$samples
      fade=$seam_fade
    fi
    ((keep <= have)) || die "$src: rendered only $have samples of $keep"
    sx "$trimmed" "$shaped" trim 0 "${keep}s" fade h 0 "${keep}s" "$fade"
    ;;
  loop)
    have=$(samples_of "$raw")
    overlap=$((have - samples))
    ((overlap <= overlap_max * rate)) || overlap=$((overlap_max * rate))
    ((overlap > rate / 10)) || die "$src: too little ringing after the last bar to loop it"
    sx "$raw" "$scratch/head.wav" trim 0 "${overlap}s"
    sx "$raw" "$scratch/ring.wav" trim "${samples}s" "${overlap}s" fade h 0 "${overlap}s" "${overlap}s"
    sx "$raw" "$scratch/body.wav" trim "${overlap}s" "$((samples - overlap))s"
    sx -m -v 1 "$scratch/head.wav" -v 1 "$scratch/ring.wav" "$scratch/joined.wav"
    sx "$scratch/joined.wav" "$scratch/body.wav" "$shaped"
    ;;
esac

# One gain for the whole clip: the same loudness for every part, never above the peak.
pk=$(stat_db "$shaped" "Pk lev dB")
rms=$(stat_db "$shaped" "RMS lev dB")
gain=$(awk -v pk="$pk" -v rms="$rms" -v P="$peak_db" -v L="$loudness_db" \
  'BEGIN { g = L - rms; if (pk + g > P) g = P - pk; printf "%.2f", g }')

mkdir -p "$(dirname "$out")"
sx "$shaped" -r "$rate" -c 2 -C "$vorbis_quality" "$scratch/out.ogg" gain "$gain"
mv -f "$scratch/out.ogg" "$out"
