#!/usr/bin/env bash
# Installs the game into a scratch root and plays it there, as a player's machine would run it:
#
#   check_install.sh --build BUILD_DIR SOURCE_DIR PREFIX   a `cmake --install` of the built tree
#   check_install.sh --deb FILE.deb BUILD_DIR SOURCE_DIR   the contents of the Debian package (/usr)
#
# Checks: only the game's own files are installed (no build tools, tests or intermediates), the
# binary holds no path of the build machine, the installed game plays the story to the credits
# from another working folder, a binary copied on its own says where it looked for its data,
# the desktop entry and the AppStream data validate, and the manual page, --help and the
# README name the same switches.
set -euo pipefail

mode="$1"
if [ "$mode" = --deb ]; then
  deb="$2"; build="$3"; source="$4"; prefix=/usr
else
  build="$2"; source="$3"; prefix="$4"
fi
p="${prefix#/}"
build="$(cd "$build" && pwd)"
source="$(cd "$source" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"
failures=0
fail() { echo "FAIL $*" >&2; failures=$((failures + 1)); }
ok() { echo "ok   $*"; }

if [ "$mode" = --deb ]; then
  dpkg -x "$deb" "$root"
else
  DESTDIR="$root" cmake --install "$build" --prefix "$prefix" --strip >/dev/null
fi
game="$root/$p/games/longwayhome"
[ -x "$game" ] || { echo "FAIL no $p/games/longwayhome in the install" >&2; exit 1; }

# Only the game's own files, in the folders where a Linux game keeps them.
unexpected="$(cd "$root" && find . -type f | sed 's|^\./||' | grep -Ev \
  "^$p/games/longwayhome\$|^$p/share/(games/longwayhome|applications|metainfo|icons/hicolor|man/man6|doc/longwayhome)/" || true)"
[ -z "$unexpected" ] && ok "only the game's files are installed" || fail "unexpected files: $unexpected"
intermediates="$(cd "$root" && find . -type f \( -name '*.abc' -o -name '*.md' -o -name '.*' \
  -o -name '*.o' -o -name '*.a' -o -name '*.cmake' -o -name '*.stamp' -o -name '*_test*' \) | head -5)"
[ -z "$intermediates" ] && ok "no sources of assets, bookkeeping or tests" || fail "intermediates: $intermediates"
elves="$(cd "$root" && find . -type f -exec sh -c 'head -c 4 "$1" | grep -q ELF && echo "$1"' _ {} \;)"
[ "$elves" = "./$p/games/longwayhome" ] && ok "one program: the game" || fail "programs installed: $elves"
if grep -aqF -e "$source" -e "$build" "$game"; then
  fail "the binary names a folder of the build machine ($source or $build)"
else
  ok "the binary names no folder of the build machine"
fi

# The installed game, started from an unrelated folder, plays the story to the credits.
mkdir -p "$scratch/elsewhere"
if (cd "$scratch/elsewhere" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
      "$game" --headless --no-draw --autoplay --trace story.trace --mute --seconds 3000 \
      >"$scratch/play.log" 2>&1); then
  if "$build/tests/e2e/trace_check" "$scratch/elsewhere/story.trace" >"$scratch/check.log" 2>&1 &&
     grep -q '"sequence-start","name":"ShowLogo"' "$scratch/elsewhere/story.trace"; then
    ok "the installed game plays the story to the credits"
  else
    fail "the installed game's story: $(cat "$scratch/check.log")"
  fi
else
  fail "the installed game did not play: $(tail -5 "$scratch/play.log")"
fi

# A binary copied away from its data says so and where it looked.
mkdir -p "$scratch/alone"
cp "$game" "$scratch/alone/"
if (cd "$scratch" && SDL_VIDEODRIVER=dummy "$scratch/alone/longwayhome" --headless >"$scratch/alone.log" 2>&1); then
  fail "a binary without its data started"
elif grep -q "cannot find the game's data" "$scratch/alone.log" && grep -q "$scratch/alone/assets" "$scratch/alone.log"; then
  ok "a binary without its data says where it looked"
else
  fail "a binary without its data: $(cat "$scratch/alone.log")"
fi

desktop="$(ls "$root/$p/share/applications"/*.desktop)"
desktop-file-validate "$desktop" && ok "the desktop entry validates" || fail "desktop-file-validate $desktop"
icon="$(sed -n 's/^Icon=//p' "$desktop")"
for size in 16x16 32x32 48x48 64x64 128x128 256x256 scalable; do
  ls "$root/$p/share/icons/hicolor/$size/apps/$icon".* >/dev/null 2>&1 || fail "no $size icon named $icon"
