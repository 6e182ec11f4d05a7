"""Animations of the side-view rigs: idle, walk, the snowball throw and hit, holding
hands and the hug. Each returns keys [(time, pose, curve)] and slot keys.

Poses are computed as the runtime will apply them: legs by two-bone IK so that planted
feet stay planted, arms by angles or by IK to a point where a hand must be.
"""

import math

from rigkit import sampled, two_bone_ik
from svgkit import M


def smoothstep(u):
    u = max(0.0, min(1.0, u))
    return u * u * (3 - 2 * u)


def leg_pose(d, side, hip, ankle, foot_angle=0.0):
    """Bones of one leg so that its ankle reaches `ankle` (rig space, facing +x) with the
    hip bone at `hip` (not rotated); the foot turned by foot_angle degrees in the world."""
    jx = hip[0] + (d["hip_joint"] if side == "near" else -d["hip_joint"])
    jy = hip[1] - d["hip_drop"]
    thigh, shin = two_bone_ik(d["thigh"], d["shin"], (ankle[0] - jx, ankle[1] - jy), bend=1)
    return {
        f"leg_{side}_upper": {"rotate": thigh},
        f"leg_{side}_lower": {"rotate": shin},
        f"foot_{side}": {"rotate": foot_angle - thigh - shin},
    }


def arm_to(rig, pose, side, target, bend=-1):
    """Bones of one arm so that the wrist (the hand bone) reaches `target`, given the pose
    of the rest of the body (the torso may lean). The target is in the character's own
    facing space: the root's place and mirroring are applied to it here."""
    d = rig.dims
    root = rig.bones[0]
    target = (root.x + root.sx * target[0], root.y + target[1])
    world = rig.world(pose)
    torso = world["torso"]
    sh = d["shoulder_near"] if side == "near" else d["shoulder_far"]
    inv = _inverse(torso)
    local = inv.apply(target)
    up, low = two_bone_ik(d["upper_arm"], d["lower_arm"], (local[0] - sh[0], local[1] - sh[1]), bend=bend)
    return {f"arm_{side}_upper": {"rotate": up}, f"arm_{side}_lower": {"rotate": low}}


def _inverse(m):
    det = m.a * m.d - m.b * m.c
    ia, ib, ic, id_ = m.d / det, -m.b / det, -m.c / det, m.a / det
    return M(ia, ib, ic, id_, -(ia * m.tx + ic * m.ty), -(ib * m.tx + id_ * m.ty))


def merged(*parts):
    out = {}
    for p in parts:
        for k, v in p.items():
            out.setdefault(k, {}).update(v)
    return out


def stance(d, hip_dx=0.0, hip_dy=0.0, near_x=0.7, far_x=-0.5):
    """Standing with both feet planted, the hip moved by (hip_dx, hip_dy)."""
    hip = (hip_dx, d["hip"] + hip_dy)
    return merged({"hip": {"translate": (hip_dx, hip_dy)}},
                  leg_pose(d, "near", hip, (near_x, d["ankle"])),
                  leg_pose(d, "far", hip, (far_x, d["ankle"])))


# --- idle -----------------------------------------------------------------------------------

def idle(rig, duration, blink_at, extras=True):
    d = rig.dims

    def at(t):
        q = 2 * math.pi * t / duration
        b = math.sin(q)
        p = stance(d, 0.18 * math.sin(q + 0.4), -0.15 + 0.06 * b)
        p = merged(p, {
            "torso": {"rotate": 0.6 * math.sin(q + 0.9), "scale": (1, 1 + 0.012 * b)},
            "head": {"rotate": 1.6 * math.sin(q - 0.6), "translate": (0, 0.05 * b)},
            "arm_near_upper": {"rotate": 4 + 1.8 * math.sin(q + 0.3)},
            "arm_near_lower": {"rotate": 8 + 2 * math.sin(q)},
            "arm_far_upper": {"rotate": -3 + 1.5 * math.sin(q + 0.8)},
            "arm_far_lower": {"rotate": 6},
            "coat_skirt": {"rotate": 0.8 * math.sin(q + 0.5)},
        })
        if extras and "bobble" in rig.index:
            p = merged(p, {
                "bobble": {"rotate": 4 * math.sin(q - 1.4)},
                "braid": {"rotate": 2.5 * math.sin(q - 1.1)},
                "scarf_tail": {"rotate": -4 + 2 * math.sin(q - 1.0)},
                "scarf_end": {"rotate": 1.5 * math.sin(q - 0.9)},
            })
        return p

    keys = sampled(duration, 12, at)
    slots = {"eyes": [(0, "open"), (blink_at, "shut"), (blink_at + 0.13, "open")]}
    return keys, slots


