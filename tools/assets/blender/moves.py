"""Keyframes of the footballer, computed per frame.

A pose is {bone: (rx, ry, rz)} in radians in each bone's own frame (rest = no rotation),
plus "move": the hips' offset from rest, "turn": an extra hips rotation (rx, ry, rz) and
"ball": the ball's position in the model. Signs, with the model facing -z:
  thigh, upper arm: +rx swings the limb forward      shin: -rx bends the knee
  forearm: +rx bends the elbow forward               spine, chest, head: -rx leans forward
  left arm: +rz raises it sideways (right arm: -rz)
Each move is a function of t in [0, 1] across its frame range; looping moves end where they
start, so a loop never jumps.
"""
import math

TAU = 2 * math.pi
BALL_R = 4.4
BALL_REST = (-4.5, BALL_R, -11.0)  # in front of the right foot


def clamp(x, a=0.0, b=1.0):
    return max(a, min(b, x))


def smooth(x):
    x = clamp(x)
    return x * x * (3 - 2 * x)


def window(t, a, b):
    """0 before a, 1 after b, eased between."""
    return smooth((t - a) / (b - a)) if b > a else (1.0 if t >= b else 0.0)


def bump(t, a, b):
    """0 outside [a, b], up to 1 in the middle."""
    if t <= a or t >= b:
        return 0.0
    return math.sin(math.pi * (t - a) / (b - a))


def pose():
    return {"move": [0.0, 0.0, 0.0], "turn": [0.0, 0.0, 0.0], "ball": list(BALL_REST)}


def rot(p, bone, rx=0.0, ry=0.0, rz=0.0):
    a = p.get(bone, (0.0, 0.0, 0.0))
    p[bone] = (a[0] + rx, a[1] + ry, a[2] + rz)


def blend(a, b, k):
    """Pose a toward pose b by k."""
    out = pose()
    keys = set(a) | set(b)
    for key in keys:
        va = a.get(key, (0.0, 0.0, 0.0) if key.startswith("rig_") else None)
        vb = b.get(key, (0.0, 0.0, 0.0) if key.startswith("rig_") else None)
        if va is None:
            va = vb
        if vb is None:
            vb = va
        out[key] = [x + (y - x) * k for x, y in zip(va, vb)]
    return out


# --- building blocks ---------------------------------------------------------------------
def stand(breath=0.0):
    p = pose()
    rot(p, "rig_upperarm_L", rz=0.12, rx=0.05)
    rot(p, "rig_upperarm_R", rz=-0.12, rx=0.05)
    rot(p, "rig_forearm_L", rx=0.2)
    rot(p, "rig_forearm_R", rx=0.2)
    rot(p, "rig_chest", rx=-0.03 * breath)
    p["move"][1] = -0.3 * breath
    return p


def run_cycle(phase, stride=1.0, lean=0.18, arms=1.0, bob=1.6):
    """phase in [0, 1): one full cycle, left then right step."""
    p = pose()
    f = TAU * phase
    s, c = math.sin(f), math.cos(f)
    for side, sign in (("L", 1), ("R", -1)):
        th = sign * 0.8 * stride * s
        rot(p, "rig_thigh_" + side, rx=th + 0.15)
        knee = 0.25 + 1.2 * stride * max(0.0, sign * c)  # folds while the leg swings forward
        rot(p, "rig_shin_" + side, rx=-knee)
        rot(p, "rig_foot_" + side, rx=0.25 * sign * s)
        rot(p, "rig_upperarm_" + side, rx=-sign * 0.7 * arms * s, rz=sign * 0.15)
        rot(p, "rig_forearm_" + side, rx=1.3)
    rot(p, "rig_spine", rx=-lean)
    rot(p, "rig_head", rx=lean * 0.6)
    rot(p, "rig_Control_hips", ry=0.12 * s)
    rot(p, "rig_chest", ry=-0.22 * s)
    p["move"][1] = -1.5 + bob * abs(math.cos(f))
    # the ball rolls ahead of the feet, nudged every other step
    p["ball"] = [-1.0 + 1.5 * s, BALL_R + 1.0 * max(0.0, math.sin(f * 1.0)), -13.0 - 3.0 * math.sin(f + 0.6)]
    return p