done
exec_path="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
[ "$exec_path" = "/$p/games/longwayhome" ] && ok "the desktop entry starts the installed binary" || fail "Exec=$exec_path"
metainfo="$(ls "$root/$p/share/metainfo"/*.metainfo.xml)"
# With the network: an address is let pass only when this machine cannot reach its host at
# all; anything else the validator says fails.
appstreamcli validate --pedantic "$metainfo" >"$scratch/as.log" 2>&1 || true
awk '
  /^[EWIP]: / { if (block != "") print block; block = $0; next }
  /^ +/ && block != "" { sub(/^ +/, " "); block = block $0; next }
  { if (block != "") print block; block = "" }
  END { if (block != "") print block }' "$scratch/as.log" >"$scratch/as-issues"
unreachable='(url-not-reachable|screenshot-image-not-found) .*(Could not resolve host|Could not connect|Couldn.t connect|Failed to connect|Network is unreachable|Timeout was reached)'
grep -Ev "$unreachable" "$scratch/as-issues" >"$scratch/as-real" || true
if [ -s "$scratch/as-real" ]; then
  fail "appstreamcli validate: $(cat "$scratch/as-real")"
elif [ -s "$scratch/as-issues" ]; then
  ok "the AppStream data validates (not reachable from here: $(grep -Eo 'https?://[^ ]+' "$scratch/as-issues" | sort -u | tr '\n' ' '))"
else
  ok "the AppStream data validates, its addresses reached"
fi
# The screenshots it names are shipped in the package, at the size it gives.
shots="$root/$p/share/doc/longwayhome/screenshots"
for image in $(grep -o '<image type="source"[^<]*' "$metainfo" | sed 's/.*>//'); do
  name="$(basename "$image")"
  size="$(grep -o "<image type=\"source\" width=\"[0-9]*\" height=\"[0-9]*\">$image" "$metainfo" |
          sed 's/.*width="\([0-9]*\)" height="\([0-9]*\)".*/\1 \2/')"
  if [ ! -f "$shots/$name" ]; then
    fail "the screenshot $name that the AppStream data shows is not in the package"
  elif [ "$(od -An -tu1 -j16 -N8 "$shots/$name" |
            awk '{print $2 * 65536 + $3 * 256 + $4, $6 * 65536 + $7 * 256 + $8}')" != "$size" ]; then
    fail "the screenshot $name is not $size as the AppStream data says"
  else
    ok "the screenshot $name is in the package, $size"
  fi
done

# The manual page, --help and the README's table of switches name the same switches.
switches() { grep -o -- '--[a-z][a-z-]*' | sort -u; }
"$game" --help | switches >"$scratch/help"
zcat "$root/$p/share/man/man6/longwayhome.6.gz" | sed -n '/^\.SH OPTIONS/,/^\.SH /p' | sed 's/\\-/-/g' |
  grep -v '^\.SH' | sed -n '/^\\fB/p' | switches >"$scratch/man"
sed -n '/^## Switches/,/^## /p' "$source/README.md" | grep '^| `' | cut -d'|' -f2 | switches >"$scratch/readme"
if diff -u "$scratch/help" "$scratch/man" >"$scratch/d1" && diff -u "$scratch/help" "$scratch/readme" >"$scratch/d2"; then
  ok "the manual page, --help and the README name the same switches"
else
  fail "switches differ (--help against the manual page, then the README): $(cat "$scratch/d1" "$scratch/d2")"
fi

# Each switch's description in the manual page is the whole of --help's, over all its lines.
"$game" --help | awk '
  /^  -/ { if (d != "") print d; sub(/^  -[^ ]*( [^ ]+)*  +/, ""); d = $0; next }
  /^   +[^ -]/ && d != "" { sub(/^ +/, ""); d = d " " $0; next }
  { if (d != "") print d; d = "" }
  END { if (d != "") print d }' >"$scratch/help-descriptions"
zcat "$root/$p/share/man/man6/longwayhome.6.gz" | sed -n '/^\.SH OPTIONS/,/^\.SH /p' |
  awk '/^\.TP/ { getline; getline; if ($0 !~ /^\./) print; }' |
  sed 's/\\-/-/g; s/\\e/\\/g' >"$scratch/man-descriptions"
if diff -u "$scratch/help-descriptions" "$scratch/man-descriptions" >"$scratch/d3"; then
  ok "the manual page describes each switch as --help does, to the end"
else
  fail "the manual page's descriptions differ from --help's: $(cat "$scratch/d3")"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