# --- walk -----------------------------------------------------------------------------------

def walk(rig, duration, contact_near, speed, lift, arm_swing, lean=-3.0):
    """A walk cycle. contact_near: when the near foot touches down. speed in rig units a
    second, so that a planted foot keeps still on the ground while the object moves."""
    d = rig.dims
    stance_part = 0.6
    reach = speed * duration * stance_part  # how far a planted foot travels back
    leg_len = (d["thigh"] + d["shin"]) * 0.992
    roll = 26.0

    def foot(p):
        """Ankle position (relative to the hip's x) and the foot's angle at phase p."""
        p %= 1.0
        if p < stance_part:
            u = p / stance_part
            x = reach / 2 - reach * u
            ang = 0.0
            if u > 0.72:
                ang = -roll * smoothstep((u - 0.72) / 0.28)
            y = d["ankle"] + d["ball"] * math.sin(math.radians(-ang)) * 0.85
            return x, y, ang, True
        u = (p - stance_part) / (1 - stance_part)
        x = -reach / 2 + reach * smoothstep(u)
        y = d["ankle"] + lift * math.sin(math.pi * u) ** 0.8 + d["ball"] * math.sin(math.radians(roll)) * 0.85 * (1 - u) ** 3
        ang = -roll * (1 - smoothstep(u / 0.45)) + 7 * math.sin(math.pi * smoothstep((u - 0.3) / 0.7))
        return x, y, ang, False

    def at(t):
        pn = ((t - contact_near) / duration) % 1.0
        pf = (pn + 0.5) % 1.0
        fn, ff = foot(pn), foot(pf)
        # the hip rides as high as the planted legs allow, with a small lift at passing
        joint_y = d["hip"] - d["hip_drop"]
        h = joint_y - 0.35 + 0.18 * math.cos(4 * math.pi * pn)
        for (fx, fy, _, planted), jx in ((fn, d["hip_joint"]), (ff, -d["hip_joint"])):
            dx = fx - jx
            h = min(h, fy + math.sqrt(max(1e-6, leg_len ** 2 - dx * dx)))
        hip_y = h + d["hip_drop"]
        hip = (0.0, hip_y)
        p = merged({"hip": {"translate": (0, hip_y - d["hip"])}},
                   leg_pose(d, "near", hip, (fn[0], fn[1]), fn[2]),
                   leg_pose(d, "far", hip, (ff[0], ff[1]), ff[2]))
        c = math.cos(2 * math.pi * pn)
        p = merged(p, {
            "torso": {"rotate": lean + 1.0 * math.cos(4 * math.pi * pn + 0.6)},
            "head": {"rotate": -lean * 0.6 + 1.2 * math.sin(4 * math.pi * pn + 0.4)},
            "arm_near_upper": {"rotate": -arm_swing * c},
            "arm_near_lower": {"rotate": 10 + 14 * max(0.0, -c)},
            "arm_far_upper": {"rotate": arm_swing * c},
            "arm_far_lower": {"rotate": 8 + 12 * max(0.0, c)},
            "coat_skirt": {"rotate": 1.5 * math.sin(2 * math.pi * pn), "scale": (1 + 0.02 * math.cos(4 * math.pi * pn), 1)},
        })
        if "bobble" in rig.index:
            w = 4 * math.pi * pn
            p = merged(p, {
                "bobble": {"rotate": -4 + 7 * math.sin(w - 1.0)},
                "braid": {"rotate": -7 + 5 * math.sin(w - 1.3)},
                "scarf_tail": {"rotate": -16 + 7 * math.sin(w - 0.9)},
                "scarf_end": {"rotate": -5 + 4 * math.sin(w - 0.7)},
            })
        return p

    return sampled(duration, 16, at), {}


# --- Ridavid is hit by a snowball -------------------------------------------------------------

