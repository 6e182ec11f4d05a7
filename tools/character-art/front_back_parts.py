"""The characters facing us on the swings, and Vizer seen from behind while she crouches
to make a snowball. Limbs reuse the side pictures' makers; right-hand pieces are the
left ones through a mirrored bone."""

import math

from palette import SNOW, SNOW_SHADE, WHITE, materials
from side_parts import LINE, boot, eyes, face_base, mitten, mouth, sleeve
from svgkit import Part, capsule, ellipse_points, scallops, shade


def _front_face(p, C, rx, ry, hair_col, hair_dark, cheeks=0.5):
    face_base(p, C, rx, ry, nose=(C[0], C[1] - 1.25), cheeks=[(C[0] - 3.0, C[1] - 1.9, 0.95, cheeks),
                                                            (C[0] + 3.0, C[1] - 1.9, 0.95, cheeks)], ear=None, chin=0.0)


def swing_seat():
    p = Part("swing_seat", (-6.8, -1.6, 6.8, 1.6))
    p.blob([(-6.2, 0.55), (6.2, 0.55), (6.3, -0.55), (-6.3, -0.55)], p.linear([(0, "#8a6248"), (1, "#5e4034")]), "#3c2a26", LINE,
           tension=0.3)
    p.blob([(-6.2, -0.25), (6.2, -0.25), (6.3, -0.55), (-6.3, -0.55)], "#0f1b33", opacity=0.3, tension=0.3)
    p.blob(scallops((-6.4, 0.45), (6.4, 0.45), 6, 0.28) + [(6.1, 0.8), (-6.1, 0.8)], SNOW, tension=0.6)
    return p


def swing_rope(length):
    p = Part("swing_rope", (-0.6, -length - 0.4, 0.6, 0.6))
    n = int(length / 1.3)
    for i in range(n):
        y0 = -i * 1.3 - 0.1
        p.ellipse(0, y0 - 0.55, 0.28, 0.6, "none", "#8d97b8", 0.22)
    p.circle(0, 0, 0.42, "#6a7496")
    return p


def knit_hat(name, V):
    """Vizer's knitted hat seen square on, from the front or from behind."""
    hat = Part(name, (-6.4, -2.4, 6.4, 5.0))
    hat.blob([(-5.4, 0.2), (-4.9, 2.4), (-2.9, 3.9), (0, 4.4), (2.9, 3.9), (4.9, 2.4), (5.4, 0.2)],
             hat.linear([(0, V["knit_light"]), (0.6, V["knit"]), (1, V["knit_dark"])], 0, 0, 0.3, 1), V["knit_line"], LINE)
    for row in range(3):
        y = 1.1 + row * 1.05
        half = 4.7 - row * 1.05
        for i in range(int(half * 2 / 0.9) + 1):
            x = -half + 0.2 + i * 0.9
            hat.line([(x - 0.22, y + 0.25), (x, y - 0.05), (x + 0.22, y + 0.25)], V["knit_dark"], 0.16, 0.7, smooth=False)
    hat.blob([(-5.8, -0.8), (-5.5, 0.75), (0, 1.05), (5.5, 0.75), (5.8, -0.8), (5.3, -1.6), (0, -1.75), (-5.3, -1.6)],
             hat.linear([(0, V["knit"]), (1, V["knit_dark"])]), V["knit_line"], LINE, tension=0.8)
    for i in range(16):
        x = -5.2 + i * 0.7
        hat.line([(x, 0.75 - abs(x) * 0.05), (x, -1.4 + abs(x) * 0.02)], V["knit_dark"], 0.16, 0.75, smooth=False)
    return hat


# --- Vizer facing us --------------------------------------------------------------------------

