"""Drawing a posed rig into one SVG, the way the runtime draws it (each slot's picture
through its bone's transform, in draw order). Used for the fixed camera's walking
pictures and for looking at poses while making them."""

from svgkit import M, compose


def layers(rig, pose=None, attachments=None, place=M()):
    """(part, matrix) for every shown slot. attachments: {slot: attachment name or ""}."""
    world = rig.world(pose)
    out = []
    for s in rig.slots:
        name = (attachments or {}).get(s.name, s.attachment)
        if not name:
            continue
        part = s.parts[name]
        out.append((part, place * world[s.bone]))
    return out


def pose_svg(rig, pose=None, attachments=None, box=(-14, -2, 14, 40), px=12, background=None, place=M()):
    return compose(layers(rig, pose, attachments, place), box, px, background)


def sample_animation(rig, name, t):
    """The pose and attachments of an animation of the rig at time t, as the runtime
    would give them (linear, smooth and stepped keys)."""
    for an, duration, keys, slot_keys in rig.animations:
        if an != name:
            continue
        t = max(0.0, min(t, duration))
        pose = {}
        for bone in [b.name for b in rig.bones]:
            for ch in ("rotate", "translate", "scale"):
                vals = []
                for k in keys:
                    v = k[1].get(bone, {}).get(ch)
                    vals.append((k[0], v, k[2] if len(k) > 2 else "linear"))
                if all(v is None for _, v, _ in vals):
                    continue
                rest = 0 if ch == "rotate" else ((0, 0) if ch == "translate" else (1, 1))
                vals = [(tt, rest if v is None else v, c) for tt, v, c in vals]
                pose.setdefault(bone, {})[ch] = _sample(vals, t)
        att = {}
        for slot, sk in slot_keys.items():
            cur = sk[0][1]
            for tt, a in sk:
                if tt <= t:
                    cur = a
            att[slot] = cur
        return pose, att
    raise KeyError(name)


def _sample(vals, t):
    if t <= vals[0][0]:
        return vals[0][1]
    if t >= vals[-1][0]:
        return vals[-1][1]
    for i in range(1, len(vals)):
        if vals[i][0] > t:
            t0, v0, c = vals[i - 1]
            t1, v1, _ = vals[i]
            u = (t - t0) / (t1 - t0)
            if c == "stepped":
                u = 0
            elif c == "smooth":
                u = u * u * (3 - 2 * u)
            if isinstance(v0, tuple):
                return (v0[0] + (v1[0] - v0[0]) * u, v0[1] + (v1[1] - v0[1]) * u)
            return v0 + (v1 - v0) * u
    return vals[-1][1]
