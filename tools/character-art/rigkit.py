"""Rigs as data: bones, slots and keyed animations, written as the game's *.rig.yaml.

Poses are plain dicts {bone: {"rotate": deg, "translate": (x, y), "scale": (sx, sy)}},
values relative to the set-up pose as the runtime applies them. An animation is a list of
(time, pose[, curve]) keys; it is written as one timeline per bone and channel.
"""

import math

from svgkit import M, num

CURVES = ("linear", "smooth", "stepped")


class Bone:
    def __init__(self, name, parent=None, x=0.0, y=0.0, rotation=0.0, sx=1.0, sy=1.0):
        self.name, self.parent = name, parent
        self.x, self.y, self.rotation, self.sx, self.sy = x, y, rotation, sx, sy


class Slot:
    def __init__(self, name, bone, parts, attachment=None):
        """parts: {attachment name: Part}; the first is the set-up one unless `attachment`
        names another (or "" for none)."""
        self.name, self.bone, self.parts = name, bone, parts
        self.attachment = next(iter(parts)) if attachment is None else attachment


class Rig:
    def __init__(self, name, comment, bones, slots):
        self.name, self.comment = name, comment
        self.bones = bones
        self.index = {b.name: i for i, b in enumerate(bones)}
        self.slots = slots
        self.animations = []  # (name, duration, keys, slot keys)

    def bone(self, name):
        return self.bones[self.index[name]]

    def add(self, name, duration, keys, slot_keys=None):
        present = {s.name for s in self.slots}
        slot_keys = {k: v for k, v in (slot_keys or {}).items() if k in present}
        self.animations.append((name, duration, keys, slot_keys))

    # --- posing, as the runtime does it ---
    def world(self, pose=None):
        pose = pose or {}
        out = {}
        for b in self.bones:
            p = pose.get(b.name, {})
            tx, ty = p.get("translate", (0, 0))
            sx, sy = p.get("scale", (1, 1))
            m = M.trs(b.x + tx, b.y + ty, b.rotation + p.get("rotate", 0), b.sx * sx, b.sy * sy)
            out[b.name] = out[b.parent] * m if b.parent else m
        return out

    # --- the file ---
    def yaml(self, image_path):
        lines = [f"# {line}" if line else "#" for line in self.comment.strip().splitlines()]
        lines.append("# Made by tools/character-art/make_characters.py; change the script, not this file.")
        lines.append("bones:")
        for b in self.bones:
            items = [f"name: {b.name}"]
            if b.parent:
                items.append(f"parent: {b.parent}")
            for key, v, d in (("x", b.x, 0), ("y", b.y, 0), ("rotation", b.rotation, 0), ("scaleX", b.sx, 1), ("scaleY", b.sy, 1)):
                if abs(v - d) > 1e-6:
                    items.append(f"{key}: {num(v)}")
            lines.append("  - {" + ", ".join(items) + "}")
        lines.append("slots:")
        for s in self.slots:
            lines.append(f"  - name: {s.name}")
            lines.append(f"    bone: {s.bone}")
            if len(s.parts) == 1 and s.attachment == next(iter(s.parts)):
                part = next(iter(s.parts.values()))
                lines.extend("    " + l for l in _attachment(part, image_path))
            else:
                lines.append("    attachments:")
                for an, part in s.parts.items():
                    lines.append(f"      {an}: {{" + ", ".join(_attachment(part, image_path)) + "}")
                lines.append(f"    attachment: {s.attachment if s.attachment else 'null'}")
        lines.append("animations:")
        for name, duration, keys, slot_keys in self.animations:
            lines.append(f"  {_quote(name)}:")
            lines.append(f"    duration: {num(duration)}")
            channels = _channels(self, keys)
            if channels:
                lines.append("    bones:")
                for bone in [b.name for b in self.bones if b.name in channels]:
                    lines.append(f"      {bone}:")
                    for ch in ("rotate", "translate", "scale"):
                        if ch in channels[bone]:
                            lines.append(f"        {ch}: [" + ", ".join(channels[bone][ch]) + "]")
            if slot_keys:
                lines.append("    slots:")
                for slot, sk in slot_keys.items():
                    keys_s = ", ".join(f"[{num(t)}, {a if a else 'null'}]" for t, a in sk)
                    lines.append(f"      {slot}: {{attachment: [{keys_s}]}}")
        return "\n".join(lines) + "\n"