def crouch(p, depth):
    """Bend the knees: hips down by about 10 x depth."""
    for side in ("L", "R"):
        rot(p, "rig_thigh_" + side, rx=0.9 * depth)
        rot(p, "rig_shin_" + side, rx=-1.6 * depth)
        rot(p, "rig_foot_" + side, rx=0.7 * depth)
    rot(p, "rig_spine", rx=-0.35 * depth)
    p["move"][1] -= 9.0 * depth
    return p


def lying(on_back=True):
    """Lying flat on the ground, hips at about 6 up."""
    p = stand()
    p["turn"][0] = (math.pi / 2) if on_back else (-math.pi / 2)
    p["move"][1] = -31.0
    rot(p, "rig_upperarm_L", rz=0.9)
    rot(p, "rig_upperarm_R", rz=-0.9)
    return p


def walk(phase, stride=0.55):
    p = run_cycle(phase, stride=stride, lean=0.04, arms=0.3, bob=0.8)
    for side in ("L", "R"):
        rot(p, "rig_forearm_" + side, rx=-0.9)
    return p


# --- the run model's moves, by range name ------------------------------------------------
def fail_2_begin(t):  # hit head-on: thrown back, lands on the back
    k = window(t, 0.05, 0.75)
    p = blend(stand(), lying(True), k)
    p["move"][2] = 18.0 * k
    p["move"][1] += 8.0 * bump(t, 0.05, 0.6)
    up = bump(t, 0.0, 0.7)
    rot(p, "rig_upperarm_L", rx=1.6 * up, rz=0.4 * up)
    rot(p, "rig_upperarm_R", rx=1.6 * up, rz=-0.4 * up)
    rot(p, "rig_thigh_L", rx=0.9 * up)
    rot(p, "rig_shin_L", rx=-0.8 * up)
    rot(p, "rig_head", rx=0.5 * up)
    p["ball"] = [0.0, BALL_R, -30.0 - 40.0 * k]
    return p


def fail_2_loop(t):  # dazed on the back
    p = lying(True)
    p["move"][2] = 18.0
    s = math.sin(TAU * t)
    rot(p, "rig_head", ry=0.35 * s)
    rot(p, "rig_upperarm_L", rz=0.15 * s)
    rot(p, "rig_upperarm_R", rz=0.15 * s)
    rot(p, "rig_thigh_L", rx=0.3 + 0.2 * s)
    rot(p, "rig_shin_L", rx=-0.6 - 0.3 * s)
    p["ball"] = [0.0, BALL_R, -70.0]
    return p


def fail_2_end(t):  # getting up
    k = window(t, 0.0, 0.9)
    p = blend(fail_2_loop(0.0), stand(), k)
    crouch(p, 0.6 * bump(t, 0.3, 1.0))
    p["move"][2] = 18.0 * (1 - window(t, 0.4, 1.0))
    p["ball"] = [BALL_REST[0] * k, BALL_R, -70.0 + (70.0 + BALL_REST[2]) * k]
    return p


def fail_3_begin(t):  # tripped: falls forward on the face
    k = window(t, 0.1, 0.7)
    p = blend(run_cycle(t * 0.5), lying(False), k)
    p["move"][2] = -28.0 * window(t, 0.0, 0.8)
    rot(p, "rig_upperarm_L", rx=2.4 * k)
    rot(p, "rig_upperarm_R", rx=2.4 * k)
    rot(p, "rig_thigh_R", rx=-0.6 * bump(t, 0.05, 0.5))
    rot(p, "rig_shin_R", rx=-1.2 * bump(t, 0.05, 0.6))
    p["ball"] = [0.0, BALL_R, -15.0 - 70.0 * window(t, 0.0, 1.0)]
    return p


