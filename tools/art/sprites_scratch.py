"""Sprites of the SDK scratch card: Atlas/ScratchUI (three card themes, the silver cover, cells
and their win light, the prize icons in a big and a small size, the filler icons of the themes,
the lock and the firework spark)."""

import math

from registry import sprite, add
from svgkit import (Svg, fam, group, rect, circle, ellipse, path, poly, candy_rect, glossy_disc, star_shape,
                    star_points, pts_d, sparkle, sparkle_d, rays, soft_shadow, lighten, darken, mix, f)
import icons
from icons import icon_svg

SCRATCH = "Atlas/ScratchUI"
THEMES = (("card_bg_1", "purple"), ("card_bg_2", "blue"), ("card_bg_3", "orange"))


def _card(color):
    def build():
        w, h = 600, 760
        svg = Svg(w, h)
        c = fam(color)
        svg.add(rect(4, 14, w - 8, h - 16, 48, fill=c["rim"], fop=0.6))
        svg.add(rect(4, 4, w - 8, h - 16, 48, fill="#FFFFFF"))
        svg.add(rect(11, 11, w - 22, h - 30, 42, fill=svg.lin([(0, c["light"]), (0.5, c["base"]), (1, c["deep"])])))
        svg.add(rect(24, 18, w - 48, 34, 17, fill="#FFFFFF", fop=0.35))
        # the prize band at the top and the grid well below it
        svg.add(rect(40, 60, w - 80, 150, 30, fill=darken(c["deep"], 0.25), fop=0.45))
        svg.add(rect(50, 236, w - 100, h - 290, 32, fill="#FFFFFF", fop=0.92))
        svg.add(rect(50, 236, w - 100, h - 290, 32, stroke=c["rim"], sw=5, sop=0.5))
        for i in range(14):
            a = i / 14 * 2 * math.pi
            svg.add(sparkle(w / 2 + math.cos(a) * 270, 130 + math.sin(a) * 60, 7 + (i % 3) * 3, "#FFFFFF", 0.5))
        return svg
    return build


for _name, _color in THEMES:
    add(SCRATCH, _name, _card(_color), note="scratch card theme: prize band on top, 3x3 grid well (500x470 at 50, 236)")


