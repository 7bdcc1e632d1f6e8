"""Small helpers that write the game's 2D art as SVG text.

One bright football look: a grass green, a sky blue, a sunny orange, white chalk lines and a dark
navy outline. Every picture is plain SVG so an artist can open and change the written files.
"""

GREEN = "#2fae3a"
GREEN_DARK = "#1d7a27"
GREEN_LIGHT = "#6fd84a"
BLUE = "#1f7fe0"
BLUE_DARK = "#0f4f9a"
BLUE_LIGHT = "#6cc4ff"
ORANGE = "#ff9a1a"
ORANGE_DARK = "#c75a00"
YELLOW = "#ffd72a"
RED = "#e8372c"
RED_DARK = "#9e1a14"
NAVY = "#0d2a4a"
WHITE = "#ffffff"
CREAM = "#fdf8ea"
GREY = "#9aa3ad"
GREY_DARK = "#5d6670"
GOLD = "#ffc21a"
GOLD_DARK = "#b97a00"
SKIN = "#f2c08a"

# Fork Awesome code points of the icons drawn from the icon font.
FA = {
    "futbol": "\uf1e3", "star": "\uf005", "trophy": "\uf091", "cart": "\uf07a", "cog": "\uf013",
    "envelope": "\uf0e0", "gamepad": "\uf11b", "arrow_left": "\uf060", "chevron_right": "\uf054",
    "pause": "\uf04c", "key": "\uf084", "magnet": "\uf076", "bolt": "\uf0e7", "facebook": "\uf09a",
    "check": "\uf00c", "times": "\uf00d", "diamond": "\uf219", "user": "\uf007", "lock": "\uf023",
    "unlock": "\uf09c", "arrow_up": "\uf062", "hand": "\uf25a", "shield": "\uf132", "flag": "\uf024",
    "road": "\uf018", "whistle": "\uf0a1", "plus": "\uf067", "heart": "\uf004",
}


def svg(width, height, body, defs=""):
    head = f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 {width} {height}">\n'
    if defs:
        head += f"<defs>{defs}</defs>\n"
    return head + body + "\n</svg>\n"


def vgrad(gid, top, bottom, mid=None):
    stops = f'<stop offset="0" stop-color="{top}"/>'
    if mid:
        stops += f'<stop offset="0.5" stop-color="{mid}"/>'
    stops += f'<stop offset="1" stop-color="{bottom}"/>'
    return f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">{stops}</linearGradient>'


def rgrad(gid, inner, outer):
    return (f'<radialGradient id="{gid}" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="{inner}"/>'
            f'<stop offset="1" stop-color="{outer}"/></radialGradient>')


def rect(x, y, w, h, r=0, fill="none", stroke="none", sw=0, extra=""):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" ry="{r}" fill="{fill}" '
            f'stroke="{stroke}" stroke-width="{sw}" {extra}/>')


def circle(cx, cy, r, fill="none", stroke="none", sw=0, extra=""):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}" {extra}/>'


def path(d, fill="none", stroke="none", sw=0, extra=""):
    return (f'<path d="{d}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" '
            f'stroke-linecap="round" {extra}/>')


def icon(name, cx, cy, size, fill=WHITE, stroke=NAVY, sw=0, extra=""):
    """One Fork Awesome glyph centred at (cx, cy)."""
    glyph = FA[name]
    outline = f'stroke="{stroke}" stroke-width="{sw}" paint-order="stroke" stroke-linejoin="round"' if sw else ""
    return (f'<text x="{cx}" y="{cy + size * 0.36:.1f}" font-family="forkawesome" font-size="{size}" '
            f'text-anchor="middle" fill="{fill}" {outline} {extra}>{glyph}</text>')


def label(text, cx, cy, size, fill=WHITE, stroke=NAVY, sw=0, family="Bebas Neue", weight="bold"):
    outline = f'stroke="{stroke}" stroke-width="{sw}" paint-order="stroke" stroke-linejoin="round"' if sw else ""
    return (f'<text x="{cx}" y="{cy + size * 0.36:.1f}" font-family="{family}" font-weight="{weight}" '
            f'font-size="{size}" text-anchor="middle" fill="{fill}" {outline}>{text}</text>')


