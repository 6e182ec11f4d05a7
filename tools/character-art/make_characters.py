#!/usr/bin/env python3
"""Makes Vizer's and Ridavid's art and rigs from the drawings and poses in this folder.

    tools/character-art/make_characters.py --out DIR

Writes, below DIR (the build's generated-assets/, which the game searches after assets/):
  art/characters/vizer/*.svg, art/characters/ridavid/*.svg   the rigs' part pictures and
                                                             the fixed camera's walking pictures
  rigs/*.rig.yaml                                            the skeletal rigs
  animators/vizer_walk.anim.yaml, ridavid_walk.anim.yaml     the walking pictures' animators
  animators/side_*.anim.yaml                                 the scenery strips' animators

The build runs this whenever a file of this folder changes; nothing it writes is committed.
Only files whose text changes are written again. Rig units are
about 20 to a world unit; the characters stand with their feet at y 0 and face +x.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import front_back_parts as FB  # noqa: E402
import front_back_rigs as FR  # noqa: E402
import side_anims as A  # noqa: E402
from palette import RIDAVID, VIZER  # noqa: E402
from posing import pose_svg, sample_animation  # noqa: E402
from rigkit import Rig, Slot  # noqa: E402
from side_parts import ridavid_side, vizer_side  # noqa: E402
from skeletons import RIDAVID_DIMS, VIZER_DIMS, ridavid_side_rig, vizer_side_rig  # noqa: E402
from svgkit import M  # noqa: E402

# Where the hands meet in the hand-holding rigs and how close the hug rigs stand, in each
# character's own facing space (both face each other): the scene places the rig objects so
# that the two rigs' origins are JOIN_APART and HUG_APART rig units apart.
JOIN = (6.5, 18.0)
JOIN_APART = 2 * JOIN[0]
HUG_APART = 9.0

SWING_DIMS_VIZER = dict(neck=8.1, hat=8.0, shoulder=(3.0, 7.0), upper_arm=4.0, lower_arm=3.4, knee=(1.75, -2.0), shin=4.6,
                        grip=5.6)
SWING_DIMS_RIDAVID = dict(neck=10.0, hat=8.0, shoulder=(3.3, 8.9), upper_arm=5.0, lower_arm=4.4, knee=(1.9, -2.2), shin=6.2,
                          grip=7.4)


def side(who, P, name, comment, **kw):
    if who == "vizer":
        bones, slots = vizer_side_rig(P, **{k: v for k, v in kw.items() if k in ("root_x", "root_scale_x", "extra_slots", "hidden")})
        dims = VIZER_DIMS
    else:
        bones, slots = ridavid_side_rig(P, **{k: v for k, v in kw.items() if k in ("root_x", "root_scale_x", "hidden", "only")})
        dims = RIDAVID_DIMS
    rig = Rig(name, comment, bones, slots)
    rig.dims = dims
    return rig


def build():
    PV = vizer_side(VIZER)
    PR = ridavid_side(RIDAVID)
    FV = FB.vizer_front(VIZER)
    FV.update(braid=PV["braid"], bobble=PV["bobble"], hat_name="front_hat")
    FRd = FB.ridavid_front(RIDAVID)
    FRd.update(hat_name="front_beanie")
    BV = FB.vizer_back(VIZER)
    BV.update(braid=PV["braid"], bobble=PV["bobble"])
    seat, rope = FB.swing_seat(), FB.swing_rope(FR.ROPE)

    rigs = []

    # --- Vizer ---
    r = side("vizer", PV, "vizer_normal", """
Vizer, walking and standing: a girl of eight in a red-orange coat, a knitted hat with a
bobble, a scarf and fur-topped boots. Facing +x, feet at y 0, about 34 units tall.
"Walk" is 1.4 s; its planted foot slides back at 7.2 units a second, her walking pace.""")
    r.add("Idle", 3.2, *A.idle(r, 3.2, 2.3))
    r.add("Walk", 1.4, *A.walk(r, 1.4, 0.0, 7.2, 1.35, 17))
    rigs.append(r)

    r = FR.back_rig("vizer_back", """
Vizer seen from behind, crouching to make a snowball; stands where her normal rig stands.
"animation" pats the snowball (1 s, loops); "Idle" crouches still.""", BV)
    r.add("animation", 1.0, *FR.back_patting(r))
    r.add("Idle", 3.0, *FR.back_idle(r))
    rigs.append(r)

    ball = Slot("snowball", "hand_near", {"snowball": PV["snowball"]})
    r = side("vizer", PV, "vizer_snowball", """