def vizer_front(V):
    P = {}
    m = materials(V)
    coat, knit, legs, boots = m["coat"], m["hands"], m["legs"], m["boots"]
    C = (0.0, 4.6)
    head = Part("front_head", (-6.4, -0.8, 6.4, 10.4))
    hair = head.linear([(0, V["hair_light"]), (1, V["hair_dark"])], 0, 0, 0, 1)
    head.blob([(-5.4, 7.5), (-5.8, 4.0), (-5.0, 1.2), (-3.9, 1.4), (-4.2, 5.0), (0, 8.6), (4.2, 5.0), (3.9, 1.4), (5.0, 1.2),
               (5.8, 4.0), (5.4, 7.5), (0, 10.0)], hair, V["hair_dark"], LINE, tension=0.9)
    _front_face(head, C, 4.75, 4.6, V["hair"], V["hair_dark"])
    head.blob([(-4.6, 8.0), (0, 9.2), (4.6, 8.0), (4.5, 6.2), (3.5, 6.9), (2.6, 5.9), (1.5, 6.7), (0.4, 5.8), (-0.7, 6.7),
               (-1.8, 5.9), (-2.8, 6.8), (-3.8, 6.0), (-4.5, 6.7)],
              head.linear([(0, V["hair_light"]), (1, V["hair"])], 0, 0, 0, 1), V["hair_dark"], LINE, tension=0.7)
    P["front_head"] = head
    for kind in ("open", "shut", "happy"):
        P[f"front_eyes_{kind}"] = eyes(f"front_eyes_{kind}", (1.85, 4.25), (-1.85, 4.25), kind, brow=0.22,
                                       brow_col=V["hair_dark"])
    for kind in ("smile", "laugh"):
        P[f"front_mouth_{kind}"] = mouth(f"front_mouth_{kind}", (0, 2.05), kind, 0.9)

    P["front_hat"] = knit_hat("front_hat", V)

    torso = Part("front_torso", (-4.6, -1.2, 4.6, 10.4))
    torso.blob([(-3.5, -0.6), (-3.8, 3.5), (-3.6, 6.8), (-2.2, 8.4), (2.2, 8.4), (3.6, 6.8), (3.8, 3.5), (3.5, -0.6)],
               torso.linear([(0, V["coat_light"]), (0.5, V["coat"]), (1, V["coat_dark"])], 0.2, 0, 0.9, 0.9), V["coat_line"],
               LINE, tension=0.8)
    torso.line([(0, 7.8), (0, -0.5)], V["coat_dark"], 0.2, 0.8)
    for y in (1.2, 3.4, 5.6):
        torso.blob([(-0.45, y + 0.3), (0.45, y + 0.3), (0.45, y - 0.2), (-0.45, y - 0.2)], V["toggle"], shade(V["toggle"], -0.45),
                   0.16, tension=0.5)
    scarf = [(-3.3, 7.4), (-3.0, 9.1), (0, 9.7), (3.0, 9.1), (3.3, 7.4), (0, 6.8)]
    torso.blob(scarf, torso.linear([(0, V["knit_light"]), (0.6, V["knit"]), (1, V["knit_dark"])]), V["knit_line"], LINE)
    for x in (-1.9, -0.5, 0.9, 2.3):
        torso.line([(x - 0.2, 9.3), (x + 0.25, 7.1)], V["knit_dark"], 0.42, 0.55, smooth=False)
    P["front_torso"] = torso

    skirt = Part("front_coat_skirt", (-5.6, -4.2, 5.6, 1.2))
    skirt.blob([(-3.5, 0.6), (3.5, 0.6), (4.6, -1.6), (4.9, -2.8), (0, -3.1), (-4.9, -2.8), (-4.6, -1.6)],
               skirt.linear([(0, V["coat_light"]), (0.5, V["coat"]), (1, V["coat_dark"])], 0, 0, 0.3, 1), V["coat_line"], LINE,
               tension=0.8)
    skirt.line([(0, 0.5), (0, -3.0)], V["coat_dark"], 0.2, 0.7)
    trim = scallops((-5.2, -2.4), (5.2, -2.4), 8, 0.22) + list(reversed(scallops((-5.1, -3.4), (5.1, -3.4), 8, -0.25)))
    skirt.blob(trim, skirt.linear([(0, V["trim"]), (1, V["trim_shade"])]), "#b8aecb", LINE * 0.8, tension=0.6)
    P["front_coat_skirt"] = skirt

    P["front_arm_upper"] = sleeve("front_arm_upper", 4.0, 1.32, 1.12, coat)
    P["front_arm_lower"] = sleeve("front_arm_lower", 3.4, 1.12, 1.02, coat, cuff=0.25, cuff_col=V["trim"])
    P["front_mitten"] = mitten("front_mitten", knit)
    P["front_shin"] = sleeve("front_shin", 4.6, 1.15, 0.98, legs, inset=1.0)
    P["front_boot"] = front_boot("front_boot", boots, fluffy=V["trim"])
    return P


