"""Reward and currency icons shared by several atlases and the flight effects: coin, cash note,
diamond, ticket, star, scratch card and their variants. Each function draws in a 100-unit box
and returns a list of elements; `icon_svg` scales such a drawing to a sprite size."""

import math

from svgkit import (Svg, fam, group, rect, circle, ellipse, path, poly, star_points, pts_d, star_shape,
                    sparkle, glyph_mark, soft_shadow, lighten, darken, f)


def icon_svg(w, h, draw, box=100, **kw):
    """A w x h sprite of a drawing made in a box x box unit square (centred, kept square)."""
    svg = Svg(w, h)
    k = min(w, h) / box
    ox, oy = (w - box * k) / 2, (h - box * k) / 2
    svg.add(group(draw(svg, **kw), "translate(%s %s) scale(%s)" % (f(ox), f(oy), f(k))))
    return svg


# ---- coin -------------------------------------------------------------------------------------

def coin(svg, cx=50, cy=48, r=43, shadow=True, outline=4, tilt=0):
    g = fam("gold")
    out = []
    if shadow:
        out.append(soft_shadow(cx, cy + r + 2, r * 0.8, r * 0.13))
    if outline:
        out.append(circle(cx, cy, r + outline, fill="#FFFFFF"))
    out.append(circle(cx, cy, r, fill=svg.lin([(0, "#FFE36B"), (0.5, g["deep"]), (1, "#C46A00")])))
    out.append(circle(cx, cy - 1.5, r * 0.84, fill=svg.rad([(0, g["light"]), (0.6, g["base"]), (1, "#F6B51A")],
                                                           cx=40, cy=32, r=70)))
    out.append(circle(cx, cy - 1.5, r * 0.7, stroke="#E08E00", sw=r * 0.06, sop=0.55))
    st = star_points(cx, cy - 1.5, r * 0.4, r * 0.19)
    out.append(path(pts_d(st), fill="#E59A00", stroke="#E59A00", sw=r * 0.08))
    st2 = star_points(cx, cy - 3, r * 0.36, r * 0.17)
    out.append(path(pts_d(st2), fill=svg.lin([(0, "#FFF7C8"), (1, "#FFC933")]), stroke="none"))
    out.append(ellipse(cx - r * 0.3, cy - r * 0.5, r * 0.36, r * 0.17,
                       fill=svg.lin([(0, "#FFFFFF", 0.9), (1, "#FFFFFF", 0.05)])))
    return out


def coin_pile(svg):
    out = [soft_shadow(50, 90, 42, 7)]
    for cx, cy, r in ((30, 62, 24), (70, 64, 24), (50, 44, 30)):
        out += coin(svg, cx, cy, r, shadow=False, outline=3)
    out.append(sparkle(80, 22, 9))
    return out


# ---- cash note --------------------------------------------------------------------------------

def _note(svg, x, y, w, h, light, base, deep, ink):
    out = [rect(x - 3, y - 3, w + 6, h + 6, 11, fill="#FFFFFF")]
    out.append(rect(x, y, w, h, 8, fill=svg.lin([(0, light), (0.5, base), (1, deep)])))
    out.append(rect(x + 5, y + 5, w - 10, h - 10, 5, stroke="#FFFFFF", sw=2, sop=0.6))
    out.append(circle(x + w / 2, y + h / 2, h * 0.3, fill=lighten(base, 0.45)))
    out.append(circle(x + w / 2, y + h / 2, h * 0.3, stroke=ink, sw=2, sop=0.5))
    out.append(glyph_mark("$", x + w / 2 - h * 0.17, y + h / 2 - h * 0.24, h * 0.48, ink, pen=16))
    out.append(circle(x + 13, y + h / 2, 4, fill=ink, fop=0.35))
    out.append(circle(x + w - 13, y + h / 2, 4, fill=ink, fop=0.35))
    return out


