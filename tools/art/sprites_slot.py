"""Sprites of the SDK slot machine, atlas MoxSDK/Atlas/Slot: the reel symbols (the seven, coins,
a coin pile, a treasure chest, a cash note and a cash stack), the machine cabinet with its
reel windows and bulb ring, the banner plates of the good-job, big-win and jackpot sequences
(their words are labels drawn by the game), confetti and the fireworks burst."""

import math

from registry import sprite
from svgkit import (Svg, fam, group, rect, circle, ellipse, path, star_points, pts_d, sparkle, rays, word,
                    word_width, soft_shadow, candy_rect, lighten, darken, f)
import icons
from icons import icon_svg

SLOT = "MoxSDK/Atlas/Slot"
SYM_W, SYM_H = 117, 94


def _symbol(draw):
    """A reel symbol: the drawing fitted into the 117x94 picture of a reel."""
    return icon_svg(SYM_W, SYM_H, draw)


@sprite(SLOT, "sym_seven", note="reel symbol: the seven (doubles every amount of an ordinary win)")
def sym_seven():
    svg = Svg(SYM_W, SYM_H)
    size = 84
    x = (SYM_W - word_width("7", size)) / 2
    svg.add(soft_shadow(SYM_W / 2, 88, 30, 4))
    svg.add(*word(svg, "7", x, 2, size, color="red"))
    svg.add(sparkle(96, 16, 8))
    return svg


@sprite(SLOT, "sym_coin", note="reel symbol: a coin (small coin amounts)")
def sym_coin():
    return _symbol(lambda svg: icons.coin(svg))


@sprite(SLOT, "sym_coins", note="reel symbol: a pile of coins (large coin amounts)")
def sym_coins():
    return _symbol(lambda svg: icons.coin_pile(svg))


def _chest(svg):
    o = fam("orange")
    g = fam("gold")
    out = [soft_shadow(50, 90, 40, 6)]
    out.append(rect(10, 40, 80, 46, 8, fill="#FFFFFF"))
    out.append(rect(14, 44, 72, 38, 5, fill=svg.lin([(0, o["light"]), (1, o["deep"])])))
    out.append(path("M10 44 Q10 14 50 14 Q90 14 90 44 Z", fill="#FFFFFF"))
    out.append(path("M14 42 Q14 18 50 18 Q86 18 86 42 Z", fill=svg.lin([(0, lighten(o["base"], 0.3)), (1, o["base"])])))
    for x in (26, 70):
        out.append(rect(x, 18, 6, 64, 2, fill=svg.lin([(0, g["light"]), (1, g["deep"])])))
    out.append(rect(42, 36, 16, 20, 4, fill=svg.lin([(0, g["light"]), (1, g["deep"])]), stroke="#FFFFFF", sw=2))
    out.append(circle(50, 44, 3, fill=o["rim"]))
    out += icons.coin(svg, 50, 12, 10, shadow=False, outline=2)
    out.append(sparkle(86, 14, 7))
    return out


@sprite(SLOT, "sym_chest", note="reel symbol: a treasure chest (middle coin amounts)")
def sym_chest():
    return _symbol(_chest)


@sprite(SLOT, "sym_cash", note="reel symbol: a cash note (small cash amounts)")
def sym_cash():
    return _symbol(lambda svg: icons.cash(svg))


def _cash_stack(svg):
    out = [soft_shadow(50, 90, 40, 6)]
    for i, dy in enumerate((58, 44, 30)):
        out.append(group(icons._note(svg, 12, dy, 76, 30, "#B6F5A0", "#62D763", "#31A846", "#17602A"),
                         "rotate(%d 50 %d)" % ((-6, 4, -3)[i], dy + 15)))
    out.append(rect(44, 26, 12, 66, 3, fill="#FFD23F", stroke="#FFFFFF", sw=2))
    out.append(sparkle(86, 18, 8))
    return out


@sprite(SLOT, "sym_cash_stack", note="reel symbol: a stack of notes (large cash amounts)")
def sym_cash_stack():
    return _symbol(_cash_stack)


# ---- the machine --------------------------------------------------------------------------------

MACHINE_W, MACHINE_H = 620, 560
WINDOW_Y, WINDOW_H = 150, 330  # the reel windows' top and height in the cabinet


@sprite(SLOT, "machine", note="the cabinet: 620x560, three reel windows 140x330 centred at x 170, 310, 450, y 150..480")
def machine():
    w, h = MACHINE_W, MACHINE_H
    svg = Svg(w, h)
    p, g, r = fam("purple"), fam("gold"), fam("red")
    svg.add(rect(4, 20, w - 8, h - 24, 60, fill=p["rim"]))
    svg.add(rect(4, 4, w - 8, h - 20, 60, fill="#FFFFFF"))
    svg.add(rect(12, 12, w - 24, h - 36, 52, fill=svg.lin([(0, p["light"]), (0.5, p["base"]), (1, p["deep"])])))
    svg.add(rect(30, 24, w - 60, 40, 20, fill="#FFFFFF", fop=0.3))
    # the marquee
    svg.add(rect(90, 36, w - 180, 84, 40, fill="#FFFFFF"))
    svg.add(rect(96, 42, w - 192, 72, 34, fill=svg.lin([(0, r["light"]), (1, r["deep"])])))
    svg.add(rect(110, 48, w - 220, 24, 12, fill="#FFFFFF", fop=0.35))
    # the window frame
    svg.add(rect(62, WINDOW_Y - 22, w - 124, WINDOW_H + 44, 30, fill="#FFFFFF"))
    svg.add(rect(68, WINDOW_Y - 16, w - 136, WINDOW_H + 32, 26, fill=svg.lin([(0, g["light"]), (1, g["deep"])])))
    svg.add(rect(82, WINDOW_Y - 4, w - 164, WINDOW_H + 8, 16, fill="#2A1A4A"))
    # the centre line markers
    for x, d in ((76, 1), (w - 76, -1)):
        svg.add(path("M%s %s L%s %s L%s %s Z" % (f(x), f(WINDOW_Y + WINDOW_H / 2 - 16), f(x + 22 * d),
                                                  f(WINDOW_Y + WINDOW_H / 2), f(x), f(WINDOW_Y + WINDOW_H / 2 + 16)),
                     fill=r["base"], stroke="#FFFFFF", sw=3))
    # bulbs along the sides
    for i in range(7):
        y = WINDOW_Y - 10 + i * (WINDOW_H + 20) / 6
        for x in (36, w - 36):
            svg.add(circle(x, y, 9, fill="#FFFFFF"))
            svg.add(circle(x, y, 7, fill=svg.rad([(0, "#FFFBE0"), (1, g["base"])])))
    return svg


