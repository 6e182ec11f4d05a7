"""The characters seen from the side (facing +x, a little turned towards us): the parts
of their normal rigs, also used by the snowball, hand-holding and hug rigs.

Each function returns Parts drawn in the space of the bone they hang on. Far-side limbs
are separate, darker pictures, so that nothing needs tinting.
"""

import math

from palette import BLUSH, EYE, SKIN, SKIN_LINE, SKIN_SHADE, SNOW, SNOW_SHADE, WHITE, materials
from svgkit import Part, capsule, ellipse_points, scallops, shade

LINE = 0.26  # outline width in rig units


def _far(c, far):
    return shade(c, -0.22) if far else c


# --- limbs ------------------------------------------------------------------------------

def sleeve(name, length, r0, r1, col, far=False, cuff=None, cuff_col=None, inset=0.0):
    """An arm or leg piece hanging down from its joint; a fluffy cuff at its end if asked.
    inset stops the piece short of the next joint (a shin ends inside its boot)."""
    c = {k: _far(v, far) for k, v in col.items()}
    pad = max(r0, r1) + 0.5
    p = Part(name, (-pad, -length - pad, pad, pad))
    fill = p.linear([(0, c["light"]), (0.55, c["base"]), (1, c["dark"])], 0, 0, 1, 0.2)
    p.poly(capsule((0, 0), r0, (0, -length + inset), r1), fill, c["line"], LINE)
    # a soft crease of shade along the back edge
    p.line([(-r0 * 0.55, -0.2), (-r1 * 0.6, -length * 0.55), (-r1 * 0.45, -length + 0.2)], shade(c["dark"], -0.1), 0.35, 0.35)
    if cuff:
        cc = _far(cuff_col or "#fbf1e2", far)
        y = -length + cuff
        pts = scallops((-r1 - 0.25, y + 0.35), (r1 + 0.25, y + 0.35), 3, 0.18) + \
            list(reversed(scallops((-r1 - 0.25, y - 0.45), (r1 + 0.25, y - 0.45), 3, -0.18)))
        p.blob(pts, p.linear([(0, cc), (1, shade(cc, -0.12))]), shade(cc, -0.35), LINE * 0.8, tension=0.6)
    return p


def mitten(name, col, far=False, size=1.0, knit=True):
    c = {k: _far(v, far) for k, v in col.items()}
    s = size
    p = Part(name, (-1.9 * s, -3.1 * s, 2.2 * s, 0.9 * s))
    fill = p.linear([(0, c["light"]), (0.6, c["base"]), (1, c["dark"])], 0, 0, 0.3, 1)
    body = ellipse_points(0.05 * s, -1.25 * s, 1.1 * s, 1.35 * s, 14)
    p.blob(body, fill, c["line"], LINE)
    p.blob(ellipse_points(0.95 * s, -0.75 * s, 0.5 * s, 0.65 * s, 10), fill, c["line"], LINE)  # thumb
    # the ribbed cuff
    p.blob([(-1.05 * s, 0.35 * s), (1.05 * s, 0.35 * s), (1.15 * s, -0.35 * s), (-1.15 * s, -0.35 * s)],
           shade(c["base"], -0.12), c["line"], LINE, tension=0.4)
    if knit:
        for i in range(5):
            x = (-0.8 + 0.4 * i) * s
            p.line([(x, 0.25 * s), (x, -0.25 * s)], shade(c["base"], -0.3), 0.14, 0.8, smooth=False)
    p.ellipse(-0.3 * s, -1.0 * s, 0.35 * s, 0.55 * s, WHITE, opacity=0.18)
    return p