def cash(svg, shadow=True):
    out = []
    if shadow:
        out.append(soft_shadow(50, 88, 38, 6))
    out.append(group(_note(svg, 12, 26, 78, 48, "#9BE88C", "#55C457", "#2E9A3E", "#1E6B2A"), "rotate(-14 50 50)"))
    out.append(group(_note(svg, 10, 34, 80, 50, "#B6F5A0", "#62D763", "#31A846", "#17602A"), "rotate(-4 50 58)"))
    out.append(ellipse(36, 40, 20, 5, fill="#FFFFFF", fop=0.45))
    out.append(sparkle(84, 24, 8))
    return out


# ---- diamond ----------------------------------------------------------------------------------

def diamond(svg, shadow=True):
    out = []
    if shadow:
        out.append(soft_shadow(50, 90, 30, 5))
    outline = [(16, 38), (31, 17), (69, 17), (84, 38), (50, 86)]
    out.append(path(pts_d(outline), fill="#FFFFFF", stroke="#FFFFFF", sw=10))
    out.append(path(pts_d(outline), fill="#1B7FD8", stroke="#1B6CC0", sw=3))
    facets = [
        ([(31, 17), (43, 17), (38, 38), (16, 38)], "#7FE3FF"),
        ([(43, 17), (57, 17), (62, 38), (38, 38)], "#C8F6FF"),
        ([(57, 17), (69, 17), (84, 38), (62, 38)], "#5CCBFF"),
        ([(16, 38), (38, 38), (50, 86)], "#2FA6F5"),
        ([(38, 38), (62, 38), (50, 86)], "#69D2FF"),
        ([(62, 38), (84, 38), (50, 86)], "#1C86E0"),
    ]
    for pts, col in facets:
        out.append(path(pts_d(pts), fill=col, stroke="#FFFFFF", sw=1.2, sop=0.5))
    out.append(path(pts_d([(45, 20), (55, 20), (57, 34), (43, 34)]), fill="#FFFFFF", fop=0.6))
    out.append(sparkle(74, 22, 9))
    out.append(sparkle(30, 56, 5, op=0.8))
    return out


# ---- ticket -----------------------------------------------------------------------------------

def ticket_d(x, y, w, h, r=7, notch=8):
    cy = y + h / 2
    return ("M%s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 0 %s %s V%s A%s %s 0 0 1 %s %s H%s "
            "A%s %s 0 0 1 %s %s V%s A%s %s 0 0 0 %s %s V%s A%s %s 0 0 1 %s %s Z" % tuple(map(f, (
                x + r, y, x + w - r, r, r, x + w, y + r, cy - notch, notch, notch, x + w, cy + notch,
                y + h - r, r, r, x + w - r, y + h, x + r, r, r, x, y + h - r, cy + notch, notch, notch,
                x, cy - notch, y + r, r, r, x + r, y))))


def ticket(svg, color="orange", shadow=True, rot=-12, cx=50, cy=50, w=78, h=50):
    c = fam(color)
    x, y = cx - w / 2, cy - h / 2
    d = ticket_d(x, y, w, h)
    body = [path(d, fill="#FFFFFF", stroke="#FFFFFF", sw=8)]
    body.append(path(d, fill=svg.lin([(0, c["light"]), (0.45, c["base"]), (1, c["deep"])])))
    body.append(path(ticket_d(x + 5, y + 5, w - 10, h - 10, r=4, notch=5), stroke="#FFFFFF", sw=1.8, sop=0.7))
    # perforation
    px = x + w * 0.7
    for i in range(6):
        body.append(circle(px, y + 8 + i * (h - 16) / 5, 1.7, fill="#FFFFFF", fop=0.85))
    body += star_shape(svg, x + w * 0.36, cy, h * 0.3, "yellow", outline=2.5, shadow=False)
    body.append(rect(x + 9, y + 6, w * 0.52, h * 0.18, 4, fill="#FFFFFF", fop=0.35))
    out = []
    if shadow:
        out.append(soft_shadow(cx, cy + h * 0.72, w * 0.42, 5))
    out.append(group(body, "rotate(%s %s %s)" % (f(float(rot)), f(float(cx)), f(float(cy)))))
    return out