def front_boot(name, col, fluffy=None, laces=None, width=1.5, height=2.0):
    p = Part(name, (-2.4, -2.2, 2.4, height + 0.9))
    p.blob([(-width, height), (-width - 0.15, 0.2), (-width - 0.3, -0.9), (0, -1.35), (width + 0.3, -0.9), (width + 0.15, 0.2),
            (width, height)], p.linear([(0, col["light"]), (0.5, col["base"]), (1, col["dark"])], 0, 0, 0.6, 1), col["line"],
           LINE, tension=0.7)
    p.blob([(-width - 0.35, -0.75), (width + 0.35, -0.75), (width + 0.1, -1.45), (-width - 0.1, -1.45)], col["sole"], col["line"],
           LINE * 0.7, tension=0.5)
    p.ellipse(-0.5, -0.3, 0.5, 0.3, WHITE, opacity=0.16)
    if laces:
        for i in range(3):
            y = 0.4 + 0.45 * i
            p.line([(-0.45, y), (0.45, y + 0.15)], laces, 0.2, smooth=False)
    if fluffy:
        pts = scallops((-width - 0.35, height + 0.45), (width + 0.35, height + 0.45), 3, 0.2) + \
            list(reversed(scallops((-width - 0.35, height - 0.5), (width + 0.35, height - 0.5), 3, -0.2)))
        p.blob(pts, p.linear([(0, fluffy), (1, shade(fluffy, -0.12))]), shade(fluffy, -0.35), LINE * 0.8, tension=0.6)
    return p


# --- Ridavid facing us ---------------------------------------------------------------------------