def boot(name, col, far=False, fluffy=None, laces=None, length=2.9, height=1.9):
    c = {k: _far(v, far) for k, v in col.items()}
    p = Part(name, (-2.0, -1.4, length + 0.8, height + 1.0))
    pts = [(-1.25, height), (-1.3, 0.2), (-1.4, -0.45), (-1.05, -0.8), (length - 0.4, -0.8), (length + 0.1, -0.4),
           (length - 0.1, 0.25), (1.4, 0.55), (1.15, height)]
    p.blob(pts, p.linear([(0, c["light"]), (0.5, c["base"]), (1, c["dark"])], 0, 0, 0.4, 1), c["line"], LINE, tension=0.7)
    # sole
    p.blob([(-1.4, -0.42), (length + 0.08, -0.38), (length - 0.2, -0.85), (-1.1, -0.88)], c["sole"], c["line"], LINE * 0.7, tension=0.5)
    p.ellipse(length - 1.0, 0.0, 0.9, 0.32, WHITE, opacity=0.16)
    if laces:
        lc = _far(laces, far)
        for i in range(3):
            y = 0.45 + 0.42 * i
            p.line([(0.55, y + 0.12), (1.15, y - 0.08)], lc, 0.2, smooth=False)
    if fluffy:
        fc = _far(fluffy, far)
        y = height
        pts = scallops((-1.55, y + 0.45), (1.45, y + 0.45), 3, 0.2) + \
            list(reversed(scallops((-1.55, y - 0.5), (1.45, y - 0.5), 3, -0.2)))
        p.blob(pts, p.linear([(0, fc), (1, shade(fc, -0.12))]), shade(fc, -0.35), LINE * 0.8, tension=0.6)
    return p


# --- faces ------------------------------------------------------------------------------

def eyes(name, near, far, kind, brow=None, brow_col=None, size=1.0):
    """kind: open, shut (calm closed lids), happy (laughing arcs), squeeze."""
    p = Part(name, (far[0] - 1.6, far[1] - 1.5, near[0] + 1.6, near[1] + 2.2))
    for (x, y), s in ((near, 1.0 * size), (far, 0.86 * size)):
        if kind == "open":
            p.ellipse(x, y, 0.56 * s, 0.74 * s, EYE)
            p.circle(x + 0.17 * s, y + 0.27 * s, 0.21 * s, WHITE)
            p.circle(x - 0.16 * s, y - 0.3 * s, 0.09 * s, WHITE, opacity=0.7)
        elif kind == "shut":
            p.line([(x - 0.6 * s, y + 0.05), (x, y - 0.32 * s), (x + 0.6 * s, y + 0.05)], EYE, 0.27)
        elif kind == "happy":
            p.line([(x - 0.6 * s, y - 0.22), (x, y + 0.36 * s), (x + 0.6 * s, y - 0.22)], EYE, 0.3)
        elif kind == "squeeze":
            p.line([(x - 0.55 * s, y + 0.35 * s), (x + 0.35 * s, y), (x - 0.55 * s, y - 0.35 * s)], EYE, 0.28, smooth=False)
        if brow:
            dy = {"open": 1.2, "shut": 1.0, "happy": 1.25, "squeeze": 1.0}[kind] * s
            tilt = 0.0 if kind != "squeeze" else 0.25
            p.line([(x - 0.5 * s, y + dy - 0.05 + tilt), (x, y + dy + 0.16), (x + 0.5 * s, y + dy - 0.05 - tilt)],
                   brow_col, brow * s, smooth=True)
    return p


