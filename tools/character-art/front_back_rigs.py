"""Rigs facing us (the swings) and Vizer's back rig (crouching over a snowball), with
their animations.

The swings are seen from the front: a swing moving towards us rises (the ropes lean
towards us and look shorter) and grows a little; moving away it rises and shrinks. The
rope pivot is the swing frame's top bar, 54 units above the ground; the seat hangs 43
below it, 11 above the ground.
"""

import math

from rigkit import Bone, Rig, Slot, sampled, two_bone_ik
from side_anims import _inverse, merged, smoothstep

PIVOT_Y = 54.0
ROPE = 43.0
ROPE_X = 5.4


def swing_rig(name, comment, P, seat_part, rope_part, dims):
    d = dims
    bones = [
        Bone("root"),
        Bone("pivot", "root", 0, PIVOT_Y),
        Bone("rope_left", "pivot", -ROPE_X, 0),
        Bone("rope_right", "pivot", ROPE_X, 0),
        Bone("seat", "pivot", 0, -ROPE),
        Bone("hips", "seat", 0, 0.9),
        Bone("torso", "hips", 0, 0.2),
        Bone("head", "torso", 0, d["neck"]),
        Bone("hat", "head", 0, d["hat"]),
        Bone("arm_left_upper", "torso", -d["shoulder"][0], d["shoulder"][1]),
        Bone("arm_left_lower", "arm_left_upper", 0, -d["upper_arm"]),
        Bone("hand_left", "arm_left_lower", 0, -d["lower_arm"]),
        Bone("arm_right_upper", "torso", d["shoulder"][0], d["shoulder"][1]),
        Bone("arm_right_lower", "arm_right_upper", 0, -d["upper_arm"]),
        Bone("hand_right", "arm_right_lower", 0, -d["lower_arm"], 0, -1, 1),
        Bone("knee_left", "hips", -d["knee"][0], d["knee"][1]),
        Bone("foot_left", "knee_left", 0, -d["shin"]),
        Bone("knee_right", "hips", d["knee"][0], d["knee"][1]),
        Bone("foot_right", "knee_right", 0, -d["shin"]),
    ]
    if "bobble" in P:
        bones += [Bone("bobble", "hat", 0, 4.5), Bone("braid_left", "head", -4.5, 1.6, -12), Bone("braid_right", "head", 4.5, 1.6, 12, -1, 1)]
    slots = [
        Slot("rope_left", "rope_left", {"swing_rope": rope_part}),
        Slot("rope_right", "rope_right", {"swing_rope": rope_part}),
        Slot("seat", "seat", {"swing_seat": seat_part}),
        Slot("shin_left", "knee_left", {"front_shin": P["front_shin"]}),
        Slot("shin_right", "knee_right", {"front_shin": P["front_shin"]}),
        Slot("boot_left", "foot_left", {"front_boot": P["front_boot"]}),
        Slot("boot_right", "foot_right", {"front_boot": P["front_boot"]}),
        Slot("coat_skirt", "hips", {"front_coat_skirt": P["front_coat_skirt"]}),
        Slot("torso", "torso", {"front_torso": P["front_torso"]}),
    ]
    if "bobble" in P:
        slots += [Slot("braid_left", "braid_left", {"braid": P["braid"]}), Slot("braid_right", "braid_right", {"braid": P["braid"]})]
    eye_kinds = [k for k in ("open", "shut", "happy") if f"front_eyes_{k}" in P]
    mouth_kinds = [k for k in ("smile", "laugh", "grin") if f"front_mouth_{k}" in P]
    slots += [
        Slot("head", "head", {"front_head": P["front_head"]}),
        Slot("eyes", "head", {k: P[f"front_eyes_{k}"] for k in eye_kinds}),
        Slot("mouth", "head", {k: P[f"front_mouth_{k}"] for k in mouth_kinds}),
        Slot("hat", "hat", {P["hat_name"]: P[P["hat_name"]]}),
    ]
    if "bobble" in P:
        slots.append(Slot("bobble", "bobble", {"bobble": P["bobble"]}))
    slots += [
        Slot("arm_left_upper", "arm_left_upper", {"front_arm_upper": P["front_arm_upper"]}),
        Slot("arm_left_lower", "arm_left_lower", {"front_arm_lower": P["front_arm_lower"]}),
        Slot("mitten_left", "hand_left", {"front_mitten": P["front_mitten"]}),
        Slot("arm_right_upper", "arm_right_upper", {"front_arm_upper": P["front_arm_upper"]}),
        Slot("arm_right_lower", "arm_right_lower", {"front_arm_lower": P["front_arm_lower"]}),
        Slot("mitten_right", "hand_right", {"front_mitten": P["front_mitten"]}),
    ]
    rig = Rig(name, comment, bones, slots)
    rig.dims = d
    return rig