@sprite(SLOT, "reel_bg", note="one reel window's strip background, 140x330 (the reel's own image, under its mask)")
def reel_bg():
    w, h = 140, WINDOW_H
    svg = Svg(w, h)
    svg.add(rect(0, 0, w, h, 12, fill=svg.lin([(0, "#C9C3DA"), (0.2, "#FFFFFF"), (0.5, "#FFFFFF"), (0.8, "#FFFFFF"),
                                                (1, "#C9C3DA")])))
    svg.add(rect(0, h / 2 - 1, w, 2, 0, fill="#E5DDF5"))
    return svg


@sprite(SLOT, "machine_lights", note="the bulb ring lit: an overlay of the cabinet (620x560) whose alpha the machine's animations pulse")
def machine_lights():
    w, h = MACHINE_W, MACHINE_H
    svg = Svg(w, h)
    for i in range(7):
        y = WINDOW_Y - 10 + i * (WINDOW_H + 20) / 6
        for x in (36, w - 36):
            svg.add(circle(x, y, 20, fill=svg.rad([(0, "#FFFFFF", 0.95), (0.4, "#FFF2A0", 0.7), (1, "#FFD23F", 0)])))
    for i in range(9):
        x = 110 + i * (w - 220) / 8
        svg.add(circle(x, 30, 14, fill=svg.rad([(0, "#FFFFFF", 0.95), (1, "#FFD23F", 0)])))
    return svg


# ---- banners and effects ------------------------------------------------------------------------

def _banner(color):
    w, h = 560, 200
    svg = Svg(w, h)
    c = fam(color)
    svg.add(*rays(svg, w / 2, h / 2, 40, 120, 14, "#FFFFFF", op0=0.5))
    for x, d in ((20, 1), (w - 20, -1)):
        svg.add(path("M%s 70 L%s 70 L%s 150 L%s 150 L%s 110 Z" % (f(x), f(x + 110 * d), f(x + 110 * d), f(x),
                                                                   f(x + 30 * d)), fill=c["rim"], stroke="#FFFFFF", sw=4))
    svg.add(*candy_rect(svg, 70, 46, w - 140, 110, 36, color))
    for cx, cy, r in ((70, 40, 12), (w - 70, 40, 12), (w / 2, 24, 10), (120, 170, 8), (w - 120, 170, 8)):
        svg.add(sparkle(cx, cy, r))
    return svg


@sprite(SLOT, "banner_jackpot", note="jackpot banner plate, 560x200; the word is a label over its middle (y 46..146)")
def banner_jackpot():
    return _banner("red")


@sprite(SLOT, "banner_bigwin", note="big-win banner plate, 560x200; the word is a label over its middle")
def banner_bigwin():
    return _banner("orange")


@sprite(SLOT, "banner_goodjob", note="good-job banner plate, 560x200; the word is a label over its middle")
def banner_goodjob():
    return _banner("blue")


@sprite(SLOT, "confetti", note="a spray of confetti, 600x400, shown over the machine for a jackpot")
def confetti():
    w, h = 600, 400
    svg = Svg(w, h)
    colors = [fam(n)["base"] for n in ("red", "yellow", "blue", "green", "purple", "orange", "pink")]
    for i in range(60):
        # a fixed scatter (golden-angle spiral), so the file is the same on every run
        a = i * 2.39996
        rr = 40 + (i * 37) % 180
        x = w / 2 + math.cos(a) * rr * 1.5
        y = h / 2 + math.sin(a) * rr * 0.9
        col = colors[i % len(colors)]
        svg.add(group([rect(-7, -3.5, 14, 7, 2, fill=col)], "translate(%s %s) rotate(%d)" % (f(x), f(y), (i * 47) % 180)))
    return svg


@sprite(SLOT, "firework", note="one fireworks burst, 300x300 (scaled up and faded by its template)")
def firework():
    w = 300
    svg = Svg(w, w)
    colors = [fam(n)["light"] for n in ("yellow", "pink", "teal", "orange")]
    for i in range(16):
        a = i * math.pi / 8
        x1, y1 = w / 2 + math.cos(a) * 40, w / 2 + math.sin(a) * 40
        x2, y2 = w / 2 + math.cos(a) * 130, w / 2 + math.sin(a) * 130
        col = colors[i % len(colors)]
        svg.add(path("M%s %s L%s %s" % (f(x1), f(y1), f(x2), f(y2)), stroke=col, sw=6, cap="round"))
        svg.add(circle(x2, y2, 8, fill=col))
    svg.add(circle(w / 2, w / 2, 30, fill=svg.rad([(0, "#FFFFFF", 1), (1, "#FFFFFF", 0)])))
    return svg