@sprite(SCRATCH, "cover", note="the silver scratch cover over the grid (480x460)")
def cover():
    w, h = 480, 460
    svg = Svg(w, h)
    svg.add(rect(0, 0, w, h, 26, fill=svg.lin([(0, "#F2F4F8"), (0.45, "#B9C0CC"), (0.55, "#D7DCE4"), (1, "#8F98A8")])))
    for y in range(30, h, 60):
        for x in range(30 + (y // 60 % 2) * 30, w, 60):
            svg.add(path(sparkle_d(x, y, 11), fill="#FFFFFF", fop=0.55))
    for i in range(6):
        svg.add(path("M %s 0 L %s %s" % (f(-200 + i * 150), f(-200 + i * 150 + h), f(h)), stroke="#FFFFFF", sw=18, sop=0.18))
    svg.add(rect(3, 3, w - 6, h - 6, 24, stroke="#FFFFFF", sw=5, sop=0.8))
    return svg


@sprite(SCRATCH, "cell", note="one grid cell under the cover (140x130)")
def cell():
    svg = Svg(140, 130)
    svg.add(rect(4, 8, 132, 120, 22, fill="#C9CFE0"))
    svg.add(rect(4, 4, 132, 118, 22, fill=svg.lin([(0, "#FFFFFF"), (1, "#E8ECF6")])))
    return svg


@sprite(SCRATCH, "cell_light", note="win light of a cell (150x140), shown over the cell when the card is finished")
def cell_light():
    svg = Svg(150, 140)
    g = fam("gold")
    svg.add(rect(4, 4, 142, 132, 26, stroke=g["base"], sw=8))
    svg.add(rect(10, 10, 130, 120, 22, fill=g["light"], fop=0.35))
    svg.add(sparkle(24, 22, 10, "#FFFFFF"))
    svg.add(sparkle(128, 116, 8, "#FFFFFF"))
    return svg


def _scaled(draw, k):
    def build():
        svg = Svg(100, 100)
        inner = icon_svg(100, 100, draw)
        o = 50 * (1 - k)
        svg.embed(inner, "translate(%s %s) scale(%s)" % (f(o), f(o), f(k)))
        return svg
    return build


add(SCRATCH, "prize_coin_big", _scaled(icons.coin, 1.0), note="winning cell: coins, big")
add(SCRATCH, "prize_coin_small", _scaled(icons.coin, 0.62), note="winning cell: coins, small")
add(SCRATCH, "prize_cash_big", _scaled(icons.cash, 1.0), note="winning cell: cash, big")
add(SCRATCH, "prize_cash_small", _scaled(icons.cash, 0.62), note="winning cell: cash, small")


def _cherry(svg):
    r = fam("red")
    return [path("M 38 62 Q 44 30 62 14 M 66 62 Q 62 34 62 14", stroke="#3C8F2F", sw=5, cap="round"),
            ellipse(68, 18, 14, 7, fill="#4FD65A"),
            circle(36, 68, 20, fill=r["base"], stroke="#FFFFFF", sw=4), circle(68, 70, 20, fill=r["deep"], stroke="#FFFFFF", sw=4),
            ellipse(30, 62, 6, 4, fill="#FFFFFF", fop=0.7), ellipse(62, 64, 6, 4, fill="#FFFFFF", fop=0.7)]


def _bell(svg):
    g = fam("yellow")
    return [path("M 50 14 C 28 14 26 40 24 60 L 16 74 L 84 74 L 76 60 C 74 40 72 14 50 14 Z", fill=g["base"], stroke="#FFFFFF", sw=4),
            circle(50, 82, 8, fill=g["deep"], stroke="#FFFFFF", sw=3), ellipse(40, 34, 6, 10, fill="#FFFFFF", fop=0.6)]


def _clover(svg):
    gr = fam("green")
    out = [path("M 50 52 Q 56 76 66 88", stroke=gr["deep"], sw=6, cap="round")]
    for dx, dy in ((-14, -14), (14, -14), (-14, 14), (14, 14)):
        out.append(circle(50 + dx, 46 + dy, 16, fill=gr["base"], stroke="#FFFFFF", sw=3))
    out.append(circle(50, 46, 6, fill=gr["light"]))
    return out


def _heart(svg):
    p = fam("pink")
    return [path("M 50 84 C 18 62 12 44 20 30 C 28 16 46 18 50 32 C 54 18 72 16 80 30 C 88 44 82 62 50 84 Z",
                 fill=p["base"], stroke="#FFFFFF", sw=4), ellipse(34, 34, 7, 5, fill="#FFFFFF", fop=0.7)]


def _gem(svg):
    t = fam("teal")
    return [poly([(30, 22), (70, 22), (88, 42), (50, 86), (12, 42)], fill=t["base"], stroke="#FFFFFF", sw=4),
            poly([(30, 22), (50, 42), (70, 22)], fill=t["light"], fop=0.8), poly([(12, 42), (50, 42), (50, 86)], fill=t["deep"], fop=0.6)]


def _star(svg):
    return star_shape(svg, 50, 52, 40, "gold", outline=4)


def _horseshoe(svg):
    b = fam("blue")
    return [path("M 26 80 L 22 50 C 20 20 80 20 78 50 L 74 80", stroke="#FFFFFF", sw=20, cap="round"),
            path("M 26 80 L 22 50 C 20 20 80 20 78 50 L 74 80", stroke=b["base"], sw=13, cap="round")]


def _seven(svg):
    r = fam("red")
    return [path("M 24 22 L 78 22 L 50 86", stroke="#FFFFFF", sw=20, cap="round", join="round"),
            path("M 24 22 L 78 22 L 50 86", stroke=r["base"], sw=12, cap="round", join="round")]


for _name, _draw in (("fill_cherry", _cherry), ("fill_bell", _bell), ("fill_clover", _clover), ("fill_heart", _heart),
                     ("fill_gem", _gem), ("fill_star", _star), ("fill_horseshoe", _horseshoe), ("fill_seven", _seven)):
    add(SCRATCH, _name, (lambda d: lambda: icon_svg(100, 100, d))(_draw), note="filler icon of a losing cell")


@sprite(SCRATCH, "lock", note="padlock of the video unlock and the day's lock (160x160)")
def lock():
    svg = Svg(160, 160)
    g = fam("gold")
    svg.add(path("M 48 76 L 48 50 C 48 18 112 18 112 50 L 112 76", stroke="#FFFFFF", sw=22, cap="round"))
    svg.add(path("M 48 76 L 48 50 C 48 18 112 18 112 50 L 112 76", stroke="#8F98A8", sw=14, cap="round"))
    svg.add(rect(26, 70, 108, 80, 18, fill=svg.lin([(0, g["light"]), (1, g["deep"])]), stroke="#FFFFFF", sw=5))
    svg.add(circle(80, 104, 10, fill=g["rim"]))
    svg.add(rect(75, 104, 10, 24, 4, fill=g["rim"]))
    return svg


@sprite(SCRATCH, "spark", note="firework spark particle (32x32)")
def spark():
    svg = Svg(32, 32)
    svg.add(circle(16, 16, 14, fill=svg.rad([(0, "#FFFFFF", 1), (0.4, "#FFF3A0", 0.9), (1, "#FFD23F", 0)])))
    return svg
