"""The characters' skeletons seen from the side (facing +x), as rigkit bones and slots.

Measures in rig units, feet at y 0. `dims` are read by the animations (leg and arm
lengths, where the joints are).
"""

from rigkit import Bone, Slot

VIZER_DIMS = dict(hip=11.0, waist=0.4, neck=(0.4, 8.6), shoulder_near=(0.3, 7.3), shoulder_far=(-0.3, 7.4),
                  upper_arm=4.0, lower_arm=3.4, hip_joint=0.35, hip_drop=0.4, thigh=4.9, shin=4.9, ankle=0.8,
                  ball=1.9)
RIDAVID_DIMS = dict(hip=15.2, waist=0.4, neck=(0.4, 10.6), shoulder_near=(0.3, 9.3), shoulder_far=(-0.3, 9.4),
                    upper_arm=5.0, lower_arm=4.4, hip_joint=0.4, hip_drop=0.4, thigh=7.0, shin=7.0, ankle=0.8,
                    ball=2.2)


def _limbs(d):
    return [
        Bone("arm_far_upper", "torso", *d["shoulder_far"]),
        Bone("arm_far_lower", "arm_far_upper", 0, -d["upper_arm"]),
        Bone("hand_far", "arm_far_lower", 0, -d["lower_arm"]),
        Bone("arm_near_upper", "torso", *d["shoulder_near"]),
        Bone("arm_near_lower", "arm_near_upper", 0, -d["upper_arm"]),
        Bone("hand_near", "arm_near_lower", 0, -d["lower_arm"]),
        Bone("coat_skirt", "hip", 0, 0.6),
        Bone("leg_far_upper", "hip", -d["hip_joint"], -d["hip_drop"]),
        Bone("leg_far_lower", "leg_far_upper", 0, -d["thigh"]),
        Bone("foot_far", "leg_far_lower", 0, -d["shin"]),
        Bone("leg_near_upper", "hip", d["hip_joint"], -d["hip_drop"]),
        Bone("leg_near_lower", "leg_near_upper", 0, -d["thigh"]),
        Bone("foot_near", "leg_near_lower", 0, -d["shin"]),
    ]


def _slot(name, bone, P):
    return Slot(name, bone, {name: P[name]})


def _back_slots(P):
    """Behind the body, back to front: the far arm, the legs, the coat."""
    return [_slot("arm_far_upper", "arm_far_upper", P), _slot("arm_far_lower", "arm_far_lower", P),
            _slot("mitten_far", "hand_far", P), _slot("leg_far_upper", "leg_far_upper", P),
            _slot("leg_far_lower", "leg_far_lower", P), _slot("boot_far", "foot_far", P),
            _slot("leg_near_upper", "leg_near_upper", P), _slot("leg_near_lower", "leg_near_lower", P),
            _slot("boot_near", "foot_near", P), _slot("coat_skirt", "coat_skirt", P), _slot("torso", "torso", P)]


def _near_arm_slots(P):
    return [_slot("arm_near_upper", "arm_near_upper", P), _slot("arm_near_lower", "arm_near_lower", P),
            _slot("mitten_near", "hand_near", P)]


def vizer_side_rig(P, root_x=0.0, root_scale_x=1.0, extra_slots=(), hidden=()):
    d = VIZER_DIMS
    bones = [
        Bone("root", None, root_x, 0, 0, root_scale_x, 1),
        Bone("hip", "root", 0, d["hip"]),
        Bone("torso", "hip", 0, d["waist"]),
        Bone("head", "torso", *d["neck"]),
        Bone("hat", "head", 0.6, 7.8),
        Bone("bobble", "hat", -0.9, 4.4),
        Bone("braid", "head", -3.9, 2.0),
        Bone("scarf_end", "torso", 3.1, 7.7),
        Bone("scarf_tail", "torso", -1.9, 8.3),
    ] + _limbs(d)
    slots = [_slot("scarf_tail", "scarf_tail", P)] + _back_slots(P) + [
        Slot("braid", "braid", {"braid": P["braid"]}),
        Slot("head", "head", {"head": P["head"]}),
        Slot("eyes", "head", {k: P[f"eyes_{k}"] for k in ("open", "shut", "happy", "squeeze")}),
        Slot("mouth", "head", {k: P[f"mouth_{k}"] for k in ("smile", "o", "laugh")}),
        Slot("hat", "hat", {"hat": P["hat"]}),
        Slot("bobble", "bobble", {"bobble": P["bobble"]}),
        Slot("scarf", "torso", {"scarf": P["scarf"]}),
        Slot("scarf_end", "scarf_end", {"scarf_end": P["scarf_end"]}),
    ] + _near_arm_slots(P) + list(extra_slots)
    return bones, [s for s in slots if s.name not in hidden]


def ridavid_side_rig(P, root_x=0.0, root_scale_x=1.0, hidden=(), only=None):
    d = RIDAVID_DIMS
    bones = [
        Bone("root", None, root_x, 0, 0, root_scale_x, 1),
        Bone("hip", "root", 0, d["hip"]),
        Bone("torso", "hip", 0, d["waist"]),
        Bone("head", "torso", *d["neck"]),
        Bone("beanie", "head", 0.6, 7.5),
    ] + _limbs(d)
    slots = _back_slots(P) + [
        Slot("splat", "torso", {"splat": P["splat"]}, attachment=""),
        Slot("head", "head", {"head": P["head"]}),
        Slot("eyes", "head", {k: P[f"eyes_{k}"] for k in ("open", "shut", "happy", "squeeze")}),
        Slot("mouth", "head", {k: P[f"mouth_{k}"] for k in ("smile", "o", "laugh", "grin")}),
        Slot("beanie", "beanie", {"beanie": P["beanie"]}),
        Slot("collar", "torso", {"collar": P["collar"]}),
    ] + _near_arm_slots(P)
    slots = [s for s in slots if s.name not in hidden and (only is None or s.name in only)]
    return bones, slots