def swing_pose(rig, theta, kick_left, kick_right, sway=0.0, lag=0.0):
    """theta: the swing's angle in degrees (towards us is positive); kick: how far each
    leg is stretched out towards us (1) or tucked under the seat (negative)."""
    d = rig.dims
    th = math.radians(theta)
    s = 1 + 0.13 * math.sin(th)
    lift = ROPE * (1 - math.cos(th))
    pose = {"seat": {"translate": (0, lift), "scale": (s, s)}}
    for name, sx in (("rope_left", -1), ("rope_right", 1)):
        dx = sx * ROPE_X * (s - 1)
        dy = -(ROPE - lift)  # the seat's height below the bar
        length = math.hypot(dx, dy)
        pose[name] = {"rotate": math.degrees(math.atan2(dx, -dy)), "scale": (1, length / ROPE)}
    for side, k in (("left", kick_left), ("right", kick_right)):
        pose[f"knee_{side}"] = {"scale": (1, 1 - 0.42 * abs(k))}
        pose[f"foot_{side}"] = {"scale": (1 + 0.22 * k, (1 + 0.22 * k) / max(0.3, 1 - 0.42 * abs(k)))}
    k = (kick_left + kick_right) / 2
    pose["torso"] = {"scale": (1, 1 - 0.035 * k), "rotate": sway}
    pose["head"] = {"translate": (0, -0.25 * k), "rotate": -sway * 0.5}
    if "bobble" in rig.index:
        pose["bobble"] = {"rotate": lag * 8}
        pose["braid_left"] = {"rotate": lag * 10}
        pose["braid_right"] = {"rotate": -lag * 10}
    # hands hold the ropes: the grip point moves with the seat
    world = rig.world(pose)
    seat = world["seat"]
    inv = _inverse(world["torso"])
    for side, sx, bend in (("left", -1, 1), ("right", 1, -1)):
        grip = seat.apply((sx * ROPE_X, d["grip"]))
        local = inv.apply(grip)
        sh = (sx * d["shoulder"][0], d["shoulder"][1])
        up, low = two_bone_ik(d["upper_arm"], d["lower_arm"], (local[0] - sh[0], local[1] - sh[1]), bend=bend)
        pose[f"arm_{side}_upper"] = {"rotate": up}
        pose[f"arm_{side}_lower"] = {"rotate": low}
    return pose


def swing_higher(rig, duration=1.6, amplitude=26.0):
    def at(t):
        w = 2 * math.pi * t / duration
        return swing_pose(rig, amplitude * math.sin(w), math.cos(w), math.cos(w), lag=math.sin(w - 1.2))
    return sampled(duration, 16, at), {"eyes": [(0, "happy")], "mouth": [(0, "laugh")]}


def back_swing_to_stop(rig):
    """From the bottom of a forward swing to a stop; at 0.45 s it meets the first pose of
    the sitting sway, which the game switches to then."""
    keys = [(0.0, 0.0, 1.0), (0.2, 14.0, 0.55), (0.45, 3.0, 0.2), (0.8, 0.0, 0.2)]
    out = []
    for t, th, k in keys:
        out.append((t, swing_pose(rig, th, k, k, lag=th / 26.0), "smooth"))
    return out, {"eyes": [(0, "open")], "mouth": [(0, "smile")]}


def sitting_sway(rig, duration, amplitude, kick, blink_at, happy=False):
    def at(t):
        w = 2 * math.pi * t / duration
        kl = 0.2 + kick * math.sin(2 * w)
        kr = 0.2 + kick * math.sin(2 * w + math.pi)
        return swing_pose(rig, amplitude * math.cos(w), kl, kr, sway=1.2 * math.sin(w), lag=0.3 * math.sin(w - 1.0))
    slots = {"eyes": [(0, "open"), (blink_at, "shut"), (blink_at + 0.13, "open")]}
    if happy:
        slots["mouth"] = [(0, "grin")]
    return sampled(duration, 16, at), slots


# --- Vizer from behind -----------------------------------------------------------------------

