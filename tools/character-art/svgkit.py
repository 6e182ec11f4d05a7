"""Small helpers for drawing the characters' parts as SVG in bone space.

Every part is drawn in the coordinates of the bone it hangs on: rig units, y up. The SVG
file flips y (SVG's y runs down), so a part's viewBox is its box in bone space, upside
down. Only what SDL2_image's SVG reader understands is written: path, rect, circle,
ellipse, polygon, fills, strokes, opacity, linear and radial gradients, groups with a
transform.
"""

import math

PX_PER_UNIT = 14  # pixels per rig unit in the part files


def num(v):
    s = f"{v:.3f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pt(p):
    return f"{num(p[0])},{num(-p[1])}"


# --- colours -----------------------------------------------------------------------------

def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hexc(c):
    return "#" + "".join(f"{max(0, min(255, round(v))):02x}" for v in c)


def mix(a, b, t):
    ca, cb = rgb(a), rgb(b)
    return hexc(tuple(x + (y - x) * t for x, y in zip(ca, cb)))


def shade(c, t):
    """t < 0 darkens towards a night blue, t > 0 lightens towards white."""
    return mix(c, "#1b2148", -t) if t < 0 else mix(c, "#ffffff", t)


# --- paths ------------------------------------------------------------------------------

def path_d(*cmds):
    """path_d(("M", p), ("C", p1, p2, p), ("L", p), ("Q", p1, p), ("Z",))."""
    out = []
    for c in cmds:
        out.append(c[0] + " ".join(pt(p) for p in c[1:]))
    return " ".join(out)


def catmull(points, closed=True, tension=1.0):
    """A smooth path through the points (Catmull-Rom as cubic Béziers)."""
    n = len(points)
    if n < 2:
        return ""
    cmds = [("M", points[0])]
    last = n if closed else n - 1
    for i in range(last):
        p0 = points[(i - 1) % n] if (closed or i > 0) else points[i]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if (closed or i + 2 < n) else p2
        k = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k)
        c2 = (p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k)
        cmds.append(("C", c1, c2, p2))
    if closed:
        cmds.append(("Z",))
    return path_d(*cmds)


def ellipse_points(cx, cy, rx, ry, n=16, start=0.0):
    return [(cx + rx * math.cos(start + 2 * math.pi * i / n), cy + ry * math.sin(start + 2 * math.pi * i / n))
            for i in range(n)]


def capsule(p0, r0, p1, r1, n=16):
    """Outline of a tapered limb from p0 (radius r0) to p1 (radius r1), for catmull()."""
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    a = math.atan2(dy, dx)
    pts = []
    for i in range(n + 1):  # round end at p1
        t = a - math.pi / 2 + math.pi * i / n
        pts.append((p1[0] + r1 * math.cos(t), p1[1] + r1 * math.sin(t)))
    for i in range(n + 1):  # round end at p0
        t = a + math.pi / 2 + math.pi * i / n
        pts.append((p0[0] + r0 * math.cos(t), p0[1] + r0 * math.sin(t)))
    return pts


def scallops(p_from, p_to, count, depth, bulge_up=True):
    """Points of a fluffy edge (fur trim, snow) from one point to another."""
    pts = []
    for i in range(count * 2 + 1):
        t = i / (count * 2)
        x = p_from[0] + (p_to[0] - p_from[0]) * t
        y = p_from[1] + (p_to[1] - p_from[1]) * t
        if i % 2 == 1:
            y += depth if bulge_up else -depth
        pts.append((x, y))
    return pts


# --- parts ------------------------------------------------------------------------------