def mouth(name, at, kind, width=1.0):
    x, y = at
    w = width
    p = Part(name, (x - 1.4 * w, y - 1.3 * w, x + 1.4 * w, y + 0.9 * w))
    if kind == "smile":
        p.line([(x - 0.6 * w, y + 0.22), (x, y - 0.22 * w), (x + 0.6 * w, y + 0.24)], "#8a3b3f", 0.26)
    elif kind == "o":
        p.ellipse(x, y - 0.1, 0.38 * w, 0.48 * w, "#8a3b3f", "#5e2430", 0.14)
        p.ellipse(x, y - 0.3, 0.22 * w, 0.16 * w, "#e07b7b")
    elif kind in ("laugh", "grin"):
        top = y + 0.2
        pts = [(x - 0.75 * w, top), (x + 0.75 * w, top + 0.05), (x + 0.45 * w, y - 0.55 * w), (x, y - 0.75 * w),
               (x - 0.45 * w, y - 0.55 * w)]
        p.blob(pts, "#8a3b3f", "#5e2430", 0.16, tension=0.7)
        if kind == "laugh":
            p.ellipse(x + 0.05, y - 0.48 * w, 0.38 * w, 0.2 * w, "#e98383")
        else:
            p.blob([(x - 0.62 * w, top - 0.02), (x + 0.62 * w, top + 0.02), (x + 0.5 * w, top - 0.25), (x - 0.5 * w, top - 0.27)],
                   WHITE, tension=0.5)
    return p


def face_base(p, c, rx, ry, nose, cheeks, ear, chin=0.3):
    """The head's skin: a soft round shape a little fuller at the cheek towards us."""
    cx, cy = c
    pts = []
    for i in range(20):
        a = 2 * math.pi * i / 20
        x, y = math.cos(a), math.sin(a)
        k = 1.0
        if y < 0 and x > -0.2:  # the cheek and chin towards us
            k += chin * (-y) * (x + 0.2) * 0.6
        pts.append((cx + rx * x * k, cy + ry * y * k))
    fill = p.radial([(0, SKIN), (0.75, SKIN), (1, SKIN_SHADE)], 0.6, 0.42, 0.62)
    p.blob(pts, fill, SKIN_LINE, LINE)
    if ear:
        ex, ey, er = ear
        p.ellipse(ex, ey, er * 0.78, er, SKIN, SKIN_LINE, LINE)
        p.ellipse(ex + 0.08, ey - 0.05, er * 0.4, er * 0.55, SKIN_SHADE)
    p.ellipse(nose[0], nose[1], 0.52, 0.45, SKIN_SHADE, opacity=0.85)
    p.ellipse(nose[0] - 0.1, nose[1] + 0.13, 0.2, 0.14, WHITE, opacity=0.5)
    for (x, y, r, o) in cheeks:
        p.ellipse(x, y, r, r * 0.68, BLUSH, opacity=o)


# --- Vizer ------------------------------------------------------------------------------

def scarf_strip(name, V, dark):
    """A scarf end hanging from its bone, with its stripes and fringe."""
    light, base, deep = (shade(V[k], dark) for k in ("knit_light", "knit", "knit_dark"))
    p = Part(name, (-1.6, -6.6, 1.9, 0.9))
    p.blob([(-0.85, 0.45), (0.95, 0.4), (1.15, -4.9), (-0.75, -5.1)], p.linear([(0, light), (0.5, base), (1, deep)], 0, 0, 1, 0.3),
           V["knit_line"], LINE, tension=0.5)
    for y in (-1.1, -2.6, -4.1):
        p.line([(-0.8, y), (1.05, y - 0.05)], deep, 0.42, 0.6, smooth=False)
    for i in range(5):
        x = -0.6 + 0.42 * i
        p.line([(x, -5.0), (x + 0.05, -5.9)], deep, 0.22, smooth=False)
    return p