def back_rig(name, comment, P):
    bones = [
        Bone("root"),
        Bone("body", "root", 0, 5.6),
        Bone("head", "body", 0, 5.6),
        Bone("hat", "head", 0, 7.9),
        Bone("bobble", "hat", 0, 4.5),
        Bone("braid_left", "head", -4.3, 2.0),
        Bone("braid_right", "head", 4.3, 2.0, 0, -1, 1),
        Bone("arm_left_upper", "body", -4.0, 3.2),
        Bone("arm_left_lower", "arm_left_upper", 0, -3.6),
        Bone("hand_left", "arm_left_lower", 0, -3.0),
        Bone("arm_right_upper", "body", 4.0, 3.2),
        Bone("arm_right_lower", "arm_right_upper", 0, -3.6),
        Bone("hand_right", "arm_right_lower", 0, -3.0, 0, -1, 1),
        Bone("boot_left", "root", -3.0, 1.2, 10),
        Bone("boot_right", "root", 3.0, 1.2, -10),
        Bone("ball", "root", 6.9, 2.0),
    ]
    slots = [
        Slot("snow", "root", {"back_snow": P["back_snow"]}),
        Slot("arm_left_upper", "arm_left_upper", {"back_arm_upper": P["back_arm_upper"]}),
        Slot("arm_left_lower", "arm_left_lower", {"back_arm_lower": P["back_arm_lower"]}),
        Slot("ball", "ball", {"back_ball": P["back_ball"]}),
        Slot("boot_left", "boot_left", {"back_boot": P["back_boot"]}),
        Slot("boot_right", "boot_right", {"back_boot": P["back_boot"]}),
        Slot("coat", "body", {"back_coat": P["back_coat"]}),
        Slot("arm_right_upper", "arm_right_upper", {"back_arm_upper": P["back_arm_upper"]}),
        Slot("arm_right_lower", "arm_right_lower", {"back_arm_lower": P["back_arm_lower"]}),
        Slot("braid_left", "braid_left", {"braid": P["braid"]}),
        Slot("braid_right", "braid_right", {"braid": P["braid"]}),
        Slot("head", "head", {"back_head": P["back_head"]}),
        Slot("hat", "hat", {"back_hat": P["back_hat"]}),
        Slot("bobble", "bobble", {"bobble": P["bobble"]}),
        Slot("mitten_right", "hand_right", {"back_mitten": P["back_mitten"]}),
    ]
    rig = Rig(name, comment, bones, slots)
    return rig


def _back_pose(rig, bob, tilt, pat, squash, lag):
    """She leans a little towards the snowball at her right and pats it with her right
    hand; her left arm reaches in front of her, out of sight."""
    pose = {"body": {"translate": (0.2, -bob), "rotate": tilt - 4, "scale": (1 + 0.02 * bob, 1 - 0.03 * bob)},
            "head": {"rotate": -tilt * 1.4 + 3, "translate": (0, -0.2 * bob)},
            "bobble": {"rotate": lag * 9}, "braid_left": {"rotate": lag * 6}, "braid_right": {"rotate": -lag * 6 + 8},
            "ball": {"scale": (1 + 0.05 * squash, 1 - 0.05 * squash)}}
    world = rig.world(pose)
    inv = _inverse(world["body"])
    for side, sx, target, bend in (("left", -1, (1.5, 3.4), 1), ("right", 1, (6.5, 4.3 + 1.6 * pat), 1)):
        local = inv.apply(target)
        sh = (sx * 4.0, 3.2)
        a, b = two_bone_ik(3.6, 3.0, (local[0] - sh[0], local[1] - sh[1]), bend=bend)
        pose[f"arm_{side}_upper"] = {"rotate": a}
        pose[f"arm_{side}_lower"] = {"rotate": b}
    return pose


def back_patting(rig, duration=1.0):
    def at(t):
        w = 2 * math.pi * t / duration
        up = max(0.0, math.sin(w)) ** 1.5
        hit = max(0.0, -math.sin(w))
        return _back_pose(rig, 0.25 * hit, 1.4 * math.sin(w), up, hit, math.sin(w - 1.0))
    return sampled(duration, 12, at), {}


def back_idle(rig, duration=3.0):
    def at(t):
        w = 2 * math.pi * t / duration
        return _back_pose(rig, 0.12 + 0.1 * math.sin(w), 0.8 * math.sin(w - 0.5), 0.05, 0.0, 0.4 * math.sin(w - 1.2))
    return sampled(duration, 12, at), {}