def tacle(t, frames=49.0):
    """Slide tackle; the last 18 frames are the getting up (its own range)."""
    end = (173 - 142) / frames
    # Feet first and low: the body leans back along the grass over its own shadow (the
    # element itself carries it forward), the head and chest curled up to look ahead.
    slide = pose()
    slide["move"][1] = -30.0
    slide["turn"][0] = -1.2
    rot(slide, "rig_thigh_L", rx=1.35)  # leading leg straight out, just off the ground
    rot(slide, "rig_thigh_R", rx=0.9)  # trailing leg folded under, its foot on the grass
    rot(slide, "rig_shin_R", rx=-1.3)
    rot(slide, "rig_upperarm_R", rx=0.5, rz=-0.7)  # hands back toward the ground
    rot(slide, "rig_upperarm_L", rx=0.5, rz=0.7)
    rot(slide, "rig_spine", rx=0.35)
    rot(slide, "rig_head", rx=0.55)
    if t < end:
        k = window(t, 0.0, 0.35)
        p = blend(run_cycle(t * 1.5), slide, k)
        p["move"][2] = -8.0 * window(t, 0.0, end)
        p["ball"] = [-2.0, BALL_R, -16.0 - 60.0 * window(t, 0.15, end)]
        return p
    u = (t - end) / (1 - end)
    p = blend(slide, stand(), window(u, 0.0, 1.0))
    crouch(p, 0.5 * bump(u, 0.1, 1.0))
    p["move"][2] = -8.0 * (1 - window(u, 0.2, 1.0))
    p["ball"] = [-2.0 + (BALL_REST[0] + 2.0) * u, BALL_R, -76.0 + (76.0 + BALL_REST[2]) * window(u, 0, 1)]
    return p


def goal_defense(t):  # keeper's ready stance, shuffling side to side
    p = stand()
    crouch(p, 0.45)
    s = math.sin(TAU * t)
    p["move"][0] = 7.0 * s
    p["move"][1] += 1.2 * abs(math.sin(TAU * t * 2))
    rot(p, "rig_upperarm_L", rz=1.05, rx=0.5)
    rot(p, "rig_upperarm_R", rz=-1.05, rx=0.5)
    rot(p, "rig_forearm_L", rx=0.5)
    rot(p, "rig_forearm_R", rx=0.5)
    rot(p, "rig_thigh_L", rz=0.18 + 0.08 * s)
    rot(p, "rig_thigh_R", rz=-0.18 + 0.08 * s)
    return p


def idle_loop(t):
    p = stand(breath=math.sin(TAU * t))
    rot(p, "rig_head", ry=0.15 * math.sin(TAU * t))
    return p


def idle_sneeze(t):
    p = stand(breath=math.sin(TAU * t * 2))
    inhale = bump(t, 0.15, 0.55)
    sneeze = bump(t, 0.5, 0.72)
    rot(p, "rig_head", rx=0.35 * inhale - 0.55 * sneeze)
    rot(p, "rig_chest", rx=0.15 * inhale - 0.45 * sneeze)
    hand = bump(t, 0.35, 0.85)
    rot(p, "rig_upperarm_R", rx=1.3 * hand, rz=0.35 * hand)
    rot(p, "rig_forearm_R", rx=1.8 * hand)
    crouch(p, 0.15 * sneeze)
    return p


def pas_chasses(t):  # side steps
    p = stand()
    s = math.sin(TAU * t * 2)
    p["move"][0] = 10.0 * math.sin(TAU * t)
    p["move"][1] += 2.0 * abs(s)
    rot(p, "rig_thigh_L", rz=0.3 * max(0.0, s))
    rot(p, "rig_thigh_R", rz=-0.3 * max(0.0, -s))
    rot(p, "rig_upperarm_L", rz=0.3)
    rot(p, "rig_upperarm_R", rz=-0.3)
    crouch(p, 0.2)
    return p


def tuck(p, k):
    for side in ("L", "R"):
        rot(p, "rig_thigh_" + side, rx=1.5 * k)
        rot(p, "rig_shin_" + side, rx=-2.1 * k)
    rot(p, "rig_spine", rx=-0.4 * k)
    return p


def take_off_and_land(t, p):
    crouch(p, 0.45 * bump(t, -0.1, 0.15) + 0.5 * bump(t, 0.82, 1.08))
    return p


def jump_1(t):  # tucked jump, arms up
    air = bump(t, 0.1, 0.9)
    p = blend(run_cycle(0.0), stand(), 0.6)
    tuck(p, 0.8 * air)
    rot(p, "rig_upperarm_L", rx=1.2 * air, rz=0.5 * air)
    rot(p, "rig_upperarm_R", rx=1.2 * air, rz=-0.5 * air)
    take_off_and_land(t, p)
    p["ball"][1] = BALL_R + 22.0 * air
    return p