def snowball_hit(rig):
    d = rig.dims

    def body(hip_dx, hip_dy, torso, head, nu, nl, fu, fl):
        return merged(stance(d, hip_dx, hip_dy), {
            "torso": {"rotate": torso}, "head": {"rotate": head},
            "arm_near_upper": {"rotate": nu}, "arm_near_lower": {"rotate": nl},
            "arm_far_upper": {"rotate": fu}, "arm_far_lower": {"rotate": fl},
        })

    keys = [
        (0.0, body(0, -0.15, 0, 0, 4, 8, -3, 6)),
        (0.06, body(-0.7, -0.35, 11, 15, 50, 40, 45, 30), "smooth"),
        (0.25, body(-0.9, -0.3, 14, 10, 80, 55, 70, 40), "smooth"),
        (0.42, body(-0.6, -0.3, 8, -7, 60, 50, 55, 35), "smooth"),
        (0.58, body(-0.5, -0.3, 6, 6, 40, 60, 35, 40), "smooth"),
        (0.8, body(0.2, -0.55, -6, -9, 25, 95, 10, 30), "smooth"),
        (0.95, body(0.15, -0.4, -3, -4, 25, 100, 8, 28), "smooth"),
        (1.1, body(0.2, -0.6, -7, -10, 25, 95, 10, 30), "smooth"),
        (1.5, body(0.05, -0.2, -1, 2, 8, 20, -2, 8), "smooth"),
    ]
    slots = {
        "splat": [(0, "splat")],
        "eyes": [(0, "squeeze"), (0.5, "open"), (0.7, "happy")],
        "mouth": [(0, "o"), (0.7, "laugh"), (1.35, "grin")],
    }
    return keys, slots


# --- Vizer throws her snowball --------------------------------------------------------------

def throw(rig):
    d = rig.dims

    def body(hip_dx, hip_dy, torso, head, nu, nl, fu, fl):
        return merged(stance(d, hip_dx, hip_dy, near_x=1.3, far_x=-1.1), {
            "torso": {"rotate": torso}, "head": {"rotate": head},
            "arm_near_upper": {"rotate": nu}, "arm_near_lower": {"rotate": nl},
            "arm_far_upper": {"rotate": fu}, "arm_far_lower": {"rotate": fl},
            "bobble": {"rotate": -torso * 0.5}, "braid": {"rotate": -torso * 0.6},
        })

    keys = [
        (0.0, body(0, -0.35, 0, 2, 40, 95, 46, 92)),
        (0.06, body(0, -0.35, 0, 2, 40, 95, 46, 92), "smooth"),
        (0.22, body(-0.3, -0.3, 6, 4, -90, 60, 70, 30), "smooth"),
        (0.38, body(-0.6, -0.3, 12, 6, -165, 45, 85, 20), "smooth"),
        (0.5, body(0.5, -0.45, -12, -6, -255, 8, 20, 15), "smooth"),
        (0.62, body(0.7, -0.6, -17, -8, -300, 12, -25, 10), "smooth"),
        (0.9, body(0.3, -0.35, -5, -2, -345, 10, -5, 8), "smooth"),
        (1.3, body(0, -0.15, 0, 0, -356, 8, -3, 6), "smooth"),
    ]
    slots = {
        "snowball": [(0, "snowball"), (0.47, "")],
        "eyes": [(0, "open"), (0.36, "squeeze"), (0.58, "open"), (0.75, "happy")],
        "mouth": [(0, "smile"), (0.36, "o"), (0.6, "laugh"), (1.2, "smile")],
    }
    return keys, slots


# --- holding hands ----------------------------------------------------------------------------

def reach_and_hold(rig, join, duration=1.8, both=True, join_time=0.7, rub=True, lean=-4.0, extra_eyes=True):
    """Reaches the hands (both, or the near one) to `join` (rig space, facing +x) by
    join_time and holds them there, moving a little as if warming them."""
    d = rig.dims
    rest_near = {"arm_near_upper": {"rotate": 4}, "arm_near_lower": {"rotate": 8}}
    rest_far = {"arm_far_upper": {"rotate": -3}, "arm_far_lower": {"rotate": 6}}

    def body(t):
        u = smoothstep(t / join_time)
        return merged(stance(d, 0.35 * u, -0.2 * u), {"torso": {"rotate": lean * u}, "head": {"rotate": -lean * 0.4 * u}})

    def hand_point(t, side):
        jx, jy = join
        off = 0.45 if side == "near" else -0.45
        y = jy + (0.35 if side == "near" else -0.15)
        if rub and t > join_time:
            w = 2 * math.pi * (t - join_time) / 0.55
            fade = min(1.0, (t - join_time) / 0.2) * max(0.0, 1 - (t - join_time) / (duration - join_time))
            y += 0.35 * math.sin(w) * fade
        return (jx + off, y)

    keys = []
    for i in range(19):
        t = duration * i / 18
        b = body(t)
        u = smoothstep(t / join_time)
        arms = {}
        for side in (("near", "far") if both else ("near",)):
            rest = rest_near if side == "near" else rest_far
            target = arm_to(rig, b, side, hand_point(t, side))
            for bone in target:
                r0 = rest[bone]["rotate"]
                arms[bone] = {"rotate": r0 + (target[bone]["rotate"] - r0) * u}
        if not both:
            arms.update(rest_far)
        keys.append((t, merged(b, arms)))
    slots = {"eyes": [(0, "open"), (join_time + 0.25, "happy")] if extra_eyes else [(0, "open")],
             "mouth": [(0, "smile")]}
    return keys, slots


