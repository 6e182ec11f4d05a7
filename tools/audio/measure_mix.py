#!/usr/bin/python3
"""Measures a recording of a whole story (longwayhome --headless --record-sound FILE --trace T).

    measure_mix.py gaps MUSIC.wav TRACE MUSIC_DIR   music recorded alone (--voice-volume 0
                                               --effects-volume 0): at every loop point and
                                               seam of the main source, any stretch over
                                               50 ms below -50 dBFS (MUSIC_DIR holds the
                                               parts, for their lengths)
    measure_mix.py effect RECORDING.wav CLIP.wav...   effects recorded alone: where each clip
                                               is heard to its end (the match over its first
                                               50 ms and over the rest; a clip cut short
                                               matches only at first)
    measure_mix.py levels MIX.wav VOICE.wav TRACE   the music's level under each line against
                                               the voice's (MIX recorded with music and voices,
                                               VOICE with voices alone)

Needs python3-numpy (installed with aubio-tools by scripts/deps) and sox.
"""

import json
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

WINDOW = 0.05
QUIET_DB = -50
SILENT_BEFORE_LAST_PART = 3.0  # part 7 starts alone after three seconds of silence
# A clip counts as heard to its end where the recording matches it this well after its first
# 50 ms (other sounds may play over it; a clip cut short matches near 0 there).
HEARD_MATCH = 0.6


def load(path, rate=None):
    if rate is not None or not path.endswith(".wav"):
        fd, tmp = tempfile.mkstemp(suffix=".wav")
        os.close(fd)
        subprocess.run(["sox", "-q", path, "-b", "16", tmp] + (["rate", str(rate)] if rate else []),
                       check=True)
        path, remove = tmp, True
    else:
        remove = False
    with wave.open(path) as w:
        r, ch, n = w.getframerate(), w.getnchannels(), w.getnframes()
        x = np.frombuffer(w.readframes(n), dtype=np.int16).astype(np.float64) / 32768
    if remove:
        os.remove(path)
    return x.reshape(-1, ch).mean(axis=1) if ch > 1 else x, r


def window_db(x, rate, seconds=WINDOW):
    win = int(rate * seconds)
    c = np.concatenate([[0.0], np.cumsum(x * x)])
    ms = (c[win:] - c[:-win]) / win
    return 10 * np.log10(np.maximum(ms, 1e-12)), win


def music_events(trace):
    events = []
    with open(trace) as f:
        for line in f:
            e = json.loads(line)
            if e.get("event") == "music":
                events.append((e["t"], e["part"]))
    return events


def quiet_runs(db, win, rate, lo, hi):
    """Stretches of [lo, hi) seconds over which every 50 ms is below QUIET_DB."""
    a, b = max(0, int(lo * rate)), min(len(db), int(hi * rate))
    below = db[a:b] < QUIET_DB
    runs, i = [], 0
    edges = np.flatnonzero(np.diff(np.concatenate([[0], below.astype(np.int8), [0]])))
    for first, last in zip(edges[::2], edges[1::2]):
        runs.append(((a + first) / rate, (a + last + win) / rate, float(db[a + first:a + last].min())))
    return runs


def gaps(music_wav, trace, music_dir):
    x, rate = load(music_wav)
    db, win = window_db(x, rate)
    events = music_events(trace)
    length = {}
    for p in range(1, 7):
        out = subprocess.run(["soxi", "-D", os.path.join(music_dir, f"part{p}.ogg")],
                             check=True, capture_output=True, text=True).stdout
        length[p] = float(out)
    print(f"{music_wav}: {len(x) / rate:.1f} s; parts at "
          + ", ".join(f"{t:.1f} s ({p})" for t, p in events))
    # Where the main source changes part (a seam) or starts its part over (a loop point):
    # each part from its start, once a pass, until the next part on the main source.
    main = [(t, p) for t, p in events if isinstance(p, int) and p != 7]
    points = []
    for (t, p), nxt in zip(main, main[1:] + [(len(x) / rate, None)]):
        if points or t > 0.1:
            points.append((t, f"seam into part {p}"))
        k = 1
        while t + k * length[p] < nxt[0] - 0.2:
            points.append((t + k * length[p], f"part {p} loops"))
            k += 1
    for t, p in events:
        if p == "sting":
            points.append((t, "sting starts"))
    bad = 0
    for t, what in sorted(points):
        # The old fade took the last 1.2 s; a gap would follow it.
        lo, hi = t - 1.5, t + 0.5
        a, b = int(lo * rate), min(int(hi * rate), len(db))
        runs = quiet_runs(db, win, rate, lo, hi)
        bad += len(runs)
        print(f"  {t:8.3f} s {what:20s} quietest 50 ms {db[a:b].min():6.1f} dBFS"
              + "".join(f"  GAP {1000 * (r1 - r0):.0f} ms from {r0:.3f} s ({lo_db:.1f} dBFS)"
                        for r0, r1, lo_db in runs))
    last = [t for t, p in events if p == 7]
    if last:
        runs = quiet_runs(db, win, rate, last[0] - SILENT_BEFORE_LAST_PART - 0.5, last[0] + 0.1)
        for r0, r1, lo_db in runs:
            print(f"  the silence before part 7: {1000 * (r1 - r0):.0f} ms from {r0:.3f} s")
    print(f"{bad} gap(s) at {len(points)} loop points and seams")
    return 1 if bad else 0


