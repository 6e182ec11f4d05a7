# Functions shared by the audio build scripts; sourced, never run on its own.
# shellcheck shell=bash

set -Eeuo pipefail
trap 'echo "audio: $(basename "$0"):$LINENO: command failed: $BASH_COMMAND" >&2' ERR

die() {
  echo "audio: $*" >&2
  exit 1
}

# need_tool COMMAND DEBIAN_PACKAGE
need_tool() {
  command -v "$1" >/dev/null 2>&1 ||
    die "'$1' not found: install the Debian package '$2' (bash scripts/deps does it)"
}

# sox itself, plus the format handlers the build writes with.
need_sox() {
  need_tool sox sox
  need_tool soxi sox
  local formats
  formats=$(sox -h 2>/dev/null | sed -n 's/^AUDIO FILE FORMATS: //p')
  for fmt in wav ogg; do
    [[ " $formats " == *" $fmt "* ]] ||
      die "sox cannot write .$fmt files: install the Debian package 'libsox-fmt-base'"
  done
}

# Every sox call runs repeatable (fixed seed for noise and dither) and quiet about the
# harmless header notes on fluidsynth's float WAVs, so a rebuild gives the same bytes; what sox
# needs a temporary file for (levelling in two passes) stays in the scratch folder.
sx() {
  sox -R -V1 --temp "${scratch:-.}" "$@"
}

# stat_db FILE FIELD: one figure of `sox stats` for all channels together, e.g. "Pk lev dB".
stat_db() {
  sox -V1 "$1" -n stats 2>&1 |
    awk -v key="$2" 'index($0, key) == 1 { split(substr($0, length(key) + 1), f, " "); print f[1]; exit }'
}

# Make a fresh scratch folder beside OUTPUT (the build writes nowhere else) and remove it on exit.
make_scratch() {
  scratch="$1.work"
  rm -rf "$scratch"
  mkdir -p "$scratch"
  trap 'rm -rf "$scratch"' EXIT
}

# Length of an audio file in samples.
samples_of() {
  soxi -V1 -s "$1"
}