def _quote(name):
    return f'"{name}"' if (" " in name or not name.isidentifier()) else name


def _attachment(part, image_path):
    w, h = part.size()
    cx, cy = part.centre()
    items = [f"image: {image_path(part)}", f"size: [{num(w)}, {num(h)}]"]
    if abs(cx) > 1e-6 or abs(cy) > 1e-6:
        items.append(f"offset: [{num(cx)}, {num(cy)}]")
    return items


def _channels(rig, keys):
    """keys: [(time, pose, curve)] -> {bone: {channel: ["[t, v..]", ...]}}, dropping
    channels that never leave the set-up value."""
    out = {}
    bones = [b.name for b in rig.bones]
    for bone in bones:
        for ch in ("rotate", "translate", "scale"):
            vals = []
            for k in keys:
                t, pose = k[0], k[1]
                curve = k[2] if len(k) > 2 else "linear"
                p = pose.get(bone, {})
                v = p.get(ch)
                if v is None:
                    v = 0 if ch == "rotate" else ((0, 0) if ch == "translate" else (1, 1))
                vals.append((t, v, curve))
            rest = 0 if ch == "rotate" else ((0, 0) if ch == "translate" else (1, 1))
            if all(_close(v, rest) for _, v, _ in vals):
                continue
            # Drop keys that repeat both neighbours (a held value) to keep files short.
            kept = []
            for i, (t, v, c) in enumerate(vals):
                if 0 < i < len(vals) - 1 and _close(v, vals[i - 1][1]) and _close(v, vals[i + 1][1]) and c == vals[i - 1][2]:
                    continue
                kept.append((t, v, c))
            items = []
            for t, v, c in kept:
                vs = [num(v)] if ch == "rotate" else [num(v[0]), num(v[1])]
                items.append("[" + ", ".join([num(t)] + vs + ([c] if c != "linear" else [])) + "]")
            out.setdefault(bone, {})[ch] = items
    return out


def _close(a, b, eps=1e-3):
    if isinstance(a, tuple):
        return all(abs(x - y) < eps for x, y in zip(a, b))
    return abs(a - b) < eps


# --- pose helpers ---------------------------------------------------------------------------

def merge(*poses):
    """Later poses add to earlier ones: rotations and translations add, scales multiply."""
    out = {}
    for p in poses:
        for bone, ch in p.items():
            o = out.setdefault(bone, {})
            for k, v in ch.items():
                if k == "rotate":
                    o[k] = o.get(k, 0) + v
                elif k == "translate":
                    a = o.get(k, (0, 0))
                    o[k] = (a[0] + v[0], a[1] + v[1])
                else:
                    a = o.get(k, (1, 1))
                    o[k] = (a[0] * v[0], a[1] * v[1])
    return out


def lerp_pose(a, b, t):
    out = {}
    for bone in set(a) | set(b):
        pa, pb = a.get(bone, {}), b.get(bone, {})
        o = {}
        for k in set(pa) | set(pb):
            if k == "rotate":
                o[k] = pa.get(k, 0) + (pb.get(k, 0) - pa.get(k, 0)) * t
            else:
                d = (0, 0) if k == "translate" else (1, 1)
                va, vb = pa.get(k, d), pb.get(k, d)
                o[k] = (va[0] + (vb[0] - va[0]) * t, va[1] + (vb[1] - va[1]) * t)
        out[bone] = o
    return out


def sampled(duration, count, pose_at, curve="linear"):
    """count + 1 keys from 0 to duration of pose_at(t)."""
    return [(duration * i / count, pose_at(duration * i / count), curve) for i in range(count + 1)]


def two_bone_ik(l1, l2, target, bend=1):
    """Angles (from straight down, CCW positive) of two bones of lengths l1, l2 whose chain
    starts at 0 and ends at target; bend=1 puts the joint towards +x."""
    tx, ty = target
    d = math.hypot(tx, ty)
    d = max(1e-6, min(d, l1 + l2 - 1e-4))
    # angle of the target from straight down
    base = math.atan2(tx, -ty)
    cos_a = (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d)
    a = math.acos(max(-1, min(1, cos_a)))
    cos_b = (l1 * l1 + l2 * l2 - d * d) / (2 * l1 * l2)
    b = math.acos(max(-1, min(1, cos_b)))
    upper = base + a * bend
    lower = -(math.pi - b) * bend
    return math.degrees(upper), math.degrees(lower)