def effect(recording, clips):
    x, rate = load(recording)
    missing = 0
    for clip in clips:
        c, _ = load(clip, rate)
        n = len(c)
        size = 1 << int(np.ceil(np.log2(len(x) + n)))
        corr = np.fft.irfft(np.fft.rfft(x, size) * np.conj(np.fft.rfft(c, size)), size)[:len(x)]
        head = int(0.05 * rate)

        def match(seg, ref):
            d = np.sqrt((seg * seg).sum() * (ref * ref).sum())
            return float((seg * ref).sum() / d) if d > 0 else 0.0

        # Each place the clip starts: peaks of the correlation at least a clip's length apart.
        order = np.argsort(corr)[::-1]
        found = []
        for i in order[:2000]:
            if corr[i] <= 0.3 * corr[order[0]]:
                break
            if all(abs(i - j) > n for j in found):
                found.append(i)
            if len(found) >= 6:
                break
        heard = []
        for i in sorted(found):
            seg = x[i:i + n]
            if len(seg) == n and match(seg[head:], c[head:]) >= HEARD_MATCH:
                heard.append((i, match(seg[:head], c[:head]), match(seg[head:], c[head:])))
        print(f"{os.path.basename(clip)} ({n / rate:.2f} s): "
              + (f"heard {len(heard)} time(s)" if heard else "NOT HEARD to its end"))
        for i, first, rest in heard:
            print(f"  at {i / rate:8.3f} s: match over its first 50 ms {first:.2f}, over the rest {rest:.2f}")
        missing += not heard
    return 1 if missing else 0


def levels(mix_wav, voice_wav, trace):
    # The music's level under a line: the mix less the voices, over each line's clip.
    m, rate = load(mix_wav)
    v, _ = load(voice_wav)
    n = min(len(m), len(v))
    music = m[:n] - v[:n]
    db_m, win = window_db(music, rate, 0.4)
    db_v, _ = window_db(v[:n], rate, 0.4)
    voiced = db_v > -45
    events = music_events(trace)
    bounds = [t for t, _ in events] + [n / rate]
    for (t, p), end in zip(events, bounds[1:]):
        a, b = int(t * rate), min(int(end * rate), len(db_m))
        # Where no music plays at all (the silence before part 7) there is nothing to duck.
        sel = voiced[a:b] & (db_m[a:b] > -100)
        if not sel.any():
            print(f"part {p} from {t:7.1f} s: no music under the lines")
            continue
        under = db_m[a:b][sel]
        voice = db_v[a:b][sel]
        diff = voice - under
        print(f"part {p} from {t:7.1f} s: voice {np.median(voice):6.1f} dBFS, music under it "
              f"{np.median(under):6.1f} dBFS: {np.median(diff):5.1f} dB below (90 % of the time "
              f"less than {np.percentile(diff, 90):5.1f})")
    return 0


def main():
    if len(sys.argv) >= 5 and sys.argv[1] == "gaps":
        return gaps(sys.argv[2], sys.argv[3], sys.argv[4])
    if len(sys.argv) >= 4 and sys.argv[1] == "effect":
        return effect(sys.argv[2], sys.argv[3:])
    if len(sys.argv) >= 5 and sys.argv[1] == "levels":
        return levels(sys.argv[2], sys.argv[3], sys.argv[4])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