def jump_2(t):  # hurdler's split
    air = bump(t, 0.1, 0.9)
    p = blend(run_cycle(0.25), stand(), 0.5)
    rot(p, "rig_thigh_L", rx=1.5 * air)
    rot(p, "rig_shin_L", rx=-0.2 * air)
    rot(p, "rig_thigh_R", rx=-0.9 * air)
    rot(p, "rig_shin_R", rx=-1.4 * air)
    rot(p, "rig_upperarm_R", rx=1.4 * air)
    rot(p, "rig_upperarm_L", rx=-0.8 * air, rz=0.4 * air)
    rot(p, "rig_spine", rx=-0.5 * air)
    take_off_and_land(t, p)
    p["ball"][1] = BALL_R + 20.0 * air
    return p


def jump_3(t):  # star jump
    air = bump(t, 0.1, 0.9)
    p = stand()
    rot(p, "rig_thigh_L", rz=0.6 * air, rx=0.3 * air)
    rot(p, "rig_thigh_R", rz=-0.6 * air, rx=0.3 * air)
    rot(p, "rig_shin_L", rx=-0.5 * air)
    rot(p, "rig_shin_R", rx=-0.5 * air)
    rot(p, "rig_upperarm_L", rz=2.2 * air)
    rot(p, "rig_upperarm_R", rz=-2.2 * air)
    take_off_and_land(t, p)
    p["ball"][1] = BALL_R + 22.0 * air
    return p


def jump_salto(t):  # forward somersault about the hips
    spin = window(t, 0.12, 0.85)
    p = stand()
    tuck(p, bump(t, 0.08, 0.92))
    rot(p, "rig_upperarm_L", rx=1.0 * bump(t, 0.05, 0.95))
    rot(p, "rig_upperarm_R", rx=1.0 * bump(t, 0.05, 0.95))
    p["turn"][0] = -TAU * spin
    p["move"][1] += 10.0 * bump(t, 0.1, 0.9)
    take_off_and_land(t, p)
    p["ball"][1] = BALL_R + 26.0 * bump(t, 0.1, 0.9)
    return p


def sprint(t):
    return run_cycle(t, stride=1.25, lean=0.32, arms=1.3, bob=2.0)


def wall(t):  # free-kick wall: hands over the groin, a hop as the ball comes
    p = stand()
    for side, sign in (("L", 1), ("R", -1)):
        rot(p, "rig_upperarm_" + side, rx=0.25, rz=-sign * 0.32)
        rot(p, "rig_forearm_" + side, rx=0.95, ry=sign * 0.3)
    hop = bump(t, 0.35, 0.65)
    p["move"][1] += 9.0 * hop
    tuck(p, 0.25 * hop)
    crouch(p, 0.25 * (bump(t, 0.22, 0.38) + bump(t, 0.62, 0.78)))
    rot(p, "rig_head", rx=-0.25 * hop)
    return p


def stretcher_carry(phase, dz, front):
    p = walk(phase)
    p["move"][2] = dz
    for side, sign in (("L", 1), ("R", -1)):
        p["rig_upperarm_" + side] = ((-0.28 if front else 0.3), 0.0, sign * 0.22)
        p["rig_forearm_" + side] = ((0.0 if front else 0.35), 0.0, 0.0)
    return p


def stretcher_back(t):
    return stretcher_carry(t, 55.0, False)


def stretcher_front(t):
    return stretcher_carry(t, -55.0, True)


def streaker(t):  # running with the arms waving overhead
    p = run_cycle(t, stride=0.9, lean=0.05, arms=0.0)
    s = math.sin(TAU * t)
    for side, sign in (("L", 1), ("R", -1)):
        p["rig_upperarm_" + side] = (0.2, 0.0, sign * (2.5 + 0.35 * s * sign))
        p["rig_forearm_" + side] = (0.3 + 0.3 * s, 0.0, 0.0)
    rot(p, "rig_head", rx=0.3)
    return p


def wounded(t):  # on the back, hugging a knee, rocking
    p = lying(True)
    s = math.sin(TAU * t)
    p["turn"][2] = 0.25 * s
    rot(p, "rig_thigh_R", rx=1.5)
    rot(p, "rig_shin_R", rx=-2.0)
    p["rig_upperarm_L"] = (0.9, 0.0, -0.2)
    p["rig_upperarm_R"] = (1.0, 0.0, 0.2)
    p["rig_forearm_L"] = (1.0, 0.0, 0.0)
    p["rig_forearm_R"] = (1.1, 0.0, 0.0)
    rot(p, "rig_head", rx=-0.5 + 0.2 * s)
    return p


