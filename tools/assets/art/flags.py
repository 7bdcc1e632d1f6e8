"""The 32 World Cup flags, drawn simply at 96 x 64 with a rounded edge."""
from svg_kit import svg, rect, circle, path, star, star_points, NAVY

W, H = 96, 64


def stripes_h(colours, weights=None):
    weights = weights or [1] * len(colours)
    total, y, out = sum(weights), 0.0, []
    for c, w in zip(colours, weights):
        h = H * w / total
        out.append(rect(0, f"{y:.2f}", W, f"{h + 0.5:.2f}", fill=c))
        y += h
    return "".join(out)


def stripes_v(colours, weights=None):
    weights = weights or [1] * len(colours)
    total, x, out = sum(weights), 0.0, []
    for c, w in zip(colours, weights):
        w2 = W * w / total
        out.append(rect(f"{x:.2f}", 0, f"{w2 + 0.5:.2f}", H, fill=c))
        x += w2
    return "".join(out)


def sun(cx, cy, r, fill="#f6b40e"):
    rays = "".join(
        f'<polygon points="{star_points(cx, cy, r * 1.7, r * 1.05, 16, -90 + k * 11.25)}" fill="{fill}"/>'
        for k in range(1))
    return rays + circle(cx, cy, r, fill=fill, stroke="#85340a", sw=0.8)


def union_jack(x, y, w, h):
    return (rect(x, y, w, h, fill="#012169") +
            path(f"M{x},{y} L{x + w},{y + h} M{x + w},{y} L{x},{y + h}", stroke="#fff", sw=h * 0.2) +
            path(f"M{x},{y} L{x + w},{y + h} M{x + w},{y} L{x},{y + h}", stroke="#c8102e", sw=h * 0.07) +
            path(f"M{x + w / 2},{y} V{y + h} M{x},{y + h / 2} H{x + w}", stroke="#fff", sw=h * 0.3) +
            path(f"M{x + w / 2},{y} V{y + h} M{x},{y + h / 2} H{x + w}", stroke="#c8102e", sw=h * 0.18))