Vizer throwing her snowball. "Throw Snowball 1" starts with the ball held in both hands at
her chest (the game freezes that first pose while it waits for the swipe), winds up and
lets go at 0.47 s, just before the flying snowball appears; it ends standing as her normal
rig stands.""", extra_slots=[ball])
    r.add("Throw Snowball 1", 1.3, *A.throw(r))
    rigs.append(r)

    comment_hold = f"""
Vizer holding Ridavid's hands (the cold hands scene): "animation" reaches both hands out
and they meet his at 0.7 s, {JOIN[0]} units in front of her and {JOIN[1]} up; then they rub
them warm and hold. Place the rig {JOIN_APART:g} units to the left of Ridavid's
hand-holding rig."""
    r = side("vizer", PV, "vizer_hold_hands", comment_hold)
    r.add("animation", 1.8, *A.reach_and_hold(r, JOIN, 1.8, both=True))
    rigs.append(r)

    r = side("vizer", PV, "vizer_hold_hands2", f"""
Vizer taking Ridavid's hand at the door: "animation" reaches her near hand to his, which
waits at {JOIN[0]} units in front of her and {JOIN[1]} up; they meet at 0.7 s and hold.
Place the rig {JOIN_APART:g} units to the left of Ridavid's second hand-holding rig.""")
    r.add("animation", 1.8, *A.reach_and_hold(r, JOIN, 1.8, both=False, rub=False))
    rigs.append(r)

    r = side("vizer", PV, "vizer_hug", f"""
Vizer hugging Ridavid: "animation" steps in, lays her cheek against his coat and puts her
arms round his middle, then holds him, swaying a little; her hat stays on, its bobble on
the side away from his chin. Her arms go behind him: the far one is hidden.
Place the rig {HUG_APART:g} units to the left of Ridavid's hug rigs, drawn between them.""",
             hidden=("arm_far_upper", "arm_far_lower", "mitten_far"))
    r.add("animation", 2.4, *A.hug(r, "vizer", HUG_APART))
    rigs.append(r)

    r = FR.swing_rig("vizer_swings", f"""
Vizer on the swing, facing us. The rope pivot (the frame's top bar) is {FR.PIVOT_Y:g} units
above the rig's origin, the seat hangs {FR.ROPE:g} below it. "Swing higher" swings towards
us and back (1.6 s, loops, from and to the bottom of a forward swing); "Back Swing to Stop"
slows from there and at 0.45 s meets the first pose of "animation", the sitting sway.""",
                     FV, seat, rope, SWING_DIMS_VIZER)
    r.add("Swing higher", 1.6, *FR.swing_higher(r))
    r.add("Back Swing to Stop", 0.8, *FR.back_swing_to_stop(r))
    r.add("animation", 2.4, *FR.sitting_sway(r, 2.4, 3.0, 0.25, 1.7))
    rigs.append(r)

    # --- Ridavid ---
    r = side("ridavid", PR, "ridavid_normal", """
Ridavid, walking and standing: an older boy in a blue-green parka, a red beanie and red
mittens. Facing +x, about 38 units tall; he stands 7.5 units right of the rig's origin, so
that turning him round (mirroring the rig about its origin and moving it 15 units on)
keeps him on his spot. "Walk" is 1.6 s: his near (right) foot is planted from 0.25 s, his
far (left) one from 1.05 s, so both are on the ground in the footprint windows 0.3-0.4 s
and 1.2-1.3 s. "Snowball hit" flinches, shakes the snow off and laughs.""", root_x=7.5)
    r.add("Idle", 3.6, *A.idle(r, 3.6, 1.5))
    r.add("Walk", 1.6, *A.walk(r, 1.6, 0.25, 7.6, 1.7, 15))
    r.add("Snowball hit", 1.5, *A.snowball_hit(r))
    rigs.append(r)

    r = side("ridavid", PR, "ridavid_hold_hands", f"""
Ridavid holding Vizer's hands (the cold hands scene), facing -x towards her: "animation"
reaches both hands out and they meet hers at 0.7 s, {JOIN[0]} units in front of him and
{JOIN[1]} up; then he rubs them warm and holds them. "Idle" stands waiting for her.""", root_scale_x=-1)
    r.add("animation", 1.8, *A.reach_and_hold(r, JOIN, 1.8, both=True, lean=-6.0))
    r.add("Idle", 3.6, *A.idle(r, 3.6, 1.5))
    rigs.append(r)

    r = side("ridavid", PR, "ridavid_hold_hands2", f"""
Ridavid offering Vizer his hand at the door, facing -x towards her: at 0.7 s of
"animation" his near hand waits {JOIN[0]} units in front of him and {JOIN[1]} up (the game
freezes this pose until she reaches out); from there it takes hers in step with her.
"Idle" stands waiting for her.""", root_scale_x=-1)
    r.add("animation", 1.8, *A.offer_hand(r, JOIN, 1.8))
    r.add("Idle", 3.6, *A.idle(r, 3.6, 1.5))
    rigs.append(r)

    front = ("mitten_near",)
    r = side("ridavid", PR, "ridavid_hug1", """
Ridavid hugging Vizer, facing -x towards her: all of him but his near mitten, drawn behind
Vizer's hug rig. He bends a little over her, rests his chin on her hat and puts his arms
round her shoulders; his near arm passes behind her head, so no sleeve crosses her face.
ridavid_hug2 draws the near mitten on her back, in front of her, so that she is inside
his arms; both play "animation" together and stand at the same place.""", root_scale_x=-1, hidden=front)
    r.add("animation", 2.4, *A.hug(r, "ridavid", HUG_APART))
    rigs.append(r)

    r = side("ridavid", PR, "ridavid_hug2", """
Ridavid's near mitten in the hug, facing -x: drawn in front of Vizer's hug rig; it plays
"animation" together with ridavid_hug1 at the same place.""", root_scale_x=-1, only=front)
    r.add("animation", 2.4, *A.hug(r, "ridavid", HUG_APART))
    rigs.append(r)

    r = FR.swing_rig("ridavid_swings", f"""
Ridavid on his swing, facing us; the rope pivot is {FR.PIVOT_Y:g} units above the rig's
origin, the seat {FR.ROPE:g} below it. "Idle" sits, swaying a little and swinging his feet;
"animation" swings gently.""", FRd, seat, rope, SWING_DIMS_RIDAVID)
    r.add("Idle", 3.0, *FR.sitting_sway(r, 3.0, 2.0, 0.3, 1.2))
    r.add("animation", 2.2, *FR.sitting_sway(r, 2.2, 9.0, 0.45, 1.6, happy=True))
    rigs.append(r)
    return rigs, PV, PR