def stretcher_down(t, dz, front, up=False):
    k = (1 - window(t, 0.0, 1.0)) if up else window(t, 0.0, 1.0)
    p = stretcher_carry(0.0, dz, front)
    crouch(p, 0.85 * k)
    return p


def run_loop(t):
    return run_cycle(t)


def victory(t, frames=126.0):
    """719 to 845: three frames into the run, the run, then the celebration."""
    f = t * frames
    if f < 50.0:
        return run_cycle((f - 3.0) / 47.0)
    u = (f - 50.0) / (frames - 50.0)
    p = blend(run_cycle(0.0), stand(), window(u, 0.0, 0.15))
    arms = window(u, 0.1, 0.25)
    pump = math.sin(TAU * 3 * u) * arms
    for side, sign in (("L", 1), ("R", -1)):
        rot(p, "rig_upperarm_" + side, rz=sign * 2.4 * arms, rx=0.3 * pump)
        rot(p, "rig_forearm_" + side, rx=0.6 * arms)
    hops = max(0.0, math.sin(TAU * 2 * u)) * window(u, 0.2, 0.3) * (1 - window(u, 0.85, 1.0))
    p["move"][1] += 10.0 * hops
    tuck(p, 0.3 * hops)
    rot(p, "rig_head", rx=0.4 * arms)
    p["move"][2] = -30.0 * window(u, 0.0, 0.3)
    p["ball"] = [0.0, BALL_R, BALL_REST[2] - 30.0 * window(u, 0.0, 0.3) - 20.0]
    return p


def referee_loop(t):  # jogging on the spot, a blow of the whistle, pointing
    p = run_cycle((t * 4) % 1.0, stride=0.35, lean=0.05, arms=0.4, bob=0.8)
    whistle = bump(t, 0.25, 0.55)
    point = bump(t, 0.6, 0.9)
    rot(p, "rig_upperarm_R", rx=1.5 * whistle, rz=0.5 * whistle)
    rot(p, "rig_forearm_R", rx=0.9 * whistle)
    rot(p, "rig_upperarm_L", rx=2.3 * point, rz=0.3 * point)
    rot(p, "rig_forearm_L", rx=-1.2 * point)
    rot(p, "rig_head", rx=-0.2 * whistle)
    return p


def victory_shoot(t, frames=150.0):
    """The winning shot: run-up, the kick at frame 30, then a celebration run. The model
    stands still for the game; the hips carry the motion (the shadow follows them)."""
    f = t * frames
    kick = 30.0
    if f < kick - 6:
        p = run_cycle(f / 24.0, stride=1.1)
        p["move"][2] = -1.2 * f
        p["ball"] = [-3.0, BALL_R, -1.2 * f - 12.0]
    elif f < kick + 10:
        u = (f - (kick - 6)) / 16.0
        p = stand()
        back = window(u, 0.0, 0.35) * (1 - window(u, 0.35, 0.5))
        through = window(u, 0.35, 0.55) * (1 - window(u, 0.75, 1.0))
        rot(p, "rig_thigh_R", rx=-0.9 * back + 1.7 * through)
        rot(p, "rig_shin_R", rx=-1.6 * back - 0.1 * through)
        rot(p, "rig_thigh_L", rx=0.25)
        rot(p, "rig_shin_L", rx=-0.4)
        rot(p, "rig_upperarm_L", rz=0.9, rx=-0.4 * through)
        rot(p, "rig_upperarm_R", rz=-0.9, rx=0.6 * through)
        rot(p, "rig_spine", rx=0.2 * through - 0.1 * back)
        p["move"][2] = -1.2 * (kick - 6) - 6.0 * u
        p["move"][1] -= 3.0 * bump(u, 0.0, 1.0)
        z0 = -1.2 * (kick - 6) - 12.0
        p["ball"] = [-3.0, BALL_R, z0 - 4.0 * window(u, 0.0, 0.4)]
    else:
        u = (f - kick - 10) / (frames - kick - 10)
        p = run_cycle((u * 5) % 1.0, stride=0.8 * (1 - window(u, 0.6, 0.8)), lean=0.05)
        p = blend(p, victory(1.0 - 0.3 * (1 - u)), window(u, 0.5, 0.7))
        p["move"][2] = -1.2 * (kick - 6) - 6.0 - 70.0 * window(u, 0.0, 0.7)
        for side, sign in (("L", 1), ("R", -1)):
            rot(p, "rig_upperarm_" + side, rz=sign * 1.6 * window(u, 0.0, 0.2) * (1 - window(u, 0.5, 0.7)))
    if f >= kick:  # the ball flies to the goal, about 500 ahead, and drops in the net
        g = f - kick
        z0 = -1.2 * (kick - 6) - 16.0
        dist = 520.0 * min(1.0, g / 22.0) + 20.0 * window(g, 22.0, 40.0)
        h = 30.0 * math.sin(math.pi * min(1.0, g / 22.0)) + 14.0 * (1 - window(g, 22.0, 34.0)) * (g >= 22.0)
        p["ball"] = [-3.0 + 0.3 * g, BALL_R + h, z0 - dist]
    return p