def body(code):
    if code == "br":
        return (rect(0, 0, W, H, fill="#009c3b") + '<polygon points="48,6 88,32 48,58 8,32" fill="#ffdf00"/>' +
                circle(48, 32, 15, fill="#002776") +
                path("M34,30 Q48,24 62,34", stroke="#fff", sw=3))
    if code == "hr":
        cells = "".join(rect(38 + 4 * i, 18 + 4 * j, 4, 4, fill="#f00" if (i + j) % 2 == 0 else "#fff")
                        for i in range(5) for j in range(5))
        return (stripes_h(["#f00", "#fff", "#171796"]) + rect(37, 17, 22, 22, r=2, fill="#fff", stroke="#171796", sw=1)
                + cells)
    if code == "mx":
        return stripes_v(["#006847", "#fff", "#ce1126"]) + circle(48, 32, 8, fill="#8c5a2b", stroke="#5b3a16", sw=1.5)
    if code == "cm":
        return stripes_v(["#007a5e", "#ce1126", "#fcd116"]) + star(48, 33, 9, fill="#fcd116", stroke="none", sw=0)
    if code == "es":
        return stripes_h(["#aa151b", "#f1bf00", "#aa151b"], [1, 2, 1]) + rect(24, 24, 12, 16, r=3, fill="#aa151b",
                                                                             stroke="#f1bf00", sw=1.5)
    if code == "nl":
        return stripes_h(["#ae1c28", "#fff", "#21468b"])
    if code == "cl":
        return (stripes_h(["#fff", "#d52b1e"]) + rect(0, 0, 32, 32, fill="#0039a6") +
                star(16, 17, 9, fill="#fff", stroke="none", sw=0))
    if code == "au":
        stars = "".join(star(x, y, r, fill="#fff", stroke="none", sw=0)
                        for x, y, r in [(24, 50, 7), (72, 14, 4), (82, 30, 4), (72, 52, 4), (62, 30, 4)])
        return rect(0, 0, W, H, fill="#012169") + union_jack(0, 0, 48, 32) + stars
    if code == "co":
        return stripes_h(["#fcd116", "#003893", "#ce1126"], [2, 1, 1])
    if code == "gr":
        s = stripes_h(["#0d5eaf", "#fff"] * 4 + ["#0d5eaf"])
        return s + rect(0, 0, 36, 36, fill="#0d5eaf") + rect(14, 0, 8, 36, fill="#fff") + rect(0, 14, 36, 8, fill="#fff")
    if code == "ci":
        return stripes_v(["#f77f00", "#fff", "#009e60"])
    if code == "jp":
        return rect(0, 0, W, H, fill="#fff") + circle(48, 32, 19, fill="#bc002d")
    if code == "uy":
        s = stripes_h(["#fff", "#0038a8"] * 4 + ["#fff"])
        return s + rect(0, 0, 36, 36, fill="#fff") + sun(18, 18, 7, "#fcd116")
    if code == "cr":
        return stripes_h(["#002b7f", "#fff", "#ce1126", "#fff", "#002b7f"], [1, 1, 2, 1, 1])
    if code == "en":
        return rect(0, 0, W, H, fill="#fff") + rect(40, 0, 16, H, fill="#ce1124") + rect(0, 24, W, 16, fill="#ce1124")
    if code == "it":
        return stripes_v(["#009246", "#fff", "#ce2b37"])
    if code == "ch":
        return rect(0, 0, W, H, fill="#d52b1e") + rect(42, 14, 12, 36, fill="#fff") + rect(30, 26, 36, 12, fill="#fff")
    if code == "ec":
        return (stripes_h(["#ffdd00", "#034ea2", "#ed1c24"], [2, 1, 1]) +
                circle(48, 30, 9, fill="#6cace4", stroke="#8c5a2b", sw=2) + path("M40,22 Q48,14 56,22", stroke="#5b3a16", sw=2))
    if code == "fr":
        return stripes_v(["#002395", "#fff", "#ed2939"])
    if code == "hn":
        stars = "".join(star(x, y, 4, fill="#0073cf", stroke="none", sw=0)
                        for x, y in [(48, 32), (34, 26), (34, 38), (62, 26), (62, 38)])
        return stripes_h(["#0073cf", "#fff", "#0073cf"]) + stars
    if code == "ar":
        return stripes_h(["#74acdf", "#fff", "#74acdf"]) + sun(48, 32, 6)
    if code == "ba":
        stars = "".join(star(30 + 8 * i, 4 + 9 * i, 4, fill="#fff", stroke="none", sw=0) for i in range(7))
        return rect(0, 0, W, H, fill="#002395") + '<polygon points="28,0 86,0 86,64" fill="#fecb00"/>' + stars
    if code == "ir":
        return (stripes_h(["#239f40", "#fff", "#da0000"]) + path("M44,26 Q48,38 52,26 M48,24 V38", stroke="#da0000", sw=2.5)
                + rect(0, 19, W, 2, fill="#fff", extra='opacity="0.6"'))
    if code == "ng":
        return stripes_v(["#008751", "#fff", "#008751"])
    if code == "de":
        return stripes_h(["#000", "#dd0000", "#ffce00"])
    if code == "pt":
        return (stripes_v(["#006600", "#ff0000"], [2, 3]) + circle(38, 32, 13, fill="#ffcc00", stroke="#ffcc00", sw=1)
                + rect(32, 24, 12, 15, r=4, fill="#fff", stroke="#d00", sw=2.5))
    if code == "gh":
        return stripes_h(["#ce1126", "#fcd116", "#006b3f"]) + star(48, 33, 10, fill="#000", stroke="none", sw=0)
    if code == "us":
        s = stripes_h(["#b22234", "#fff"] * 6 + ["#b22234"])
        dots = "".join(circle(5 + 7 * i + (3 if j % 2 else 0), 4 + 6 * j, 1.5, fill="#fff")
                       for i in range(6) for j in range(5) if not (j % 2 and i == 5))
        return s + rect(0, 0, 44, 34, fill="#3c3b6e") + dots
    if code == "be":
        return stripes_v(["#000", "#fdda24", "#ef3340"])
    if code == "dz":
        return (stripes_v(["#006233", "#fff"]) + path("M59.4,20.3 A15,15 0 1 0 59.4,43.7 A12.5,12.5 0 1 1 59.4,20.3 Z", fill="#d21034") +
                star(58, 32, 7, fill="#d21034", stroke="none", sw=0))
    if code == "ru":
        return stripes_h(["#fff", "#0039a6", "#d52b1e"])
    if code == "kr":
        bars = ""
        for (x, y, a) in [(18, 14, -56), (78, 14, 56), (18, 50, 56), (78, 50, -56)]:
            for k in (-4, 0, 4):
                bars += rect(x - 8, y + k - 1.2, 16, 2.4, fill="#000", extra=f'transform="rotate({a} {x} {y})"')
        return (rect(0, 0, W, H, fill="#fff") + circle(48, 32, 15, fill="#0047a0") +
                path("M33,32 A15,15 0 0 1 63,32 A7.5,7.5 0 0 1 48,32 A7.5,7.5 0 0 0 33,32 Z", fill="#cd2e3a",
                     extra='transform="rotate(30 48 32)"') + bars)
    raise KeyError(code)


CODES = ["br", "hr", "mx", "cm", "es", "nl", "cl", "au", "co", "gr", "ci", "jp", "uy", "cr", "en", "it",
         "ch", "ec", "fr", "hn", "ar", "ba", "ir", "ng", "de", "pt", "gh", "us", "be", "dz", "ru", "kr"]


def flag(code):
    clip = f'<clipPath id="c"><rect x="2" y="2" width="{W - 4}" height="{H - 4}" rx="6"/></clipPath>'
    inner = f'<g clip-path="url(#c)"><g transform="translate(2 2) scale({(W - 4) / W} {(H - 4) / H})">{body(code)}</g></g>'
    shine = (f'<rect x="2" y="2" width="{W - 4}" height="{(H - 4) / 2}" rx="6" fill="#fff" opacity="0.12"/>'
             f'<rect x="2" y="2" width="{W - 4}" height="{H - 4}" rx="6" fill="none" stroke="{NAVY}" stroke-width="2.5"/>')
    return svg(W, H, inner + shine, clip)


def all_flags():
    return {code: flag(code) for code in CODES}