def vizer_side(V):
    """Vizer's side parts: {name: Part}."""
    P = {}
    m = materials(V)
    coat, knit, legs, boots = m["coat"], m["hands"], m["legs"], m["boots"]

    C = (0.6, 4.6)
    # head: hair at the back, the face, the fringe
    head = Part("head", (-6.2, -0.8, 6.6, 10.2))
    hair = head.linear([(0, V["hair_light"]), (1, V["hair_dark"])], 0, 0, 0.3, 1)
    head.blob([(-0.6, 9.6), (-3.6, 8.9), (-5.3, 6.6), (-5.6, 3.8), (-4.8, 1.3), (-3.3, 0.4), (-2.0, 1.6),
               (-1.6, 4.4), (-0.4, 7.4), (1.6, 8.8)], hair, V["hair_dark"], LINE)
    face_base(head, C, 5.0, 4.75, nose=(5.05, 3.75), cheeks=[(3.7, 2.65, 1.0, 0.55), (-0.55, 2.8, 0.7, 0.35)],
              ear=(-1.55, 4.05, 0.95))
    fringe = head.linear([(0, V["hair_light"]), (1, V["hair"])], 0, 0, 0, 1)
    head.blob([(-2.4, 8.3), (1.0, 8.9), (4.6, 8.2), (5.4, 6.9), (4.7, 5.6), (3.9, 6.3), (3.1, 5.4), (2.1, 6.2),
               (1.1, 5.5), (0.1, 6.2), (-0.9, 5.8), (-1.9, 6.6)], fringe, V["hair_dark"], LINE, tension=0.8)
    P["head"] = head

    for kind in ("open", "shut", "happy", "squeeze"):
        P[f"eyes_{kind}"] = eyes(f"eyes_{kind}", (3.15, 4.35), (0.2, 4.45), kind, brow=0.22, brow_col=V["hair_dark"])
    for kind in ("smile", "o", "laugh"):
        P[f"mouth_{kind}"] = mouth(f"mouth_{kind}", (2.45, 2.05), kind, 0.9)

    # the knitted hat (bone at the head's top) with its fold and stitches
    hat = Part("hat", (-6.4, -2.4, 6.6, 5.2))
    dome = [(-5.35, 0.3), (-5.0, 2.3), (-3.4, 3.8), (-0.9, 4.45), (1.9, 4.2), (4.1, 3.0), (5.4, 1.3), (5.55, 0.2)]
    hat.blob(dome + [(0.2, -0.2)], hat.linear([(0, V["knit_light"]), (0.6, V["knit"]), (1, V["knit_dark"])], 0.2, 0, 0.8, 1),
             V["knit_line"], LINE, tension=0.9)
    for row in range(3):
        y = 1.1 + row * 1.05
        half = 4.9 - row * 1.0
        for i in range(int(half * 2 / 0.9) + 1):
            x = -half + 0.2 + i * 0.9
            hat.line([(x - 0.22, y + 0.25), (x, y - 0.05), (x + 0.22, y + 0.25)], V["knit_dark"], 0.16, 0.7, smooth=False)
    brim = [(-5.75, -0.85), (-5.4, 0.65), (-2.5, 0.95), (0.6, 1.05), (3.6, 0.95), (5.75, 0.55), (5.95, -0.7),
            (5.3, -1.55), (2.4, -1.7), (-0.6, -1.65), (-3.6, -1.5), (-5.3, -1.3)]
    hat.blob(brim, hat.linear([(0, V["knit"]), (1, V["knit_dark"])], 0, 0, 0, 1), V["knit_line"], LINE, tension=0.8)
    for i in range(16):
        x = -5.1 + i * 0.7
        hat.line([(x, 0.7 - abs(x) * 0.05), (x + 0.05, -1.3 + abs(x) * 0.02)], V["knit_dark"], 0.16, 0.75, smooth=False)
    hat.line([(-4.6, 0.85), (0.6, 1.2), (5.0, 0.75)], V["knit_light"], 0.22, 0.55)
    P["hat"] = hat

    bob = Part("bobble", (-2.7, -2.6, 2.7, 2.7))
    pts = []
    for i in range(22):
        a = 2 * math.pi * i / 22
        r = 2.0 + (0.28 if i % 2 else -0.05)
        pts.append((r * math.cos(a), r * math.sin(a)))
    bob.blob(pts, bob.radial([(0, WHITE), (0.6, V["bobble"]), (1, V["bobble_shade"])], 0.4, 0.35, 0.7), "#b9b0cc", LINE, tension=0.7)
    bob.ellipse(0.5, -0.7, 1.1, 0.8, V["bobble_shade"], opacity=0.6)
    bob.ellipse(-0.6, 0.7, 0.6, 0.45, WHITE, opacity=0.9)
    P["bobble"] = bob

    braid = Part("braid", (-2.2, -5.6, 1.5, 1.0))
    bf = braid.linear([(0, V["hair_light"]), (1, V["hair_dark"])], 0, 0, 1, 0.3)
    braid.blob(ellipse_points(-0.65, -4.75, 0.55, 0.6, 10), bf, V["hair_dark"], LINE)
    braid.blob(ellipse_points(-0.55, -3.05, 0.78, 0.75, 12), bf, V["hair_dark"], LINE)
    braid.blob(ellipse_points(-0.3, -1.85, 0.92, 0.85, 12), bf, V["hair_dark"], LINE)
    braid.blob(ellipse_points(0.0, -0.55, 1.02, 0.92, 12), bf, V["hair_dark"], LINE)
    braid.ellipse(-0.62, -3.9, 0.62, 0.36, V["band"], shade(V["band"], -0.4), LINE * 0.7)
    P["braid"] = braid

    # the coat: chest (torso bone at the waist) and the flared skirt (hip bone)
    torso = Part("torso", (-4.0, -1.2, 4.3, 9.6))
    tf = torso.linear([(0, V["coat_light"]), (0.45, V["coat"]), (1, V["coat_dark"])], 0.8, 0, 0, 0.9)
    torso.blob([(-3.05, -0.6), (-3.35, 3.2), (-2.95, 6.6), (-1.6, 8.55), (1.2, 8.75), (2.75, 7.5), (3.3, 4.6),
                (3.25, -0.6)], tf, V["coat_line"], LINE, tension=0.8)
    torso.line([(2.2, 8.4), (2.35, 4.0), (2.2, -0.5)], V["coat_dark"], 0.2, 0.8)
    for y in (1.3, 3.6, 5.9):
        torso.line([(1.7, y + 0.15), (2.35, y + 0.15)], V["coat_line"], 0.14, 0.8, smooth=False)
        torso.blob([(2.45, y + 0.45), (3.15, y + 0.4), (3.2, y - 0.05), (2.45, y - 0.1)], V["toggle"], shade(V["toggle"], -0.45),
                   0.16, tension=0.5)
    torso.ellipse(-1.0, 5.5, 1.3, 2.6, WHITE, opacity=0.08)
    P["torso"] = torso

    skirt = Part("coat_skirt", (-5.0, -6.4, 5.4, 1.3))
    sf = skirt.linear([(0, V["coat_light"]), (0.5, V["coat"]), (1, V["coat_dark"])], 0.9, 0, 0.1, 1)
    skirt.blob([(-3.15, 0.55), (3.35, 0.55), (3.9, -2.3), (4.45, -4.6), (0.3, -5.0), (-4.15, -4.75), (-3.75, -2.2)], sf,
               V["coat_line"], LINE, tension=0.7)
    skirt.line([(2.2, 0.4), (2.45, -4.6)], V["coat_dark"], 0.2, 0.8)
    skirt.blob([(-0.1, -1.4), (1.75, -1.35), (1.7, -2.9), (0.0, -3.0)], shade(V["coat"], -0.08), V["coat_line"], 0.18, tension=0.5)
    skirt.blob([(-0.25, -1.2), (1.9, -1.15), (1.85, -1.75), (-0.2, -1.8)], V["coat_dark"], V["coat_line"], 0.16, tension=0.4)
    trim = scallops((-4.45, -4.35), (4.7, -4.2), 7, 0.22) + list(reversed(scallops((-4.35, -5.3), (4.6, -5.15), 7, -0.25)))
    skirt.blob(trim, skirt.linear([(0, V["trim"]), (1, V["trim_shade"])], 0, 0, 0, 1), "#b8aecb", LINE * 0.8, tension=0.6)
    P["coat_skirt"] = skirt

    scarf = Part("scarf", (-3.4, 6.6, 4.5, 10.6))
    kf = scarf.linear([(0, V["knit_light"]), (0.5, V["knit"]), (1, V["knit_dark"])], 0, 0, 0.2, 1)
    scarf.blob([(-2.75, 8.0), (-2.45, 9.55), (0.4, 10.05), (3.5, 9.7), (3.95, 8.4), (3.3, 7.3), (0.4, 7.25), (-2.3, 7.45)], kf,
               V["knit_line"], LINE, tension=0.9)
    for x in (-1.5, 0.1, 1.7):
        scarf.line([(x - 0.3, 9.75), (x + 0.25, 7.45)], V["knit_dark"], 0.42, 0.55, smooth=False)
    P["scarf"] = scarf

    P["scarf_end"] = scarf_strip("scarf_end", V, 0.0)
    P["scarf_tail"] = scarf_strip("scarf_tail", V, -0.2)

    for far in (False, True):
        side = "far" if far else "near"
        P[f"arm_{side}_upper"] = sleeve(f"arm_{side}_upper", 4.0, 1.32, 1.12, coat, far)
        P[f"arm_{side}_lower"] = sleeve(f"arm_{side}_lower", 3.4, 1.12, 1.02, coat, far, cuff=0.25, cuff_col=V["trim"])
        P[f"mitten_{side}"] = mitten(f"mitten_{side}", knit, far)
        P[f"leg_{side}_upper"] = sleeve(f"leg_{side}_upper", 4.9, 1.3, 1.12, legs, far)
        P[f"leg_{side}_lower"] = sleeve(f"leg_{side}_lower", 4.9, 1.12, 0.95, legs, far, inset=1.0)
        P[f"boot_{side}"] = boot(f"boot_{side}", boots, far, fluffy=V["trim"], length=2.7, height=1.9)

    ball = Part("snowball", (-1.4, -2.9, 1.9, 0.4))
    ball.blob(ellipse_points(0.25, -1.25, 1.3, 1.22, 14), ball.radial([(0, WHITE), (0.7, SNOW), (1, SNOW_SHADE)], 0.38, 0.35, 0.7),
              "#9aa6cf", LINE * 0.8)
    ball.ellipse(-0.1, -0.8, 0.35, 0.22, WHITE, opacity=0.9)
    P["snowball"] = ball
    return P