def owner(rig):
    return "vizer" if rig.name.startswith("vizer") else "ridavid"


# --- the fixed camera's walking pictures ------------------------------------------------------

WALK2_PX = 20  # a closer camera: more pixels to a rig unit
# The bench's seat above the ground the pictures stand on, in each picture's rig units (the
# scene draws Vizer's picture at about 0.058 world units to a rig unit, Ridavid's at 0.062).
VIZER_SEAT = 11.5
RIDAVID_SEAT = 10.6


def sitting_pose(rig, seat):
    """The idle pose sat down: the hip at `seat` rig units above the feet' ground, the thighs
    forward along the bench, the shins hanging, the hands in the lap."""
    d = rig.dims
    pose, att = sample_animation(rig, "Idle", 0.0)
    pose = {bone: dict(channels) for bone, channels in pose.items()}

    def put(bone, **channels):
        pose.setdefault(bone, {}).update(channels)

    put("hip", translate=(-1.2, seat - d["hip"]))
    put("leg_near_upper", rotate=92)
    put("leg_far_upper", rotate=86)
    put("leg_near_lower", rotate=-84)
    put("leg_far_lower", rotate=-74)
    put("foot_near", rotate=-6)
    put("foot_far", rotate=-10)
    put("coat_skirt", rotate=14)
    put("torso", rotate=-3)
    put("arm_near_upper", rotate=28)
    put("arm_near_lower", rotate=52)
    put("arm_far_upper", rotate=20)
    put("arm_far_lower", rotate=50)
    return pose, att


def walk_pictures(rig, walk_times, box, seat):
    """{file name: svg} for the sitting and idle pictures and four walking pictures."""
    out = {}
    pose, att = sitting_pose(rig, seat)
    out["walk2_sit.svg"] = pose_svg(rig, pose, att, box, WALK2_PX)
    pose, att = sample_animation(rig, "Idle", 0.0)
    out["walk2_idle.svg"] = pose_svg(rig, pose, att, box, WALK2_PX)
    for i, t in enumerate(walk_times):
        pose, att = sample_animation(rig, "Walk", t)
        out[f"walk2_{i + 1}.svg"] = pose_svg(rig, pose, att, box, WALK2_PX)
    return out