def ridavid_front(R):
    P = {}
    m = materials(R)
    coat, mit, legs, boots = m["coat"], m["hands"], m["legs"], m["boots"]
    C = (0.0, 4.8)
    head = Part("front_head", (-6.0, -0.6, 6.0, 10.4))
    hair = head.linear([(0, R["hair_light"]), (1, R["hair_dark"])], 0, 0, 0, 1)
    head.blob([(-5.0, 7.4), (-5.3, 4.6), (-4.6, 3.2), (-4.0, 5.4), (0, 8.7), (4.0, 5.4), (4.6, 3.2), (5.3, 4.6), (5.0, 7.4),
               (0, 9.9)], hair, R["hair_dark"], LINE, tension=0.9)
    for sx in (-1, 1):
        head.ellipse(sx * 4.6, 4.3, 0.8, 1.0, "#f7d3ba", "#c98a73", LINE)
    _front_face(head, C, 4.55, 4.75, R["hair"], R["hair_dark"], cheeks=0.35)
    head.blob([(-4.4, 8.2), (0, 9.4), (4.4, 8.2), (4.4, 6.6), (3.6, 7.3), (2.9, 6.2), (2.0, 7.1), (0.9, 6.3), (-0.3, 7.2),
               (-1.4, 6.3), (-2.5, 7.2), (-3.6, 6.5), (-4.3, 7.2)],
              head.linear([(0, R["hair_light"]), (1, R["hair"])]), R["hair_dark"], LINE, tension=0.6)
    for (x, y) in ((-2.1, 3.35), (-1.5, 3.05), (1.5, 3.05), (2.1, 3.35), (-2.6, 3.0), (2.6, 3.0)):
        head.circle(x, y, 0.13, "#c98063", opacity=0.75)
    P["front_head"] = head
    for kind in ("open", "shut", "happy"):
        P[f"front_eyes_{kind}"] = eyes(f"front_eyes_{kind}", (1.8, 4.55), (-1.8, 4.55), kind, brow=0.34,
                                       brow_col=R["hair_dark"], size=0.95)
    for kind in ("smile", "grin"):
        P[f"front_mouth_{kind}"] = mouth(f"front_mouth_{kind}", (0, 2.15), kind, 1.0)

    beanie = Part("front_beanie", (-6.2, -2.5, 6.2, 5.0))
    beanie.blob([(-5.1, 0.2), (-4.6, 2.3), (-2.7, 3.8), (0, 4.3), (2.7, 3.8), (4.6, 2.3), (5.1, 0.2)],
                beanie.linear([(0, R["beanie_light"]), (0.55, R["beanie"]), (1, R["beanie_dark"])], 0, 0, 0.3, 1),
                R["beanie_line"], LINE)
    for i in range(9):
        x = -4.0 + i * 1.0
        beanie.line([(x, 0.5), (x * 0.95, 3.9 - (x / 4.5) ** 2 * 2.3)], R["beanie_dark"], 0.2, 0.5)
    beanie.blob([(-5.6, -0.7), (-5.3, 0.75), (0, 1.15), (5.3, 0.75), (5.6, -0.7), (5.1, -1.6), (0, -1.8), (-5.1, -1.6)],
                beanie.linear([(0, R["beanie"]), (1, R["beanie_dark"])]), R["beanie_line"], LINE, tension=0.8)
    for i in range(17):
        x = -5.1 + i * 0.64
        beanie.line([(x, 0.85 - abs(x) * 0.05), (x, -1.45 + abs(x) * 0.02)], R["beanie_dark"], 0.15, 0.8, smooth=False)
    beanie.blob([(-0.75, -0.9), (0.75, -0.9), (0.75, 0.35), (-0.75, 0.35)], R["collar"], shade(R["collar"], -0.45), 0.14,
                tension=0.3)
    P["front_beanie"] = beanie

    torso = Part("front_torso", (-4.8, -1.2, 4.8, 12.2))
    torso.blob([(-3.7, -0.6), (-4.0, 4.0), (-3.9, 8.3), (-2.6, 10.2), (2.6, 10.2), (3.9, 8.3), (4.0, 4.0), (3.7, -0.6)],
               torso.linear([(0, R["coat_light"]), (0.5, R["coat"]), (1, R["coat_dark"])], 0.2, 0, 0.9, 0.9), R["coat_line"],
               LINE, tension=0.8)
    torso.line([(0.15, 10.0), (0.15, -0.5)], R["zip"], 0.24, 0.9)
    torso.line([(-3.3, 7.6), (0, 8.6), (3.3, 7.6)], R["coat_dark"], 0.2, 0.7)
    collar = [(-3.2, 9.2), (-2.8, 11.3), (0, 11.8), (2.8, 11.3), (3.2, 9.2), (0, 8.9)]
    torso.blob(collar, torso.linear([(0, R["collar"]), (1, R["collar_shade"])]), shade(R["collar_shade"], -0.4), LINE)
    torso.line([(0.15, 11.6), (0.15, 9.0)], R["zip"], 0.2)
    torso.circle(0.15, 9.3, 0.28, "#b5c2c8", "#5b6870", 0.1)
    P["front_torso"] = torso

    skirt = Part("front_coat_skirt", (-5.6, -4.2, 5.6, 1.2))
    skirt.blob([(-3.7, 0.6), (3.7, 0.6), (4.7, -1.6), (5.0, -2.9), (0, -3.2), (-5.0, -2.9), (-4.7, -1.6)],
               skirt.linear([(0, R["coat_light"]), (0.5, R["coat"]), (1, R["coat_dark"])], 0, 0, 0.3, 1), R["coat_line"], LINE,
               tension=0.8)
    skirt.line([(0.15, 0.5), (0.15, -3.1)], R["zip"], 0.22, 0.9)
    skirt.blob([(-5.0, -2.4), (5.0, -2.4), (5.05, -3.0), (0, -3.4), (-5.05, -3.0)], R["coat_dark"], R["coat_line"], LINE * 0.8,
               tension=0.5)
    P["front_coat_skirt"] = skirt

    P["front_arm_upper"] = sleeve("front_arm_upper", 5.0, 1.45, 1.25, coat)
    P["front_arm_lower"] = sleeve("front_arm_lower", 4.4, 1.25, 1.12, coat, cuff=0.3, cuff_col=R["coat_dark"])
    P["front_mitten"] = mitten("front_mitten", mit, size=1.1)
    P["front_shin"] = sleeve("front_shin", 6.2, 1.35, 1.15, legs, inset=1.2)
    P["front_boot"] = front_boot("front_boot", boots, laces=R["lace"], width=1.7, height=2.2)
    return P


# --- Vizer from behind, crouching -------------------------------------------------------------------