class Part:
    """One picture of a rig: a name (the file's), its box in bone space and its shapes."""

    def __init__(self, name, box):
        self.name = name
        self.box = box  # (x0, y0, x1, y1), bone space, y up
        self.defs = []
        self.body = []
        self._ids = 0

    # Gradients: ids are local to the part; compose() prefixes them.
    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        self._ids += 1
        gid = f"g{self._ids}"
        s = "".join(f'<stop offset="{num(o)}" stop-color="{c}"' + (f' stop-opacity="{num(op)}"' if op is not None else "")
                    + "/>" for o, c, op in _stops(stops))
        self.defs.append(f'<linearGradient id="{gid}" x1="{num(x1)}" y1="{num(y1)}" x2="{num(x2)}" y2="{num(y2)}">{s}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        self._ids += 1
        gid = f"g{self._ids}"
        s = "".join(f'<stop offset="{num(o)}" stop-color="{c}"' + (f' stop-opacity="{num(op)}"' if op is not None else "")
                    + "/>" for o, c, op in _stops(stops))
        f = "" if fx is None else f' fx="{num(fx)}" fy="{num(fy)}"'
        self.defs.append(f'<radialGradient id="{gid}" cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}"{f}>{s}</radialGradient>')
        return f"url(#{gid})"

    def shape(self, d, fill="none", stroke=None, width=0.0, opacity=None, cap="round", join="round"):
        a = [f'<path d="{d}" fill="{fill}"']
        if stroke:
            a.append(f' stroke="{stroke}" stroke-width="{num(width)}" stroke-linecap="{cap}" stroke-linejoin="{join}"')
        if opacity is not None:
            a.append(f' opacity="{num(opacity)}"')
        a.append("/>")
        self.body.append("".join(a))

    def blob(self, points, fill, stroke=None, width=0.0, opacity=None, tension=1.0):
        self.shape(catmull(points, True, tension), fill, stroke, width, opacity)

    def poly(self, points, fill, stroke=None, width=0.0, opacity=None):
        """A closed outline through the points with straight pieces (for shapes that are
        already finely sampled, where a spline would overshoot)."""
        d = path_d(("M", points[0]), *[("L", q) for q in points[1:]], ("Z",))
        self.shape(d, fill, stroke, width, opacity)

    def line(self, points, stroke, width, opacity=None, smooth=True):
        d = catmull(points, False) if smooth and len(points) > 2 else path_d(("M", points[0]), *[("L", p) for p in points[1:]])
        self.shape(d, "none", stroke, width, opacity)

    def ellipse(self, cx, cy, rx, ry, fill, stroke=None, width=0.0, opacity=None):
        a = f'<ellipse cx="{num(cx)}" cy="{num(-cy)}" rx="{num(rx)}" ry="{num(ry)}" fill="{fill}"'
        if stroke:
            a += f' stroke="{stroke}" stroke-width="{num(width)}"'
        if opacity is not None:
            a += f' opacity="{num(opacity)}"'
        self.body.append(a + "/>")

    def circle(self, cx, cy, r, fill, stroke=None, width=0.0, opacity=None):
        self.ellipse(cx, cy, r, r, fill, stroke, width, opacity)

    def svg(self):
        x0, y0, x1, y1 = self.box
        w, h = x1 - x0, y1 - y0
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{round(w * PX_PER_UNIT)}" height="{round(h * PX_PER_UNIT)}" '
                f'viewBox="{num(x0)} {num(-y1)} {num(w)} {num(h)}">')
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return head + "\n" + defs + "\n" + "\n".join(self.body) + "\n</svg>\n"

    def size(self):
        x0, y0, x1, y1 = self.box
        return (x1 - x0, y1 - y0)

    def centre(self):
        x0, y0, x1, y1 = self.box
        return ((x0 + x1) / 2, (y0 + y1) / 2)


def _stops(stops):
    out = []
    for s in stops:
        if len(s) == 2:
            out.append((s[0], s[1], None))
        else:
            out.append(s)
    return out


# --- affine transforms (the engine's convention) -------------------------------------------

class M:
    __slots__ = ("a", "b", "c", "d", "tx", "ty")

    def __init__(self, a=1, b=0, c=0, d=1, tx=0, ty=0):
        self.a, self.b, self.c, self.d, self.tx, self.ty = a, b, c, d, tx, ty

    @staticmethod
    def trs(x, y, rot, sx=1, sy=1):
        r = math.radians(rot)
        cs, sn = math.cos(r), math.sin(r)
        return M(cs * sx, sn * sx, -sn * sy, cs * sy, x, y)

    def __mul__(self, o):
        return M(self.a * o.a + self.c * o.b, self.b * o.a + self.d * o.b,
                 self.a * o.c + self.c * o.d, self.b * o.c + self.d * o.d,
                 self.a * o.tx + self.c * o.ty + self.tx, self.b * o.tx + self.d * o.ty + self.ty)

    def apply(self, p):
        return (self.a * p[0] + self.c * p[1] + self.tx, self.b * p[0] + self.d * p[1] + self.ty)

    def svg_matrix(self):
        """The same transform for y-down coordinates on both sides."""
        return f"matrix({num(self.a)} {num(-self.b)} {num(-self.c)} {num(self.d)} {num(self.tx)} {num(-self.ty)})"


def compose(layers, box, px_per_unit, background=None):
    """One SVG of many parts: layers are (part, matrix from bone space to picture space)."""
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{round(w * px_per_unit)}" height="{round(h * px_per_unit)}" '
           f'viewBox="{num(x0)} {num(-y1)} {num(w)} {num(h)}">']
    defs, body = [], []
    if background:
        body.append(f'<rect x="{num(x0)}" y="{num(-y1)}" width="{num(w)}" height="{num(h)}" fill="{background}"/>')
    for i, (part, m) in enumerate(layers):
        prefix = f"p{i}"
        for d in part.defs:
            defs.append(d.replace('id="g', f'id="{prefix}g'))
        inner = "\n".join(e.replace("url(#g", f"url(#{prefix}g") for e in part.body)
        body.append(f'<g transform="{m.svg_matrix()}">\n{inner}\n</g>')
    if defs:
        out.append(f"<defs>{''.join(defs)}</defs>")
    out.extend(body)
    out.append("</svg>\n")
    return "\n".join(out)