def ticket_stack(svg, count=3, colors=("pink", "purple", "orange")):
    out = [soft_shadow(50, 88, 40, 6)]
    spots = {1: [(50, 52, -10)], 2: [(44, 46, -18), (56, 58, -4)],
             3: [(42, 40, -22), (52, 52, -10), (56, 62, 2)],
             4: [(40, 36, -24), (48, 46, -14), (55, 56, -4), (58, 66, 6)]}[count]
    for (cx, cy, rot), col in zip(spots, (colors * 2)[:len(spots)]):
        out += ticket(svg, col, shadow=False, rot=rot, cx=cx, cy=cy, w=70, h=44)
    out.append(sparkle(86, 22, 8))
    return out


# ---- star -------------------------------------------------------------------------------------

def big_star(svg, color="gold"):
    out = [soft_shadow(50, 90, 30, 5)]
    out += star_shape(svg, 50, 52, 44, color, outline=4)
    out.append(sparkle(82, 18, 8))
    return out


# ---- scratch card -----------------------------------------------------------------------------

def scratch_card(svg, shadow=True):
    out = []
    if shadow:
        out.append(soft_shadow(50, 90, 38, 6))
    body = []
    body.append(rect(10, 18, 80, 62, 10, fill="#FFFFFF", stroke="#FFFFFF", sw=8))
    body.append(rect(10, 18, 80, 62, 10, fill=svg.lin([(0, "#D3A6FF"), (0.5, "#A062F5"), (1, "#6B30D6")])))
    body.append(rect(15, 23, 70, 52, 7, stroke="#FFFFFF", sw=1.8, sop=0.55))
    # silver scratch panel with a coin showing through the scratched part
    body.append(rect(20, 34, 60, 34, 6, fill=svg.lin([(0, "#F4F7FB"), (1, "#AEB9C8")])))
    body += coin(svg, 62, 51, 12, shadow=False, outline=0)
    body.append(path("M20 34 H54 L44 68 H26 A6 6 0 0 1 20 62 Z", fill=svg.lin([(0, "#EEF2F8"), (1, "#B9C4D2")])))
    for i in range(4):
        body.append(path("M%s 37 L%s 64" % (f(24 + i * 7), f(18 + i * 7)), stroke="#FFFFFF", sw=2, sop=0.7))
    body += star_shape(svg, 25, 26, 7, "yellow", outline=1.5, shadow=False)
    body.append(rect(56, 24, 24, 5, 2.5, fill="#FFFFFF", fop=0.5))
    out.append(group(body, "rotate(-8 50 50)"))
    out.append(sparkle(86, 20, 8))
    return out


# ---- video marker -----------------------------------------------------------------------------

def video(svg, color="purple"):
    c = fam(color)
    out = [soft_shadow(50, 86, 34, 5)]
    out.append(rect(10, 26, 62, 48, 12, fill="#FFFFFF", stroke="#FFFFFF", sw=8))
    out.append(path("M70 44 L90 30 V70 L70 56 Z", fill="#FFFFFF", stroke="#FFFFFF", sw=8))
    out.append(rect(10, 26, 62, 48, 12, fill=svg.lin([(0, c["light"]), (0.5, c["base"]), (1, c["deep"])])))
    out.append(path("M70 44 L90 30 V70 L70 56 Z", fill=c["deep"], stroke=c["deep"], sw=3))
    out.append(path("M34 38 L52 50 L34 62 Z", fill="#FFFFFF", stroke="#FFFFFF", sw=5))
    out.append(rect(16, 30, 50, 10, 5, fill="#FFFFFF", fop=0.35))
    return out