def vizer_back(V):
    P = {}
    m = materials(V)
    coat, knit = m["coat"], m["hands"]
    body = Part("back_coat", (-6.4, -4.6, 6.4, 6.2))
    body.blob([(-3.6, 4.6), (-4.9, 2.2), (-5.4, -0.6), (-4.8, -2.9), (0, -3.3), (4.8, -2.9), (5.4, -0.6), (4.9, 2.2), (3.6, 4.6),
               (0, 5.4)], body.linear([(0, V["coat_light"]), (0.5, V["coat"]), (1, V["coat_dark"])], 0, 0, 0.4, 1), V["coat_line"],
              LINE, tension=0.85)
    body.line([(0, 5.2), (0, -3.1)], V["coat_dark"], 0.22, 0.8)
    body.line([(-4.2, 0.4), (-1.2, 0.7)], V["coat_dark"], 0.22, 0.6)
    body.line([(1.2, 0.7), (4.2, 0.4)], V["coat_dark"], 0.22, 0.6)
    body.blob([(-1.1, 1.0), (1.1, 1.0), (1.1, 0.1), (-1.1, 0.1)], V["coat_dark"], V["coat_line"], 0.16, tension=0.3)  # belt tab
    body.ellipse(-2.2, 2.6, 1.4, 1.8, WHITE, opacity=0.07)
    trim = scallops((-5.05, -2.6), (5.05, -2.6), 8, 0.22) + list(reversed(scallops((-4.9, -3.6), (4.9, -3.6), 8, -0.25)))
    body.blob(trim, body.linear([(0, V["trim"]), (1, V["trim_shade"])]), "#b8aecb", LINE * 0.8, tension=0.6)
    scarf = [(-3.4, 3.9), (-3.2, 5.9), (0, 6.3), (3.2, 5.9), (3.4, 3.9), (0, 3.5)]
    body.blob(scarf, body.linear([(0, V["knit_light"]), (0.6, V["knit"]), (1, V["knit_dark"])]), V["knit_line"], LINE)
    for x in (-2.0, -0.6, 0.8, 2.2):
        body.line([(x - 0.2, 6.0), (x + 0.25, 3.8)], V["knit_dark"], 0.42, 0.55, smooth=False)
    P["back_coat"] = body

    head = Part("back_head", (-6.0, -1.0, 6.0, 10.0))
    for sx in (-1, 1):
        head.ellipse(sx * 4.55, 3.9, 0.8, 1.0, "#f7d3ba", "#c98a73", LINE)
    head.blob(ellipse_points(0, 4.5, 4.8, 4.6, 18), head.radial([(0, V["hair_light"]), (0.7, V["hair"]), (1, V["hair_dark"])],
                                                                  0.5, 0.35, 0.7), V["hair_dark"], LINE)
    head.line([(0, 8.5), (0.1, 5.5), (0, 0.6)], V["hair_dark"], 0.22, 0.7)
    for sx in (-1, 1):
        head.line([(sx * 0.7, 8.2), (sx * 2.4, 5.0), (sx * 3.3, 1.8)], V["hair_dark"], 0.2, 0.5)
        head.line([(sx * 1.4, 7.6), (sx * 2.3, 4.4), (sx * 2.2, 2.2)], V["hair_light"], 0.3, 0.55)
    head.ellipse(-1.6, 6.6, 1.2, 0.7, V["hair_light"], opacity=0.45)
    P["back_head"] = head

    P["back_hat"] = knit_hat("back_hat", V)

    P["back_arm_upper"] = sleeve("back_arm_upper", 3.6, 1.32, 1.12, coat)
    P["back_arm_lower"] = sleeve("back_arm_lower", 3.0, 1.12, 1.02, coat, cuff=0.25, cuff_col=V["trim"])
    P["back_mitten"] = mitten("back_mitten", knit)

    sole = Part("back_boot", (-1.9, -1.5, 1.9, 2.2))
    sole.blob([(-1.4, 1.6), (-1.55, 0.2), (-1.3, -0.9), (0, -1.1), (1.3, -0.9), (1.55, 0.2), (1.4, 1.6)],
              sole.linear([(0, V["boot_light"]), (1, V["boot_dark"])]), shade(V["boot_dark"], -0.3), LINE, tension=0.7)
    sole.blob([(-1.2, -0.2), (1.2, -0.2), (1.1, -1.0), (-1.1, -1.0)], V["sole"], tension=0.6)
    for i in range(3):
        sole.line([(-0.8, -0.4 - 0.22 * i), (0.8, -0.4 - 0.22 * i)], shade(V["sole"], 0.2), 0.1, smooth=False)
    P["back_boot"] = sole

    ball = Part("back_ball", (-2.4, -2.4, 2.4, 2.4))
    ball.blob(ellipse_points(0, 0, 2.1, 1.95, 16), ball.radial([(0, WHITE), (0.7, SNOW), (1, SNOW_SHADE)], 0.4, 0.35, 0.7),
              "#9aa6cf", LINE * 0.8)
    ball.ellipse(-0.5, 0.6, 0.5, 0.3, WHITE, opacity=0.9)
    P["back_ball"] = ball
    pile = Part("back_snow", (-6.0, -1.2, 6.0, 1.4))
    pile.blob(scallops((-5.6, 0.2), (5.6, 0.2), 7, 0.35) + [(5.8, -0.8), (-5.8, -0.8)],
              pile.linear([(0, WHITE), (1, SNOW_SHADE)]), tension=0.6)
    P["back_snow"] = pile
    return P
