"""The footballer and the coach of the dialogs and the tutorial, drawn from a few posed limbs."""
import math

from svg_kit import NAVY, SKIN, WHITE, BLUE, BLUE_DARK, RED, YELLOW, GREEN_DARK, circle, path

JERSEY = "#e8372c"
JERSEY_DARK = "#9e1a14"
SHORTS = WHITE
SOCKS = "#e8372c"
HAIR = "#5a3312"


def _limb(x, y, a1, l1, a2, l2, colour, width, end=None):
    """Two segments from (x, y) at absolute angles a1, a2 (degrees, 0 = right, 90 = down)."""
    x1, y1 = x + l1 * math.cos(math.radians(a1)), y + l1 * math.sin(math.radians(a1))
    x2, y2 = x1 + l2 * math.cos(math.radians(a2)), y1 + l2 * math.sin(math.radians(a2))
    d = f"M{x:.1f},{y:.1f} L{x1:.1f},{y1:.1f} L{x2:.1f},{y2:.1f}"
    out = path(d, stroke=NAVY, sw=width + 6) + path(d, stroke=colour, sw=width)
    return out, (x2, y2), (x1, y1)


def footballer(pose, cx=150, cy=150, scale=1.0):
    """pose: run, success, defeat, beat. Returns an SVG group."""
    poses = {
        # hip offset, lean, arms (shoulder, elbow) for left/right, legs (hip, knee) for left/right
        "run": dict(lean=12, la=(150, 110), ra=(20, -40), ll=(120, 150), rl=(60, 20), head_tilt=0, mouth="open"),
        "success": dict(lean=0, la=(-120, -100), ra=(-60, -80), ll=(100, 95), rl=(80, 85), head_tilt=0, mouth="smile"),
        "defeat": dict(lean=-8, la=(110, 90), ra=(70, 90), ll=(100, 95), rl=(80, 85), head_tilt=25, mouth="sad"),
        "beat": dict(lean=4, la=(-130, -90), ra=(40, 70), ll=(115, 100), rl=(40, 110), head_tilt=-8, mouth="smile"),
    }
    p = poses[pose]
    s = []
    hip_x, hip_y = 150, 200
    lean = math.radians(p["lean"])
    neck_x, neck_y = hip_x + 70 * math.sin(lean), hip_y - 70 * math.cos(lean)
    # back leg and back arm first
    leg, foot, _ = _limb(hip_x + 8, hip_y, p["rl"][0], 42, p["rl"][1], 40, SKIN, 16)
    s.append(leg)
    sock, _, _ = _limb(*_point_on(hip_x + 8, hip_y, p["rl"][0], 42, p["rl"][1], 18), p["rl"][1], 22, p["rl"][1], 0.1,
                       SOCKS, 17)
    s.append(sock)
    s.append(_boot(foot, p["rl"][1]))
    arm, hand, _ = _limb(neck_x + 10, neck_y + 12, p["ra"][0], 34, p["ra"][1], 32, JERSEY, 15)
    s.append(arm)
    s.append(circle(*hand, 9, fill=SKIN, stroke=NAVY, sw=3))
    # shorts and shirt
    s.append(path(f"M{hip_x - 26},{hip_y - 14} L{hip_x + 26},{hip_y - 14} L{hip_x + 30},{hip_y + 22} "
                  f"L{hip_x + 4},{hip_y + 24} L{hip_x},{hip_y + 10} L{hip_x - 4},{hip_y + 24} L{hip_x - 30},{hip_y + 22} Z",
                  fill=SHORTS, stroke=NAVY, sw=3))
    s.append(path(f"M{neck_x - 28},{neck_y + 4} Q{neck_x},{neck_y - 6} {neck_x + 28},{neck_y + 4} "
                  f"L{hip_x + 26},{hip_y - 10} L{hip_x - 26},{hip_y - 10} Z", fill=JERSEY, stroke=NAVY, sw=3.5))
    s.append(path(f"M{(neck_x + hip_x) / 2 - 2},{neck_y + 18} v24", stroke=WHITE, sw=0))
    s.append(f'<text x="{(neck_x + hip_x) / 2:.1f}" y="{(neck_y + hip_y) / 2 + 12:.1f}" font-family="Bebas Neue" '
             f'font-weight="bold" font-size="34" text-anchor="middle" fill="{WHITE}" stroke="{JERSEY_DARK}" '
             f'stroke-width="1.5">10</text>')
    # front leg and front arm
    leg, foot, _ = _limb(hip_x - 8, hip_y, p["ll"][0], 42, p["ll"][1], 40, SKIN, 16)
    s.append(leg)
    sock, _, _ = _limb(*_point_on(hip_x - 8, hip_y, p["ll"][0], 42, p["ll"][1], 18), p["ll"][1], 22, p["ll"][1], 0.1,
                       SOCKS, 17)
    s.append(sock)
    s.append(_boot(foot, p["ll"][1]))
    arm, hand, _ = _limb(neck_x - 10, neck_y + 12, p["la"][0], 34, p["la"][1], 32, JERSEY, 15)
    s.append(arm)
    s.append(circle(*hand, 9, fill=SKIN, stroke=NAVY, sw=3))
    # head
    hx, hy = neck_x + 4 * math.sin(lean), neck_y - 32
    t = p["head_tilt"]
    face = [circle(hx, hy, 30, fill=SKIN, stroke=NAVY, sw=3.5),
            path(f"M{hx - 30},{hy - 4} Q{hx - 28},{hy - 36} {hx},{hy - 34} Q{hx + 30},{hy - 34} {hx + 30},{hy - 6} "
                 f"Q{hx + 18},{hy - 22} {hx - 4},{hy - 20} Q{hx - 22},{hy - 18} {hx - 30},{hy - 4} Z",
                 fill=HAIR, stroke=NAVY, sw=3),
            circle(hx - 10, hy + 2, 4, fill=NAVY), circle(hx + 12, hy + 2, 4, fill=NAVY),
            circle(hx - 18, hy + 12, 5, fill="#ff8c7a", extra='opacity="0.6"'),
            circle(hx + 20, hy + 12, 5, fill="#ff8c7a", extra='opacity="0.6"')]
    if p["mouth"] == "smile":
        face.append(path(f"M{hx - 12},{hy + 12} Q{hx + 1},{hy + 26} {hx + 14},{hy + 12} Z", fill=WHITE, stroke=NAVY, sw=3))
    elif p["mouth"] == "sad":
        face.append(path(f"M{hx - 10},{hy + 20} Q{hx + 1},{hy + 10} {hx + 12},{hy + 20}", stroke=NAVY, sw=3.5))
        face.append(path(f"M{hx - 16},{hy - 8} l10,4 M{hx + 18},{hy - 8} l-10,4", stroke=NAVY, sw=3))
    else:
        face.append(circle(hx + 2, hy + 16, 6, fill="#7a1a1a", stroke=NAVY, sw=2.5))
    s.append(f'<g transform="rotate({t} {hx:.1f} {hy + 20:.1f})">' + "".join(face) + "</g>")
    return f'<g transform="translate({cx - 150 * scale} {cy - 150 * scale}) scale({scale})">' + "\n".join(s) + "</g>"