def goal_fail(t):  # the goalkeeper dives to his right, too late
    p = goal_defense(0.0)
    dive = window(t, 0.05, 0.35)
    land = window(t, 0.35, 0.5)
    p = blend(p, stand(), dive)
    p["move"][0] = -28.0 * dive - 8.0 * land
    p["move"][1] = -12.0 * (1 - dive) + 8.0 * bump(t, 0.05, 0.45) - 30.0 * land
    p["turn"][2] = -1.45 * dive
    rot(p, "rig_upperarm_L", rz=2.7 * dive)
    rot(p, "rig_upperarm_R", rz=-2.7 * dive)
    rot(p, "rig_thigh_L", rz=0.3 * dive)
    rot(p, "rig_head", rz=0.3 * dive)
    p["ball"] = [-60.0, BALL_R, 40.0]
    return p


# Ranges of the run model: name -> (first, last, speed, move). Frames between ranges hold the
# standing pose. Where ranges overlap ("victory" starts inside the run, "tacle_end" is the
# tail of "tacle"), one move draws the shared frames.
RUN_RANGES = [
    ("fail_2_begin", 1, 40, 1, fail_2_begin),
    ("fail_2_loop", 40, 75, 0.5, fail_2_loop),
    ("fail_2_end", 75, 100, 0.8, fail_2_end),
    ("fail_3_begin", 100, 139, 0.7, fail_3_begin),
    ("tacle", 142, 191, 1, tacle),
    ("tacle_end", 173, 191, 1, None),
    ("goal_defense", 193, 232, 1, goal_defense),
    ("idle_loop", 236, 266, 0.5, idle_loop),
    ("idle_sneeze", 266, 347, 1, idle_sneeze),
    ("pas_chasses", 347, 370, 1, pas_chasses),
    ("jump_salto", 370, 413, 0.9, jump_salto),
    ("sprint", 447, 471, 1, sprint),
    ("jump_1", 471, 498, 0.6, jump_1),
    ("jump_2", 500, 526, 0.6, jump_2),
    ("jump_3", 526, 551, 0.6, jump_3),
    ("wall", 551, 591, 0.8, wall),
    ("stretcher_back", 592, 611, 0.5, stretcher_back),
    ("stretcher_front", 611, 629, 0.2, stretcher_front),
    ("streaker", 630, 652, 0.6, streaker),
    ("wounded", 652, 682, 0.3, wounded),
    ("stretcher_down_back", 684, 694, 0.5, lambda t: stretcher_down(t, 55.0, False)),
    ("stretcher_bottom_back", 694, 694, 0.5, None),
    ("stretcher_up_back", 694, 703, 0.4, lambda t: stretcher_down(t, 55.0, False, up=True)),
    ("stretcher_down_front", 703, 713, 0.5, lambda t: stretcher_down(t, -55.0, True)),
    ("stretcher_bottom_front", 713, 713, 0.5, None),
    ("stretcher_up_front", 713, 722, 0.4, lambda t: stretcher_down(min(1.0, t * 9 / 6), -55.0, True, up=True)),
    ("victory", 719, 845, 1, victory),
    ("run_loop", 722, 769, 1, run_loop),
    ("referee_loop", 845, 961, 1, referee_loop),
    ("victory_shoot", 968, 1118, 1, victory_shoot),
    ("goal_fail", 1118, 1227, 1, goal_fail),
]
RUN_FRAMES = 1227