# --- Ridavid ----------------------------------------------------------------------------

def ridavid_side(R):
    P = {}
    m = materials(R)
    coat, mit, legs, boots = m["coat"], m["hands"], m["legs"], m["boots"]

    C = (0.6, 4.8)
    head = Part("head", (-5.8, -0.6, 6.2, 10.2))
    hair = head.linear([(0, R["hair_light"]), (1, R["hair_dark"])], 0, 0, 0.3, 1)
    head.blob([(-0.4, 9.5), (-3.4, 8.9), (-5.0, 6.9), (-5.2, 4.2), (-4.3, 2.1), (-3.0, 1.5), (-2.2, 2.6), (-1.4, 5.2),
               (0.2, 7.9), (1.8, 9.0)], hair, R["hair_dark"], LINE)
    face_base(head, C, 4.7, 4.85, nose=(4.95, 4.05), cheeks=[(3.55, 2.8, 0.85, 0.4), (-0.45, 2.95, 0.6, 0.25)],
              ear=(-1.35, 4.3, 1.0), chin=0.38)
    fringe = head.linear([(0, R["hair_light"]), (1, R["hair"])], 0, 0, 0, 1)
    head.blob([(-1.8, 8.8), (1.2, 9.3), (4.4, 8.7), (5.2, 7.5), (4.8, 6.2), (4.1, 6.9), (3.6, 5.9), (2.8, 6.8), (1.9, 6.0),
               (1.2, 7.0), (-0.2, 6.6), (-1.3, 7.4)], fringe, R["hair_dark"], LINE, tension=0.6)
    for (x, y) in ((3.0, 3.35), (3.55, 3.0), (4.1, 3.3), (-0.1, 3.45), (0.35, 3.15)):
        head.circle(x, y, 0.13, "#c98063", opacity=0.75)  # freckles
    P["head"] = head

    for kind in ("open", "shut", "happy", "squeeze"):
        P[f"eyes_{kind}"] = eyes(f"eyes_{kind}", (3.1, 4.6), (0.25, 4.7), kind, brow=0.34, brow_col=R["hair_dark"], size=0.95)
    for kind in ("smile", "o", "laugh", "grin"):
        P[f"mouth_{kind}"] = mouth(f"mouth_{kind}", (2.55, 2.15), kind, 1.0)

    beanie = Part("beanie", (-6.2, -2.5, 6.4, 5.0))
    bf = beanie.linear([(0, R["beanie_light"]), (0.55, R["beanie"]), (1, R["beanie_dark"])], 0.2, 0, 0.8, 1)
    beanie.blob([(-5.2, 0.2), (-4.7, 2.2), (-3.0, 3.7), (-0.4, 4.3), (2.4, 4.0), (4.4, 2.8), (5.3, 1.2), (5.45, 0.1),
                 (0.2, -0.2)], bf, R["beanie_line"], LINE, tension=0.9)
    for i in range(9):
        x = -4.2 + i * 1.05
        top = 3.9 - (x / 4.6) ** 2 * 2.4
        beanie.line([(x, 0.5), (x * 0.96, top)], R["beanie_dark"], 0.2, 0.5)
    fold = [(-5.6, -0.7), (-5.3, 0.75), (-2.4, 1.1), (0.6, 1.2), (3.6, 1.1), (5.65, 0.7), (5.85, -0.6), (5.2, -1.6),
            (2.4, -1.8), (-0.6, -1.75), (-3.6, -1.6), (-5.2, -1.35)]
    beanie.blob(fold, beanie.linear([(0, R["beanie"]), (1, R["beanie_dark"])], 0, 0, 0, 1), R["beanie_line"], LINE, tension=0.8)
    for i in range(17):
        x = -5.1 + i * 0.66
        beanie.line([(x, 0.85 - abs(x) * 0.05), (x + 0.04, -1.4 + abs(x) * 0.02)], R["beanie_dark"], 0.15, 0.8, smooth=False)
    beanie.blob([(3.2, -0.9), (4.7, -0.95), (4.75, 0.3), (3.2, 0.35)], R["collar"], shade(R["collar"], -0.45), 0.14, tension=0.3)
    P["beanie"] = beanie

    torso = Part("torso", (-4.3, -1.4, 4.6, 12.4))
    tf = torso.linear([(0, R["coat_light"]), (0.45, R["coat"]), (1, R["coat_dark"])], 0.8, 0, 0, 0.9)
    torso.blob([(-3.3, -0.7), (-3.6, 4.0), (-3.25, 8.4), (-1.9, 10.4), (1.4, 10.6), (3.1, 9.3), (3.6, 5.4), (3.55, -0.7)],
               tf, R["coat_line"], LINE, tension=0.8)
    torso.line([(2.55, 10.2), (2.7, 5.0), (2.55, -0.6)], R["zip"], 0.22, 0.9)
    torso.line([(-2.6, 7.4), (-0.6, 8.7), (2.2, 8.6)], R["coat_dark"], 0.2, 0.7)  # yoke seam
    torso.ellipse(-1.0, 6.2, 1.4, 3.0, WHITE, opacity=0.08)
    torso.blob([(0.2, 3.1), (2.3, 3.0), (2.3, 2.45), (0.25, 2.5)], R["coat_dark"], R["coat_line"], 0.16, tension=0.3)
    P["torso"] = torso

    collar = Part("collar", (-3.4, 8.6, 4.4, 12.4))
    collar.blob([(-2.7, 9.6), (-2.3, 11.5), (0.6, 11.95), (3.4, 11.5), (3.8, 10.1), (3.0, 9.2), (0.4, 9.25), (-2.3, 9.3)],
                collar.linear([(0, R["collar"]), (1, R["collar_shade"])], 0, 0, 0, 1), shade(R["collar_shade"], -0.4), LINE,
                tension=0.9)
    collar.line([(2.7, 11.6), (2.9, 9.4)], R["zip"], 0.2)
    collar.circle(2.95, 9.6, 0.28, "#b5c2c8", "#5b6870", 0.1)
    P["collar"] = collar

    skirt = Part("coat_skirt", (-4.9, -6.6, 5.2, 1.4))
    sf = skirt.linear([(0, R["coat_light"]), (0.5, R["coat"]), (1, R["coat_dark"])], 0.9, 0, 0.1, 1)
    skirt.blob([(-3.4, 0.6), (3.6, 0.6), (3.95, -2.3), (4.25, -4.85), (0.3, -5.15), (-4.05, -4.9), (-3.85, -2.2)], sf,
               R["coat_line"], LINE, tension=0.7)
    skirt.line([(2.55, 0.45), (2.7, -4.85)], R["zip"], 0.22, 0.9)
    skirt.blob([(-4.05, -4.2), (4.22, -4.2), (4.27, -5.0), (0.3, -5.3), (-4.1, -4.95)], R["coat_dark"], R["coat_line"], LINE * 0.8,
               tension=0.5)
    skirt.blob([(-0.3, -1.2), (1.9, -1.1), (1.85, -2.9), (-0.25, -3.0)], shade(R["coat"], -0.08), R["coat_line"], 0.18, tension=0.5)
    skirt.blob([(-0.45, -1.0), (2.05, -0.9), (2.0, -1.55), (-0.4, -1.6)], R["coat_dark"], R["coat_line"], 0.16, tension=0.4)
    P["coat_skirt"] = skirt

    splat = Part("splat", (-2.6, 3.0, 4.4, 9.2))
    pts = []
    for i in range(18):
        a = 2 * math.pi * i / 18
        r = 1.55 + (0.55 if i % 3 == 0 else 0.0) + (0.25 if i % 2 else 0)
        pts.append((1.0 + r * math.cos(a), 6.4 + r * 0.85 * math.sin(a)))
    splat.blob(pts, splat.radial([(0, WHITE), (0.7, SNOW), (1, SNOW_SHADE)], 0.45, 0.4, 0.7), "#9aa6cf", LINE * 0.8, tension=0.8)
    for (x, y, r) in ((-1.7, 8.4, 0.35), (3.6, 8.1, 0.28), (3.5, 4.0, 0.32), (-1.5, 4.4, 0.25), (0.9, 3.6, 0.22)):
        splat.circle(x, y, r, SNOW, "#9aa6cf", 0.1)
    P["splat"] = splat

    for far in (False, True):
        side = "far" if far else "near"
        P[f"arm_{side}_upper"] = sleeve(f"arm_{side}_upper", 5.0, 1.45, 1.25, coat, far)
        P[f"arm_{side}_lower"] = sleeve(f"arm_{side}_lower", 4.4, 1.25, 1.12, coat, far, cuff=0.3, cuff_col=R["coat_dark"])
        P[f"mitten_{side}"] = mitten(f"mitten_{side}", mit, far, size=1.1)
        P[f"leg_{side}_upper"] = sleeve(f"leg_{side}_upper", 7.0, 1.55, 1.35, legs, far)
        P[f"leg_{side}_lower"] = sleeve(f"leg_{side}_lower", 7.0, 1.35, 1.15, legs, far, inset=1.2)
        P[f"boot_{side}"] = boot(f"boot_{side}", boots, far, laces=R["lace"], length=3.1, height=2.1)
    return P
