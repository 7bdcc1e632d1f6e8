#!/usr/bin/env python3
"""Writes the SVG sources of every 2D picture, one folder per atlas:
    python3 tools/assets/art/make_svgs.py <out dir>
<out>/<atlas>/<region>.svg for the atlases main, dialogs, flags, shop and game, and
<out>/images/<name>.svg for the full-screen pictures. The sliced pictures keep their rounded
corners inside the caps that the game theme cuts them by.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from svg_kit import *  # noqa: E402,F401,F403
from flags import all_flags  # noqa: E402
from people import footballer, coach  # noqa: E402

PICTURES = {}


def add(atlas, name, text):
    PICTURES[(atlas, name)] = text


# ---- buttons and sliced panels ---------------------------------------------------------------

def glossy(w, h, r, top, bottom, edge, gid, pressed=False, sw=3.5):
    inset = sw / 2 + 1
    y = inset + (3 if pressed else 0)
    hh = h - inset * 2 - (3 if pressed else 5)
    shadow = "" if pressed else rect(inset, inset + 5, w - inset * 2, h - inset * 2 - 5, r, fill=edge)
    return (shadow + rect(inset, y, w - inset * 2, hh, r, fill=f"url(#{gid})", stroke=NAVY, sw=sw) +
            rect(inset + 4, y + 3, w - inset * 2 - 8, hh * 0.42, max(1, r - 3), fill=WHITE,
                 extra='opacity="0.28"'))


def button_set(prefix, w, h, r, colours, states, gid="g"):
    for state in states:
        top, bottom, edge = colours[state]
        add("main", f"{prefix}_{state}",
            svg(w, h, glossy(w, h, r, top, bottom, edge, gid, pressed=(state == "down")), vgrad(gid, top, bottom)))


MAIN_COLOURS = {"up": ("#ffd23f", ORANGE, ORANGE_DARK), "down": (ORANGE, "#e07800", ORANGE_DARK),
                "disabled": ("#d5d9de", "#a9b0b8", GREY_DARK)}
SECONDARY_COLOURS = {"up": (BLUE_LIGHT, BLUE, BLUE_DARK), "down": (BLUE, BLUE_DARK, BLUE_DARK),
                     "disabled": ("#d5d9de", "#a9b0b8", GREY_DARK)}
GREEN_COLOURS = {"up": (GREEN_LIGHT, GREEN, GREEN_DARK), "down": (GREEN, GREEN_DARK, GREEN_DARK)}
CREAM_COLOURS = {"up": (WHITE, "#e6ecf2", "#8ea3b8"), "down": ("#e6ecf2", "#c9d5e0", "#8ea3b8")}

# Nine-slice grid 10, 15, 60, 42 -> 80 x 72; corners of 9 stay inside the caps.
button_set("button_main", 80, 72, 9, MAIN_COLOURS, ["up", "down", "disabled"])
button_set("button_secondary", 80, 72, 9, SECONDARY_COLOURS, ["up", "down", "disabled"])
# Three-slice 10 | 30 | 10, the header counters.
button_set("button_purchase", 50, 64, 9, CREAM_COLOURS, ["up", "down"])
# Three-slice 14 | 28 | 14, the two big buttons of the main menu.
button_set("home_button", 56, 124, 13, GREEN_COLOURS, ["up", "down"])


def wc_item(state, highlight):
    w, h = 312, 132
    if state == "disabled":
        fill, edge, badge = "#e4e8ec", GREY, "#c3cad2"
    elif highlight:
        fill, edge, badge = ("#fff6c2", GOLD_DARK, YELLOW) if state == "up" else ("#ffe98a", GOLD_DARK, GOLD)
    else:
        fill, edge, badge = (WHITE, BLUE_DARK, BLUE_LIGHT) if state == "up" else ("#dcebfa", BLUE_DARK, BLUE)
    dy = 3 if state == "down" else 0
    body = (rect(3, 8, w - 6, h - 11, 16, fill=edge) +
            rect(3, 3 + dy, w - 6, h - 11, 16, fill=fill, stroke=NAVY, sw=3.5) +
            rect(12, 12 + dy, 96, h - 29, 12, fill=badge, extra='opacity="0.55"') +
            rect(10, 6 + dy, w - 20, 18, 9, fill=WHITE, extra='opacity="0.35"'))
    return svg(w, h, body)


for st in ["up", "down", "disabled"]:
    add("main", f"world_cup_item_{st}", wc_item(st, False))
for st in ["up", "down"]:
    add("main", f"world_cup_item_highlight_{st}", wc_item(st, True))


def card(w, h, r, fill, edge, sw=4, pressed=False):
    dy = 3 if pressed else 0
    return svg(w, h, rect(2, 6, w - 4, h - 8, r, fill=edge) +
               rect(2, 2 + dy, w - 4, h - 8, r, fill=fill, stroke=NAVY, sw=sw) +
               rect(7, 6 + dy, w - 14, (h - 8) * 0.3, r - 5, fill=WHITE, extra='opacity="0.4"'))


# Nine-slice grid 18, 18, 26, 32 -> 62 x 68.
add("main", "frame", card(62, 68, 14, "#f4f9ff", "#8ea3b8"))
add("main", "frame_down", card(62, 68, 14, "#cfe3f7", "#8ea3b8", pressed=True))
# Nine-slice grid 10, 10, 24, 66 -> 44 x 86.
add("main", "payments_background_up", card(44, 86, 9, WHITE, "#8ea3b8", sw=3))
add("main", "payments_background_down", card(44, 86, 9, "#fff1c9", "#8ea3b8", sw=3, pressed=True))

# Nine-slice grid 5, 5, 30, 36 -> 40 x 46: the dark well and the red bar.
add("main", "inset", svg(40, 46, rect(1, 1, 38, 44, 4, fill="#1b3550", stroke=NAVY, sw=2) +
                         rect(3, 3, 34, 8, 3, fill="#000", extra='opacity="0.3"'), ""))
add("main", "progress_red", svg(40, 46, rect(1, 1, 38, 44, 4, fill="url(#g)", stroke=RED_DARK, sw=2) +
                                rect(4, 4, 32, 14, 3, fill=WHITE, extra='opacity="0.35"'),
                                vgrad("g", "#ff7a5c", RED, RED_DARK)))

# Nine-slice grid 52, 52, 112, 124 -> 216 x 228: the dialogs' panel, a touchline round cream paper.
add("main", "dialog_background", svg(216, 228,
    rect(4, 10, 208, 214, 40, fill=GREEN_DARK) +
    rect(4, 4, 208, 214, 40, fill="url(#g)", stroke=NAVY, sw=5) +
    rect(16, 16, 184, 190, 30, fill=CREAM, stroke=WHITE, sw=4) +
    rect(16, 16, 184, 190, 30, fill="none", stroke="#cfe8c2", sw=1.5, extra='stroke-dasharray="6 6"'),
    vgrad("g", GREEN_LIGHT, GREEN)))

add("main", "check_up", svg(60, 60, rect(4, 4, 52, 52, 10, fill=WHITE, stroke=NAVY, sw=4) +
                           rect(9, 8, 42, 14, 6, fill="#dfe8f1")))
add("main", "check_down", svg(60, 60, rect(4, 4, 52, 52, 10, fill=WHITE, stroke=NAVY, sw=4) +
                             path("M14,31 L26,43 L48,15", stroke=NAVY, sw=11) +
                             path("M14,31 L26,43 L48,15", stroke=GREEN, sw=6)))

for st, (top, bottom) in {"up": ("#ff7a5c", RED), "down": (RED, RED_DARK)}.items():
    dy = 2 if st == "down" else 0
    add("main", f"dialog_close_{st}", svg(72, 72,
        circle(36, 38, 31, fill=RED_DARK) + circle(36, 35 + dy, 31, fill="url(#g)", stroke=NAVY, sw=4) +
        path(f"M24,{23 + dy} L48,{47 + dy} M48,{23 + dy} L24,{47 + dy}", stroke=NAVY, sw=12) +
        path(f"M24,{23 + dy} L48,{47 + dy} M48,{23 + dy} L24,{47 + dy}", stroke=WHITE, sw=7),
        vgrad("g", top, bottom)))

add("main", "facebook_picture", svg(64, 64,
    rect(2, 2, 60, 60, 10, fill="#cfd8e2", stroke=NAVY, sw=3) + circle(32, 26, 12, fill=WHITE) +
    path("M12,60 Q14,40 32,40 Q50,40 52,60 Z", fill=WHITE)))

# ---- icons --------------------------------------------------------------------------------------


def trophy(cx, cy, s, gid="tg"):
    return "\n".join([
        path(f"M{cx - s * 0.5},{cy - s * 0.7} h{s} v{s * 0.35} q0,{s * 0.55} -{s * 0.5},{s * 0.6} "
             f"q-{s * 0.5},-{s * 0.05} -{s * 0.5},-{s * 0.6} z", fill=f"url(#{gid})", stroke=GOLD_DARK, sw=s * 0.08),
        path(f"M{cx - s * 0.5},{cy - s * 0.55} q-{s * 0.35},0 -{s * 0.3},{s * 0.3} q{s * 0.05},{s * 0.25} {s * 0.38},{s * 0.25}"
             f" M{cx + s * 0.5},{cy - s * 0.55} q{s * 0.35},0 {s * 0.3},{s * 0.3} q-{s * 0.05},{s * 0.25} -{s * 0.38},{s * 0.25}",
             stroke=GOLD_DARK, sw=s * 0.1),
        rect(cx - s * 0.1, cy + s * 0.25, s * 0.2, s * 0.25, 0, fill=GOLD, stroke=GOLD_DARK, sw=s * 0.06),
        rect(cx - s * 0.35, cy + s * 0.5, s * 0.7, s * 0.2, s * 0.05, fill=GOLD_DARK, stroke=NAVY, sw=s * 0.05),
        star(cx, cy - s * 0.35, s * 0.2, fill=WHITE, stroke="none", sw=0),
    ])


TROPHY_DEFS = vgrad("tg", "#fff3a6", GOLD, GOLD)


def badge(size, colour, dark, inner):
    r = size / 2 - 3
    return (circle(size / 2, size / 2 + 2, r, fill=dark) +
            circle(size / 2, size / 2, r, fill=colour, stroke=NAVY, sw=3) +
            path(f"M{size / 2 - r * 0.7},{size / 2 - r * 0.35} Q{size / 2},{size / 2 - r * 1.1} {size / 2 + r * 0.7},"
                 f"{size / 2 - r * 0.35}", stroke=WHITE, sw=r * 0.14, extra='opacity="0.35"') + inner)


def icon_coin(size):
    return svg(size, size, coin(size / 2, size / 2, size / 2 - 3, "cg"), coin_defs("cg"))


def icon_gem(size):
    return svg(size, size, gem(size / 2, size / 2, size / 2 - 3, "gg"), gem_defs("gg"))


def icon_ball(size):
    return svg(size, size, ball(size / 2, size / 2, size / 2 - 3))


def icon_trophy(size):
    return svg(size, size, trophy(size / 2, size / 2, size / 1.5), TROPHY_DEFS)


def fb_square(size):
    return svg(size, size, rect(3, 3, size - 6, size - 6, size * 0.2, fill="#3b5bdb", stroke=NAVY, sw=3) +
               icon("facebook", size / 2 + 2, size / 2 + size * 0.1, size * 0.7, fill=WHITE))


add("main", "icon_bucks", icon_gem(52))
add("main", "icon_tokens", icon_coin(52))
add("main", "icon_score", icon_trophy(52))
add("main", "icon_small_score", icon_trophy(32))
add("main", "icon_fb", fb_square(52))
add("main", "icon_back", svg(64, 64, icon("arrow_left", 32, 32, 50, fill=BLUE, stroke=NAVY, sw=6)))
add("main", "header_icon_tokens", icon_coin(64))
add("main", "header_icon_bucks", icon_gem(64))
add("main", "header_icon_balls", icon_ball(64))
add("main", "header_icon_shop", svg(72, 72, badge(72, ORANGE, ORANGE_DARK, icon("cart", 35, 37, 38, fill=WHITE))))
add("main", "header_icon_options", svg(72, 72, badge(72, BLUE, BLUE_DARK, icon("cog", 36, 36, 42, fill=WHITE))))
add("main", "header_icon_messages", svg(72, 72, badge(72, BLUE, BLUE_DARK, icon("envelope", 36, 36, 34, fill=WHITE))))
add("main", "header_icon_gc", svg(72, 72, badge(72, GREEN, GREEN_DARK, icon("gamepad", 36, 36, 36, fill=WHITE))))
add("main", "fb_request_balls", svg(84, 84, ball(38, 44, 34) + circle(66, 20, 15, fill=GREEN, stroke=NAVY, sw=3) +
                                    icon("plus", 66, 20, 20, fill=WHITE)))


def key(cx, cy, s, fill=GOLD):
    return (circle(cx - s * 0.25, cy, s * 0.22, fill=fill, stroke=NAVY, sw=s * 0.06) +
            circle(cx - s * 0.25, cy, s * 0.09, fill=NAVY) +
            path(f"M{cx - s * 0.05},{cy} H{cx + s * 0.45} M{cx + s * 0.3},{cy} v{s * 0.16} M{cx + s * 0.42},{cy} v{s * 0.12}",
                 stroke=NAVY, sw=s * 0.16) +
            path(f"M{cx - s * 0.05},{cy} H{cx + s * 0.45} M{cx + s * 0.3},{cy} v{s * 0.16} M{cx + s * 0.42},{cy} v{s * 0.12}",
                 stroke=fill, sw=s * 0.08))


add("main", "fb_request_key", svg(84, 84, circle(42, 42, 38, fill=BLUE_LIGHT, stroke=NAVY, sw=3) + key(44, 42, 70)))


def small_stars(n):
    body = ""
    for i, (x, y, r) in enumerate([(22, 26, 17), (56, 20, 21), (90, 26, 17)]):
        on = i < n
        body += star(x, y, r, fill=GOLD if on else "#c3cad2", stroke=GOLD_DARK if on else GREY_DARK, sw=3)
    return svg(112, 46, body)


for n in range(4):
    add("main", f"world_cup_stars_{n}", small_stars(n))

add("main", "tutorial_arrow", svg(128, 68, path("M6,22 H78 V6 L122,34 L78,62 V46 H6 Z", fill=YELLOW, stroke=NAVY, sw=5)
                                   + path("M14,27 H84", stroke=WHITE, sw=4, extra='opacity="0.5"')))
add("main", "trainer", svg(240, 330, coach(110, 170)))

for i, (count, colour) in enumerate([(1, BLUE_LIGHT), (3, BLUE), (6, GREEN), (10, ORANGE)], start=1):
    gems = ""
    spots = [(60, 44), (40, 50), (80, 50), (30, 36), (90, 36), (60, 24), (46, 30), (74, 30), (20, 52), (100, 52)]
    for (x, y) in sorted(spots[:count], key=lambda p: p[1]):
        gems += gem(x, y, 16, "gg")
    add("main", f"payments_item_{i}", svg(120, 80, gems, gem_defs("gg")))

# ---- full-screen pictures ------------------------------------------------------------------------


def stadium(w=640, h=960):
    s = []
    s.append(rect(0, 0, w, h, fill="url(#sky)"))
    s.append(path(f"M0,{h * 0.30} Q{w / 2},{h * 0.22} {w},{h * 0.30} V{h * 0.44} H0 Z", fill="#2a4d78"))
    for row in range(6):
        y = h * 0.30 + row * h * 0.023
        for k in range(34):
            x = (k + (row % 2) * 0.5) * w / 33
            colour = [RED, WHITE, YELLOW, BLUE_LIGHT, ORANGE][(k * 7 + row * 3) % 5]
            s.append(circle(f"{x:.1f}", f"{y - 6 * (1 - abs(x - w / 2) / (w / 2)):.1f}", 5, fill=colour,
                            extra='opacity="0.85"'))
    s.append(rect(0, h * 0.44, w, h * 0.56, fill=GREEN))
    for k in range(7):
        y0 = h * 0.44 + (h * 0.56) * ((k / 7) ** 1.6)
        y1 = h * 0.44 + (h * 0.56) * (((k + 0.5) / 7) ** 1.6)
        s.append(rect(0, f"{y0:.1f}", w, f"{y1 - y0:.1f}", fill=GREEN_LIGHT, extra='opacity="0.35"'))
    s.append(path(f"M{w * 0.18},{h * 0.44} L{-w * 0.3},{h} M{w * 0.82},{h * 0.44} L{w * 1.3},{h} "
                  f"M0,{h * 0.44} H{w}", stroke=WHITE, sw=5, extra='opacity="0.8"'))
    s.append(f'<ellipse cx="{w / 2}" cy="{h * 0.62}" rx="{w * 0.36}" ry="{h * 0.06}" fill="none" stroke="{WHITE}" '
             f'stroke-width="5" opacity="0.8"/>')
    s.append(path(f"M{w / 2},{h * 0.44} V{h}", stroke=WHITE, sw=5, extra='opacity="0.8"'))
    for x in (w * 0.12, w * 0.88):
        s.append(path(f"M{x},{h * 0.31} V{h * 0.06}", stroke="#c9d2db", sw=8))
        s.append(rect(x - 34, h * 0.03, 68, 40, 6, fill="#fffbe0", stroke=NAVY, sw=4))
    s.append(rect(0, 0, w, h, fill="url(#vignette)"))
    defs = (vgrad("sky", "#4fb3ff", "#bde6ff") +
            '<radialGradient id="vignette" cx="0.5" cy="0.5" r="0.75"><stop offset="0.6" stop-color="#000" '
            'stop-opacity="0"/><stop offset="1" stop-color="#000" stop-opacity="0.35"/></radialGradient>')
    return svg(w, h, "\n".join(s), defs)


# The menu frame's backdrop in atlas "main" (stretched over the screen), and the splash picture.
add("main", "background", stadium().replace('width="640" height="960"', 'width="320" height="480"', 1))
add("images", "background", stadium())

spinner = ""
import math  # noqa: E402
for k in range(12):
    a = math.radians(k * 30 - 90)
    spinner += circle(f"{48 + 38 * math.cos(a):.2f}", f"{48 + 38 * math.sin(a):.2f}", 3 + k * 0.35,
                      fill=WHITE, stroke=NAVY, sw=1.5, extra=f'opacity="{0.25 + k * 0.0625:.3f}"')
add("images", "loading", svg(96, 96, spinner + ball(48, 48, 24)))

# ---- dialogs --------------------------------------------------------------------------------------

for i in (1, 2, 3):
    add("dialogs", f"star_big_{i}", svg(128, 128,
        star(64, 68, 58, fill=GOLD_DARK, stroke="none", sw=0) +
        star(64, 64, 58, fill="url(#g)", stroke=NAVY, sw=5) +
        star(64, 64, 34, fill=WHITE, stroke="none", sw=0, extra='opacity="0.3"'),
        vgrad("g", "#fff08a", GOLD)))

add("dialogs", "friend_key", svg(72, 72, circle(36, 36, 32, fill=YELLOW, stroke=NAVY, sw=4) + key(38, 36, 56, WHITE)))


def goal_frame(w, h, with_ball=True):
    s = [rect(20, 30, w - 40, h - 40, 0, fill="#dfe8f1", extra='opacity="0.5"')]
    for x in range(30, w - 20, 16):
        s.append(path(f"M{x},30 L{x - 8},{h - 10}", stroke=WHITE, sw=2))
    for y in range(40, h - 10, 16):
        s.append(path(f"M20,{y} H{w - 20}", stroke=WHITE, sw=2))
    s.append(path(f"M20,{h - 8} V24 H{w - 20} V{h - 8}", stroke=NAVY, sw=18))
    s.append(path(f"M20,{h - 8} V24 H{w - 20} V{h - 8}", stroke=WHITE, sw=11))
    if with_ball:
        s.append(path(f"M{w * 0.2},{h * 0.55} l-40,8 M{w * 0.22},{h * 0.66} l-44,2 M{w * 0.24},{h * 0.44} l-36,-2",
                      stroke=WHITE, sw=6, extra='opacity="0.9"'))
        s.append(ball(w * 0.42, h * 0.58, 34))
        s.append(star(w * 0.68, h * 0.30, 22, fill=YELLOW, stroke=NAVY, sw=4))
        s.append(star(w * 0.80, h * 0.52, 14, fill=YELLOW, stroke=NAVY, sw=3))
    return "\n".join(s)


add("dialogs", "goal", svg(320, 210, goal_frame(320, 210)))
add("dialogs", "player_run", svg(300, 300, footballer("run", cy=122, scale=1.2) + ball(240, 268, 24)))
add("dialogs", "player_success", svg(300, 300, footballer("success", cy=122, scale=1.2)))
add("dialogs", "player_defeat", svg(300, 300, footballer("defeat", cy=122, scale=1.2) + ball(44, 270, 22)))
add("dialogs", "player_beat", svg(300, 300, footballer("beat", cx=120, cy=122, scale=1.2) + trophy(238, 128, 70), TROPHY_DEFS))
add("dialogs", "balls", svg(260, 200, ball(80, 130, 52) + ball(180, 130, 52) + ball(130, 76, 52)))


def gate(locked):
    w, h = 280, 230
    s = [goal_frame(w, h - 20, with_ball=False).replace(f"V{h - 28}", f"V{h - 28}")]
    s.append(trophy(w / 2, h / 2 - 10, 96))
    if locked:
        s.append(rect(w / 2 - 34, h - 96, 68, 56, 10, fill=GREY_DARK, stroke=NAVY, sw=4))
        s.append(path(f"M{w / 2 - 20},{h - 96} v-16 a20,20 0 0 1 40,0 v16", stroke=NAVY, sw=12))
        s.append(path(f"M{w / 2 - 20},{h - 96} v-16 a20,20 0 0 1 40,0 v16", stroke=GREY, sw=6))
        s.append(circle(w / 2, h - 70, 7, fill=NAVY))
    else:
        for k in range(12):
            a = math.radians(k * 30)
            s.insert(0, path(f"M{w / 2 + 60 * math.cos(a):.1f},{h / 2 + 60 * math.sin(a):.1f} "
                             f"L{w / 2 + 120 * math.cos(a):.1f},{h / 2 + 120 * math.sin(a):.1f}",
                             stroke=YELLOW, sw=10, extra='opacity="0.7"'))
        s.append(star(60, 60, 20, fill=YELLOW, stroke=NAVY, sw=3))
        s.append(star(220, 70, 16, fill=YELLOW, stroke=NAVY, sw=3))
    return svg(w, h, "\n".join(s), TROPHY_DEFS)


add("dialogs", "worldcup_gate", gate(True))
add("dialogs", "worldcup_unlocked", gate(False))

# ---- flags ----------------------------------------------------------------------------------------

for code, text in all_flags().items():
    add("flags", code, text)

# ---- shop -----------------------------------------------------------------------------------------

# Three-slice 12 | 46 | 12 -> 70 wide, the rows of the shop lists.
for st, (fill, edge) in {"up": (WHITE, "#8ea3b8"), "down": ("#fff1c9", "#8ea3b8")}.items():
    dy = 3 if st == "down" else 0
    add("shop", f"shop_button_{st}", svg(70, 140, rect(2, 8, 66, 130, 11, fill=edge) +
                                         rect(2, 2 + dy, 66, 130, 11, fill=fill, stroke=NAVY, sw=3.5) +
                                         rect(7, 7 + dy, 56, 30, 7, fill=WHITE, extra='opacity="0.5"')))


def shirt(cx, cy, s, colour=RED, dark=RED_DARK):
    d = (f"M{cx - s * 0.2},{cy - s * 0.45} L{cx - s * 0.5},{cy - s * 0.3} L{cx - s * 0.62},{cy} L{cx - s * 0.38},"
         f"{cy + s * 0.08} L{cx - s * 0.36},{cy + s * 0.5} L{cx + s * 0.36},{cy + s * 0.5} L{cx + s * 0.38},{cy + s * 0.08} "
         f"L{cx + s * 0.62},{cy} L{cx + s * 0.5},{cy - s * 0.3} L{cx + s * 0.2},{cy - s * 0.45} "
         f"Q{cx},{cy - s * 0.28} {cx - s * 0.2},{cy - s * 0.45} Z")
    return (path(d, fill=colour, stroke=NAVY, sw=s * 0.06) +
            path(f"M{cx - s * 0.08},{cy - s * 0.1} v{s * 0.45} M{cx + s * 0.08},{cy - s * 0.1} v{s * 0.45}", stroke=WHITE,
                 sw=s * 0.06) + path(f"M{cx - s * 0.62},{cy} l{s * 0.24},{s * 0.08}", stroke=dark, sw=s * 0.04))


def boot(cx, cy, s):
    d = (f"M{cx - s * 0.3},{cy - s * 0.45} h{s * 0.32} v{s * 0.45} q{s * 0.42},{s * 0.04} {s * 0.46},{s * 0.3} "
         f"v{s * 0.1} h-{s * 0.78} z")
    return (path(d, fill=NAVY, stroke=NAVY, sw=s * 0.06) + path(d, fill=ORANGE, stroke=NAVY, sw=s * 0.04,
                                                                    extra=f'transform="translate(0 -{s * 0.04})"') +
            path(f"M{cx - s * 0.3},{cy + s * 0.32} h{s * 0.78}", stroke=WHITE, sw=s * 0.06) +
            path(f"M{cx - s * 0.5},{cy - s * 0.1} l-{s * 0.15},{s * 0.05} M{cx - s * 0.5},{cy + s * 0.08} l-{s * 0.2},0",
                 stroke=WHITE, sw=s * 0.05))


def powerup_badge(name, size):
    inner = {
        "bonus": label("x2", size / 2, size / 2 + 1, size * 0.5, fill=YELLOW, stroke=NAVY, sw=size * 0.06),
        "boots": boot(size / 2 + 2, size / 2, size * 0.62),
        "magnet": icon("magnet", size / 2, size / 2, size * 0.55, fill=RED, stroke=NAVY, sw=size * 0.04),
    }[name]
    colour, dark = {"bonus": (ORANGE, ORANGE_DARK), "boots": (BLUE, BLUE_DARK), "magnet": (GREEN, GREEN_DARK)}[name]
    return svg(size, size, badge(size, colour, dark, inner))


for name in ("bonus", "boots", "magnet"):
    add("shop", f"icon_powerup_{name}", powerup_badge(name, 100))
    add("game", f"powerup_{name}", powerup_badge(name, 84))


def coin_pile(n):
    spots = [(50, 60), (32, 64), (68, 64), (50, 44), (22, 50), (78, 50), (36, 36), (64, 36), (50, 24), (50, 70)]
    body = ""
    count = [1, 3, 6, 10][n]
    for (x, y) in sorted(spots[:count], key=lambda p: p[1]):
        body += coin(x, y, 17, "cg")
    return svg(100, 100, body, coin_defs("cg"))


for n in range(4):
    add("shop", f"icon_tokens_{n}", coin_pile(n))
add("shop", "icon_tokens", icon_coin(44))
add("shop", "icon_bucks", icon_gem(44))
add("shop", "icon_shop_shirts", svg(72, 72, shirt(36, 38, 60)))
add("shop", "icon_shop_powerups", svg(72, 72, icon("bolt", 36, 36, 60, fill=YELLOW, stroke=NAVY, sw=5)))
add("shop", "icon_shop_tokens", svg(72, 72, coin(28, 44, 20, "cg") + coin(46, 30, 20, "cg"), coin_defs("cg")))
add("shop", "icon_right", svg(64, 64, icon("chevron_right", 34, 32, 44, fill=BLUE, stroke=NAVY, sw=6)))

# ---- game (the run HUD and the run lessons) -------------------------------------------------------

add("game", "button_pause", svg(84, 84, circle(42, 44, 36, fill=NAVY, extra='opacity="0.5"') +
                                circle(42, 42, 36, fill=WHITE, stroke=NAVY, sw=4, extra='fill-opacity="0.85"') +
                                rect(28, 24, 10, 36, 3, fill=NAVY) + rect(46, 24, 10, 36, 3, fill=NAVY)))
add("game", "icon_score", icon_trophy(60))
add("game", "icon_tokens", icon_coin(60))


def ribbon(w, h, top, bottom, gid):
    d = (f"M10,{h * 0.25} H{w - 10} L{w - 30},{h * 0.55} L{w - 10},{h * 0.85} H10 L30,{h * 0.55} Z")
    return (path(d, fill=NAVY, extra='transform="translate(0 5)"') + path(d, fill=f"url(#{gid})", stroke=NAVY, sw=4) +
            path(f"M34,{h * 0.34} H{w - 34}", stroke=WHITE, sw=5, extra='opacity="0.4"'))


add("game", "events_background_bonu", svg(380, 120, ribbon(380, 120, YELLOW, ORANGE, "g") +
                                          star(30, 60, 22, fill=YELLOW, stroke=NAVY, sw=3) +
                                          star(350, 60, 22, fill=YELLOW, stroke=NAVY, sw=3),
                                          vgrad("g", "#ffe066", ORANGE)))
add("game", "events_background_distance", svg(380, 120, ribbon(380, 120, GREEN_LIGHT, GREEN, "g") +
                                              path("M70,94 H120 M160,94 H210 M250,94 H300", stroke=WHITE, sw=5),
                                              vgrad("g", GREEN_LIGHT, GREEN_DARK)))
add("game", "swipe_arrow", svg(260, 90, path("M8,30 H170 V8 L250,45 L170,82 V60 H8 Z", fill=WHITE, stroke=NAVY, sw=5,
                                            extra='fill-opacity="0.85"')))
add("game", "finger", svg(104, 124, icon("hand", 52, 66, 96, fill=NAVY, stroke=NAVY, sw=14) +
                          icon("hand", 52, 66, 96, fill=WHITE, stroke=WHITE, sw=8) + icon("hand", 52, 66, 96, fill=NAVY)))
for st in ("up", "down"):
    dy = 6 if st == "down" else 0
    add("game", f"keyboard_key_{st}", svg(120, 114,
        rect(4, 10, 112, 100, 16, fill="#6d7a88") +
        rect(4, 4 + dy, 112, 100 - dy, 16, fill="url(#g)", stroke=NAVY, sw=4) +
        rect(14, 12 + dy, 92, 72 - dy, 10, fill=WHITE, extra='opacity="0.45"'),
        vgrad("g", WHITE if st == "up" else "#dfe6ee", "#b9c5d2")))
add("game", "keyboard_arrow", svg(52, 52, icon("arrow_up", 26, 26, 44, fill=NAVY)))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "svg"
    for (atlas, name), text in sorted(PICTURES.items()):
        folder = os.path.join(out, atlas)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(text)
    print(f"make_svgs: {len(PICTURES)} pictures")


if __name__ == "__main__":
    main()