def walk_animator(who, frame_time):
    frames = "\n".join(f"      - {{texture: art/characters/{who}/walk2_{i}.svg, duration: {frame_time}}}" for i in range(1, 5))
    return f"""# {who.capitalize()}'s picture for the fixed camera: sitting on the bench until the camera first
# changes (which sets isWalking), then standing, or walking in place.
# Made by tools/character-art/make_characters.py.
parameters:
  isWalking: false
states:
  - name: Sitting
    frames:
      - {{texture: art/characters/{who}/walk2_sit.svg, duration: 1}}
  - name: Idle
    frames:
      - {{texture: art/characters/{who}/walk2_idle.svg, duration: 1}}
  - name: Walk
    frames:
{frames}
transitions:
  - {{from: Sitting, to: Walk, parameter: isWalking, value: true}}
  - {{from: Sitting, to: Idle, parameter: isWalking, set: true}}
  - {{from: Idle, to: Walk, parameter: isWalking, value: true}}
  - {{from: Walk, to: Idle, parameter: isWalking, value: false}}
"""


# Scenery strips beside the path on the fixed camera: pictures that tile side by side.
# The "Walking" state glides the picture one width to the left within its sprite in eight
# steps and starts over where it lines up again, whatever size the scene gives the
# sprite. Nearer strips pass faster.
SIDE_STRIPS = [("houses", 0.2), ("trees", 0.15), ("lamps", 0.12), ("fence", 0.1), ("park", 0.15), ("shops", 0.2)]


def side_animator(name, frame_time):
    frames = "\n".join(f"      - {{texture: art/side/side_{name}.svg, duration: {frame_time}, uv: [{i / 8:g}, 0]}}"
                       for i in range(8))
    return f"""# The {name} strip beside the path on the fixed camera. "Still" stands; "Walking" glides the
# picture one width to the left in eight steps and starts over seamlessly.
# Made by tools/character-art/make_characters.py.
parameters:
  Walking: false
states:
  - name: Still
    frames:
      - {{texture: art/side/side_{name}.svg, duration: 1}}
  - name: Walking
    tween: true
    loopUv: [1, 0]
    frames:
{frames}
transitions:
  - {{from: Still, to: Walking, parameter: Walking, value: true}}
  - {{from: Walking, to: Still, parameter: Walking, value: false}}
"""


def write(path, text, written):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    try:
        with open(path) as f:
            if f.read() == text:
                return
    except OSError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.write(text)
    os.replace(tmp, path)
    written.append(path)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True, help="the folder to write into")
    args = ap.parse_args()
    assets = os.path.abspath(args.out)
    rigs, PV, PR = build()
    written = []

    def image_path(part, who):
        return f"art/characters/{who}/{part.name}.svg"

    parts = {}
    for rig in rigs:
        who = owner(rig)
        for s in rig.slots:
            for part in s.parts.values():
                if part.name.startswith("swing_"):
                    parts[("swings", part.name)] = part
                else:
                    parts[(who, part.name)] = part
    for (who, name), part in sorted(parts.items()):
        write(os.path.join(assets, "art", "characters", who, name + ".svg"), part.svg(), written)
    for rig in rigs:
        who = owner(rig)
        text = rig.yaml(lambda part: f"art/characters/{'swings' if part.name.startswith('swing_') else who}/{part.name}.svg")
        write(os.path.join(assets, "rigs", rig.name + ".rig.yaml"), text, written)

    by_name = {r.name: r for r in rigs}
    # Walking pictures from rigs that stand at the origin.
    vz = by_name["vizer_normal"]
    for fname, svg in walk_pictures(vz, [0.0, 0.35, 0.7, 1.05], (-12, -1.5, 12, 36.5), VIZER_SEAT).items():
        write(os.path.join(assets, "art", "characters", "vizer", fname), svg, written)
    rd = side("ridavid", PR, "ridavid_walk2", "")
    rd.animations = by_name["ridavid_normal"].animations
    for fname, svg in walk_pictures(rd, [0.25, 0.65, 1.05, 1.45], (-12, -1.5, 13, 40.5), RIDAVID_SEAT).items():
        write(os.path.join(assets, "art", "characters", "ridavid", fname), svg, written)

    write(os.path.join(assets, "animators", "vizer_walk.anim.yaml"), walk_animator("vizer", 0.15), written)
    write(os.path.join(assets, "animators", "ridavid_walk.anim.yaml"), walk_animator("ridavid", 0.16), written)
    for name, t in SIDE_STRIPS:
        write(os.path.join(assets, "animators", f"side_{name}.anim.yaml"), side_animator(name, t), written)
    print(f"make-characters: {len(written)} files written in {assets}")


if __name__ == "__main__":
    main()