def _point_on(x, y, a1, l1, a2, l2):
    x1, y1 = x + l1 * math.cos(math.radians(a1)), y + l1 * math.sin(math.radians(a1))
    return x1 + l2 * math.cos(math.radians(a2)), y1 + l2 * math.sin(math.radians(a2))


def _boot(foot, angle):
    x, y = foot
    a = angle - 90
    return (f'<g transform="rotate({a:.1f} {x:.1f} {y:.1f})"><path d="M{x - 9},{y - 6} h14 q12,2 14,12 h-28 z" '
            f'fill="{NAVY}" stroke="{NAVY}" stroke-width="3" stroke-linejoin="round"/>'
            f'<path d="M{x - 6},{y + 4} h22" stroke="{YELLOW}" stroke-width="2"/></g>')


def coach(cx=110, cy=160):
    """The trainer of the tutorial: a friendly coach in a tracksuit with a cap and a whistle."""
    s = []
    s.append(path(f"M{cx - 58},{cy + 150} Q{cx - 60},{cy + 30} {cx},{cy + 24} Q{cx + 60},{cy + 30} {cx + 58},{cy + 150} Z",
                  fill=BLUE, stroke=NAVY, sw=4))
    s.append(path(f"M{cx - 6},{cy + 26} L{cx},{cy + 150} M{cx + 6},{cy + 26} L{cx},{cy + 150}", stroke=WHITE, sw=3))
    s.append(path(f"M{cx - 56},{cy + 60} l24,-6 M{cx + 56},{cy + 60} l-24,-6", stroke=WHITE, sw=5))
    # raised arm pointing
    s.append(path(f"M{cx + 40},{cy + 46} L{cx + 78},{cy + 10} L{cx + 92},{cy - 36}", stroke=NAVY, sw=24))
    s.append(path(f"M{cx + 40},{cy + 46} L{cx + 78},{cy + 10} L{cx + 92},{cy - 36}", stroke=BLUE, sw=18))
    s.append(circle(cx + 94, cy - 44, 12, fill=SKIN, stroke=NAVY, sw=3))
    s.append(path(f"M{cx + 94},{cy - 54} v-18", stroke=NAVY, sw=11))
    s.append(path(f"M{cx + 94},{cy - 54} v-18", stroke=SKIN, sw=6))
    # head
    s.append(circle(cx, cy - 16, 40, fill=SKIN, stroke=NAVY, sw=4))
    s.append(path(f"M{cx - 40},{cy - 26} Q{cx},{cy - 80} {cx + 40},{cy - 26} Z", fill=RED, stroke=NAVY, sw=4))
    s.append(path(f"M{cx - 44},{cy - 26} L{cx + 66},{cy - 26} Q{cx + 70},{cy - 16} {cx + 40},{cy - 18} L{cx - 44},{cy - 20} Z",
                  fill=RED, stroke=NAVY, sw=4))
    s.append(circle(cx - 14, cy - 6, 5, fill=NAVY))
    s.append(circle(cx + 16, cy - 6, 5, fill=NAVY))
    s.append(path(f"M{cx - 21},{cy - 16} l12,-2 M{cx + 10},{cy - 18} l12,2", stroke=NAVY, sw=3))
    s.append(circle(cx - 26, cy + 4, 6, fill="#ff8c7a", extra='opacity="0.6"'))
    s.append(circle(cx + 28, cy + 4, 6, fill="#ff8c7a", extra='opacity="0.6"'))
    s.append(path(f"M{cx - 14},{cy + 8} Q{cx + 2},{cy + 24} {cx + 18},{cy + 8} Z", fill=WHITE, stroke=NAVY, sw=3.5))
    # whistle on a cord
    s.append(path(f"M{cx - 26},{cy + 26} Q{cx - 20},{cy + 70} {cx - 10},{cy + 80}", stroke=YELLOW, sw=3))
    s.append(f'<rect x="{cx - 22}" y="{cy + 76}" width="26" height="14" rx="7" fill="#c9d2db" stroke="{NAVY}" stroke-width="3"/>')
    s.append(circle(cx - 16, cy + 86, 3, fill=GREEN_DARK))
    return "\n".join(s)


def keeper_gloves_colour():
    return BLUE_DARK