def run_pose(frame):
    """The pose at a frame of the run model: the last listed move whose range holds the
    frame draws it (so "victory" draws 719-721 and "run_loop" 722-769)."""
    chosen = None
    for name, first, last, _speed, move in RUN_RANGES:
        if move is not None and first <= frame <= last and last > first:
            chosen = (first, last, move)
    if chosen is None:
        return stand()
    first, last, move = chosen
    return move((frame - first) / float(last - first))


# --- the showcase model's moves ------------------------------------------------------------
def shop_idle(t):
    p = stand(breath=math.sin(TAU * t))
    rot(p, "rig_thigh_R", rx=0.25)
    rot(p, "rig_shin_R", rx=-0.2)
    rot(p, "rig_foot_R", rx=-0.25)
    p["ball"] = [-4.5, BALL_R, -11.0]
    return p


def juggle_touch(p, u, height=22.0):
    """One kick-up on the right foot per unit of u; the ball rises and falls to the foot."""
    w = u % 1.0
    kick = bump(w, 0.0, 0.3) + bump(w, 0.8, 1.0 + 0.1)
    rot(p, "rig_thigh_R", rx=0.9 * kick)
    rot(p, "rig_shin_R", rx=-0.5 * kick)
    rot(p, "rig_foot_R", rx=0.3 * kick)
    rot(p, "rig_thigh_L", rx=0.1)
    rot(p, "rig_upperarm_L", rz=0.5)
    rot(p, "rig_upperarm_R", rz=-0.5)
    y = 14.0 + height * math.sin(math.pi * w)
    p["ball"] = [-4.5, y, -9.0]
    rot(p, "rig_head", rx=-0.25 - 0.2 * math.sin(math.pi * w))
    return p


def world_tour(t):  # flick up, the leg circles the ball, catch
    p = stand()
    if t < 0.15:
        k = t / 0.15
        p = blend(shop_idle(0.0), stand(), k)
        p["ball"] = [-4.5, BALL_R + 14.0 * smooth(k), -11.0 + 2.0 * k]
        rot(p, "rig_thigh_R", rx=0.6 * bump(k, 0.4, 1.0))
        return p
    if t > 0.85:
        k = (t - 0.85) / 0.15
        p = blend(stand(), shop_idle(0.0), k)
        p["ball"] = [-4.5, BALL_R + 14.0 * (1 - smooth(k)), -9.0 - 2.0 * k]
        return p
    u = (t - 0.15) / 0.7
    juggle_touch(p, u * 3, height=26.0)
    around = bump(u * 3 % 1.0, 0.3, 0.8)
    a = TAU * ((u * 3) % 1.0)
    rot(p, "rig_thigh_R", rx=0.7 * around, rz=-0.5 * around * math.sin(a))
    return p


def juggle_start(t):
    p = blend(shop_idle(0.0), stand(), t)
    juggle_touch(p, 0.8 + 0.2 * t)
    p["ball"][1] = BALL_R + (14.0 - BALL_R) * smooth(t)
    return p


def juggle_loop(t):
    p = stand()
    return juggle_touch(p, t * 3)


def juggle_end(t):
    p = blend(stand(), shop_idle(0.0), t)
    juggle_touch(p, 0.0)
    p["ball"][1] = 14.0 + (BALL_R - 14.0) * smooth(t)
    p["ball"][2] = -9.0 - 2.0 * t
    return p


def juggle(t, frames=42.0):
    f = t * frames
    if f < 8:
        return juggle_start(f / 8)
    if f < 35:
        return juggle_loop((f - 8) / 27)
    return juggle_end((f - 35) / 7)


SHOP_RANGES = [
    ("idle_loop", 0, 30, 0.5, shop_idle),
    ("world_tour", 31, 94, 0.5, world_tour),
    ("juggle", 93, 135, 0.5, juggle),
    ("juggle_start", 93, 101, 0.5, None),
    ("juggle_loop", 101, 128, 0.5, None),
    ("juggle_end", 128, 135, 0.5, None),
]
SHOP_FRAMES = 136


def shop_pose(frame):
    chosen = None
    for name, first, last, _speed, move in SHOP_RANGES:
        if move is not None and first <= frame <= last:
            chosen = (first, last, move)
    if chosen is None:
        return shop_idle(0.0)
    first, last, move = chosen
    return move((frame - first) / float(last - first))