def star_points(cx, cy, outer, inner, n=5, rotation=-90):
    import math
    pts = []
    for i in range(n * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rotation + i * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return " ".join(pts)


def star(cx, cy, outer, fill=GOLD, stroke=GOLD_DARK, sw=3, inner_ratio=0.48, extra=""):
    return (f'<polygon points="{star_points(cx, cy, outer, outer * inner_ratio)}" fill="{fill}" stroke="{stroke}" '
            f'stroke-width="{sw}" stroke-linejoin="round" {extra}/>')


def ball(cx, cy, r, sw=None):
    """A classic black-and-white football."""
    import math
    sw = sw if sw is not None else max(1.5, r * 0.08)
    out = [circle(cx, cy, r, fill=WHITE, stroke=NAVY, sw=sw)]
    pent = lambda x, y, s: " ".join(
        f"{x + s * math.cos(math.radians(-90 + k * 72)):.2f},{y + s * math.sin(math.radians(-90 + k * 72)):.2f}"
        for k in range(5))
    out.append(f'<polygon points="{pent(cx, cy, r * 0.36)}" fill="{NAVY}"/>')
    for k in range(5):
        a = math.radians(-90 + k * 72)
        x, y = cx + r * 0.78 * math.cos(a), cy + r * 0.78 * math.sin(a)
        out.append(f'<line x1="{cx + r * 0.36 * math.cos(a):.2f}" y1="{cy + r * 0.36 * math.sin(a):.2f}" '
                   f'x2="{x:.2f}" y2="{y:.2f}" stroke="{NAVY}" stroke-width="{sw * 0.7:.2f}"/>')
        out.append(f'<polygon points="{pent(x, y, r * 0.2)}" fill="{NAVY}" '
                   f'transform="rotate(36 {x:.2f} {y:.2f})" clip-path="none"/>')
    out.append(circle(cx - r * 0.35, cy - r * 0.4, r * 0.18, fill=WHITE, extra='opacity="0.6"'))
    return "\n".join(out)


def coin(cx, cy, r, gid):
    """A gold token with a star; needs the gradient `gid` of coin_defs."""
    return "\n".join([
        circle(cx, cy, r, fill=f"url(#{gid})", stroke=GOLD_DARK, sw=max(2, r * 0.1)),
        circle(cx, cy, r * 0.72, fill="none", stroke=GOLD_DARK, sw=max(1, r * 0.06), extra='opacity="0.6"'),
        star(cx, cy, r * 0.5, fill=WHITE, stroke=GOLD_DARK, sw=max(1, r * 0.05)),
    ])


def coin_defs(gid):
    return rgrad(gid, "#fff2a0", GOLD)


def gem(cx, cy, r, gid):
    """The premium currency: a blue-green gem."""
    d = (f"M{cx - r},{cy - r * 0.3} L{cx - r * 0.55},{cy - r * 0.8} L{cx + r * 0.55},{cy - r * 0.8} "
         f"L{cx + r},{cy - r * 0.3} L{cx},{cy + r * 0.95} Z")
    facets = (f"M{cx - r},{cy - r * 0.3} L{cx + r},{cy - r * 0.3} M{cx - r * 0.3},{cy - r * 0.3} L{cx},{cy + r * 0.95} "
              f"L{cx + r * 0.3},{cy - r * 0.3} M{cx - r * 0.55},{cy - r * 0.8} L{cx - r * 0.3},{cy - r * 0.3} "
              f"L{cx},{cy - r * 0.8} L{cx + r * 0.3},{cy - r * 0.3} L{cx + r * 0.55},{cy - r * 0.8}")
    return "\n".join([
        path(d, fill=f"url(#{gid})", stroke=BLUE_DARK, sw=max(2, r * 0.1)),
        path(facets, stroke=WHITE, sw=max(1, r * 0.05), extra='opacity="0.7"'),
    ])


def gem_defs(gid):
    return vgrad(gid, "#9ff7ff", "#139fd6")