def offer_hand(rig, join, duration=1.8, offer_time=0.7, lean=-3.0):
    """Ridavid at the door: holds his near hand out by offer_time (the pose the scene
    freezes on) and then takes hers, in step with her reach."""
    d = rig.dims

    def at(t):
        u = smoothstep(t / offer_time)
        b = merged(stance(d, 0.25 * u, -0.2 * u), {"torso": {"rotate": lean * u}, "head": {"rotate": -2 * u}})
        jx, jy = join
        lift = 0.9 * (1 - smoothstep((t - offer_time) / 0.6)) if t > offer_time else 0.9 * u
        target = arm_to(rig, b, "near", (jx + 0.45, jy + 0.35 + lift))
        arms = {bone: {"rotate": 4 + (v["rotate"] - 4) * u} if bone.endswith("upper") else {"rotate": 8 + (v["rotate"] - 8) * u}
                for bone, v in target.items()}
        return merged(b, arms, {"arm_far_upper": {"rotate": -3}, "arm_far_lower": {"rotate": 6}})

    keys = sampled(duration, 18, at)
    slots = {"eyes": [(0, "open"), (offer_time + 0.4, "happy")], "mouth": [(0, "smile")]}
    return keys, slots


# --- the hug ------------------------------------------------------------------------------------

def hug(rig, who, partner, duration=2.4):
    """The hug, seen from the side with each facing the other; partner is how far the
    other's rig origin stands in front (rig units). He is a head taller: she steps in and
    lays her cheek against his coat below his chin, her arms round his middle; he bends a
    little over her and puts his arms round her shoulders, under her head, so that both
    hats stay on and nothing crosses a face."""
    d = rig.dims

    def pose(t):
        u = smoothstep(t / 0.9)
        settle = min(1.0, max(0.0, t - 0.9) / 0.3)
        sway = math.sin(2 * math.pi * max(0.0, t - 0.9) / 1.5) * settle
        if who == "vizer":
            b = merged(stance(d, 1.0 * u, -2.4 * u, near_x=1.2, far_x=-0.9),
                       {"torso": {"rotate": -14 * u + 1.0 * sway}, "head": {"rotate": -12 * u + 1.5 * sway},
                        "bobble": {"translate": (1.6 * u, -1.5 * u), "rotate": -3 * sway}, "braid": {"rotate": 10 * u},
                        "scarf_tail": {"rotate": -4}, "scarf_end": {"rotate": 6 * u}})
            near = (partner - 0.8, 13.2 + 0.2 * sway)
            far = (partner - 0.2, 14.0)
            bend = -1
        else:
            b = merged(stance(d, 0.6 * u, -0.4 * u),
                       {"torso": {"rotate": -12 * u + 0.8 * sway}, "head": {"rotate": 14 * u + 1.2 * sway}})
            near = (partner + 0.6, 16.8 + 0.2 * sway)
            far = (partner + 0.2, 17.6)
            bend = -1
        out = b
        for side, target, rest in (("near", near, (4, 8)), ("far", far, (-3, 6))):
            ik = arm_to(rig, b, side, target, bend=bend)
            up, low = ik[f"arm_{side}_upper"]["rotate"], ik[f"arm_{side}_lower"]["rotate"]
            out = merged(out, {f"arm_{side}_upper": {"rotate": rest[0] + (up - rest[0]) * u},
                               f"arm_{side}_lower": {"rotate": rest[1] + (low - rest[1]) * u}})
        return out

    keys = sampled(duration, 16, pose)
    slots = {"eyes": [(0, "open"), (0.55, "shut")], "mouth": [(0, "smile")]}
    return keys, slots
