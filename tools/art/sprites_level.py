"""Sprites of the level atlas Atlas/LevelUI: the bingo card and its cells, the column letters
and balls in the column colours, the ball row, the speed button, the reward bar, the bingo
banner and start words, and the settlement's multiplier gauge."""

import math

from registry import sprite, add
from svgkit import (Svg, fam, group, rect, circle, ellipse, path, poly, candy_rect, glossy_disc, star_shape,
                    star_points, pts_d, sparkle, rays, word, word_width, glyph_mark, soft_shadow, lighten, darken,
                    mix, f, wedge_d, COLUMN_COLORS, INK)
import icons
from icons import icon_svg

A = "Atlas/LevelUI"
LETTERS = "BINGO"

# ---- card -------------------------------------------------------------------------------------

CARD_W, CARD_H = 560, 648
CELL, GAP = 100, 5
GRID_X, GRID_Y = 20, 100  # top-left of cell (0, 0); cell (c, r) at GRID_X + c*105, GRID_Y + r*105


@sprite(A, "card_bg", note="bingo card: letter band on top, cell (c, r) at (20 + 105c, 100 + 105r), cells 100x100")
def card_bg():
    svg = Svg(CARD_W, CARD_H)
    p = fam("purple")
    svg.add(rect(4, 12, CARD_W - 8, CARD_H - 12, 44, fill="#1A1050", fop=0.45))
    svg.add(rect(0, 0, CARD_W, CARD_H - 8, 44, fill="#FFFFFF"))
    svg.add(rect(5, 5, CARD_W - 10, CARD_H - 18, 40,
                 fill=svg.lin([(0, "#FF8FD0"), (0.14, "#E064D8"), (0.5, p["base"]), (1, p["deep"])])))
    svg.add(rect(16, 9, CARD_W - 32, 34, 17, fill="#FFFFFF", fop=0.3))
    gx, gy = GRID_X - 6, GRID_Y - 6
    gw = 5 * CELL + 4 * GAP + 12
    svg.add(rect(gx, gy, gw, gw, 26, fill=p["rim"], fop=0.55))
    svg.add(rect(gx, gy + 3, gw, gw - 3, 26, fill=svg.lin([(0, "#E9DEFF"), (1, "#F7F2FF")])))
    # faint column stripes in the column colours
    for i, col in enumerate(COLUMN_COLORS):
        x = GRID_X + i * (CELL + GAP)
        svg.add(rect(x - 1, gy + 8, CELL + 2, gw - 14, 18, fill=fam(col)["base"], fop=0.10))
    return svg


def letter_badge(i):
    col = COLUMN_COLORS[i]
    svg = Svg(92, 92)
    c = fam(col)
    out = [circle(46, 50, 42, fill=c["rim"], fop=0.8)]
    out += glossy_disc(svg, 46, 45, 38, col, outline=4)
    ch = LETTERS[i]
    size = 62
    wdt = word_width(ch, size)
    out += word(svg, ch, 46 - wdt / 2, 45 - size / 2, size, fill="#FFFFFF", rim=c["rim"], outline=False,
                rim_w=12, shine=False, drop=0.05)
    svg.add(*out)
    return svg


for _i, _ch in enumerate(LETTERS):
    add(A, "letter_%s" % _ch, lambda i=_i: letter_badge(i),
        note="column letter %s on the card's top band (%s)" % (_ch, COLUMN_COLORS[_i]))


@sprite(A, "cell_normal", note="unmarked cell; number label dark navy #2A3A66, bold, ~46 px")
def cell_normal():
    svg = Svg(CELL, CELL)
    svg.add(rect(2, 6, 96, 92, 20, fill="#B9A6E6"))
    svg.add(rect(2, 2, 96, 92, 20, fill=svg.lin([(0, "#FFFFFF"), (1, "#F3EEFF")])))
    svg.add(rect(10, 6, 80, 14, 7, fill="#FFFFFF"))
    return svg


@sprite(A, "cell_light", note="drawn-number hint over a cell (animator state \"light\" pulses it)")
def cell_light():
    svg = Svg(CELL, CELL)
    svg.add(rect(2, 2, 96, 92, 20, fill=svg.rad([(0.3, "#FFF7B0", 0.15), (1, "#FFE14D", 0.75)])))
    svg.add(rect(4, 4, 92, 88, 18, stroke="#FFD23F", sw=6))
    svg.add(rect(7.5, 7.5, 85, 81, 15, stroke="#FFFFFF", sw=2.5, sop=0.9))
    svg.add(sparkle(84, 14, 9))
    svg.add(sparkle(14, 80, 6, op=0.9))
    return svg


@sprite(A, "cell_ring", note="colour-blind-safe mark of a drawn cell waiting for a tap: dark corner brackets "
                            "(shape, not colour), over the light")
def cell_ring():
    svg = Svg(CELL, CELL)
    arm = 26
    corners = [(6, 6, 1, 1), (94, 6, -1, 1), (6, 90, 1, -1), (94, 90, -1, -1)]
    for x, y, dx, dy in corners:
        d = "M%s %s L%s %s L%s %s" % (f(x + dx * arm), f(y), f(x), f(y), f(x), f(y + dy * arm))
        svg.add(path(d, stroke="#FFFFFF", sw=13))
        svg.add(path(d, stroke=INK, sw=7))
    return svg


@sprite(A, "cell_check", note="colour-blind-safe mark of a marked cell: a tick badge on the daub stamp")
def cell_check():
    svg = Svg(44, 44)
    svg.add(circle(22, 22, 20, fill="#FFFFFF"))
    svg.add(circle(22, 22, 16, fill=INK))
    svg.add(path("M13 22.5 L19.5 29 L31 16", stroke="#FFFFFF", sw=5))
    return svg


@sprite(A, "cell_star", note="marked cell (Cell.star): the daub stamp, shown instead of the number")
def cell_star():
    svg = Svg(CELL, CELL)
    pk = fam("pink")
    svg.add(circle(50, 50, 44, fill=pk["rim"], fop=0.25))
    svg.add(circle(50, 48, 43, fill="#FFFFFF"))
    svg.add(circle(50, 48, 39, fill=svg.rad([(0, pk["light"]), (0.55, pk["base"]), (1, pk["deep"])], cx=40, cy=32,
                                             r=72)))
    svg.add(*star_shape(svg, 50, 49, 26, "gold", outline=3.5, shadow=False))
    svg.add(ellipse(38, 24, 14, 6, fill="#FFFFFF", fop=0.5))
    return svg


@sprite(A, "cell_finish", note="cell of a won line (Cell.finsh), scaled in from 0 in 0.25 s")
def cell_finish():
    svg = Svg(CELL, CELL)
    g = fam("gold")
    svg.add(rect(2, 6, 96, 92, 20, fill=g["rim"]))
    svg.add(rect(2, 2, 96, 92, 20, fill=svg.lin([(0, "#FFF3A0"), (0.5, g["base"]), (1, g["deep"])])))
    svg.add(*rays(svg, 50, 48, 8, 48, 10, "#FFFFFF", op0=0.55))
    svg.add(rect(5, 5, 90, 86, 17, stroke="#FFFFFF", sw=3, sop=0.8))
    svg.add(*star_shape(svg, 50, 49, 32, "red", outline=4, shadow=True))
    svg.add(sparkle(82, 16, 8))
    return svg


@sprite(A, "cell_free", note="free centre cell")
def cell_free():
    svg = Svg(CELL, CELL)
    t = fam("teal")
    svg.add(rect(2, 6, 96, 92, 20, fill=t["rim"]))
    svg.add(rect(2, 2, 96, 92, 20, fill=svg.lin([(0, t["light"]), (0.5, t["base"]), (1, t["deep"])])))
    svg.add(rect(10, 6, 80, 14, 7, fill="#FFFFFF", fop=0.45))
    svg.add(*star_shape(svg, 50, 50, 32, "gold", outline=4))
    return svg


for _name, _draw, _note in (("Ic_card_coin", icons.coin, "coin reward lying on a cell"),
                            ("Ic_card_cash", icons.cash, "cash reward lying on a cell"),
                            ("Ic_card_diamond", icons.diamond, "cash reward on a cell in audit mode"),
                            ("Ic_card_wincard", icons.scratch_card, "scratch card reward lying on a cell")):
    add(A, _name, lambda d=_draw: icon_svg(44, 44, d), note=_note + " (corner of the cell, native size)")


@sprite(A, "card_preview", note="a small filled card for the main view's card stack (no numbers)")
def card_preview():
    k = 0.5
    svg = Svg(int(CARD_W * k), int(CARD_H * k))
    svg.embed(card_bg(), "scale(%s)" % f(k))
    for c in range(5):
        svg.embed(letter_badge(c), "scale(%s) translate(%d 4)" % (f(k), 24 + 105 * c))
        for r in range(5):
            t = "scale(%s) translate(%d %d)" % (f(k), GRID_X + 105 * c, GRID_Y + 105 * r)
            if (c, r) == (2, 2):
                svg.embed(cell_free(), t)
                continue
            svg.embed(cell_normal(), t)
            if (c, r) in ((0, 0), (1, 3), (3, 1), (4, 4), (0, 2), (4, 2)):
                svg.embed(cell_star(), t)
            else:
                # a short dash where the number would be
                svg.embed(_number_hint(), t)
    return svg


def _number_hint():
    svg = Svg(CELL, CELL)
    svg.add(rect(30, 42, 40, 12, 6, fill="#C9BDE8"))
    return svg


# ---- balls ------------------------------------------------------------------------------------

def ball_elems(svg, i):
    """A ball of column i in a 100-unit box."""
    col = COLUMN_COLORS[i]
    c = fam(col)
    out = [soft_shadow(50, 94, 30, 4, op=0.3)]
    out.append(circle(50, 49, 47, fill="#FFFFFF"))
    out.append(circle(50, 49, 44, fill=svg.rad([(0, c["light"]), (0.5, c["base"]), (1, c["deep"])], cx=36, cy=28,
                                                r=80)))
    out.append(circle(50, 49, 44, stroke=c["rim"], sw=2.5, sop=0.5))
    # white face for the number, lowered to leave a band for the letter
    out.append(circle(50, 58, 28, fill=c["rim"], fop=0.35))
    out.append(circle(50, 57, 27, fill=svg.lin([(0, "#FFFFFF"), (1, "#E6ECF5")])))
    ch = LETTERS[i]
    size_l = 21
    wdt = word_width(ch, size_l)
    out.append(glyph_mark(ch, 50 - wdt / 2 + 0.6, 7.5 + 1.2, size_l, c["rim"], pen=28, op=0.5))
    out.append(glyph_mark(ch, 50 - wdt / 2, 7.5, size_l, "#FFFFFF", pen=28))
    out.append(group([ellipse(0, 0, 9, 15, fill=svg.lin([(0, "#FFFFFF", 0.8), (1, "#FFFFFF", 0.1)]))],
                     "translate(20 40) rotate(28)"))
    out.append(circle(75, 28, 3.5, fill="#FFFFFF", fop=0.7))
    return out


def ball(i, size=100):
    svg = Svg(size, size)
    svg.add(group(ball_elems(svg, i), "scale(%s)" % f(size / 100.0)))
    return svg


for _i, _ch in enumerate(LETTERS):
    add(A, "Ic_balls_%s" % _ch, lambda i=_i: ball(i),
        note="ball of column %s (%s); number label on the white face, centre (50, 55), ~34 px" % (
            _ch, COLUMN_COLORS[_i]))


@sprite(A, "ball_track", border=(62, 0, 62, 0), note="ball row: recessed track behind the drawn balls")
def ball_track():
    w, h = 640, 124
    svg = Svg(w, h)
    svg.add(rect(2, 2, w - 4, h - 4, 58, fill="#FFFFFF", fop=0.9))
    svg.add(rect(6, 6, w - 12, h - 12, 54, fill=svg.lin([(0, "#1A2466"), (1, "#3B3FA0")])))
    svg.add(rect(6, 6, w - 12, h - 12, 54, fill=svg.lin([(0, "#0A0F33", 0.45), (0.25, "#0A0F33", 0)])))
    svg.add(rect(40, h - 20, w - 80, 6, 3, fill="#FFFFFF", fop=0.12))
    return svg


@sprite(A, "ball_slot", note="one history position of the ball row")
def ball_slot():
    svg = Svg(88, 88)
    svg.add(circle(44, 44, 40, fill="#0A0F33", fop=0.45))
    svg.add(circle(44, 46, 36, fill=svg.lin([(0, "#222B75"), (1, "#4450B8")])))
    svg.add(circle(44, 44, 40, stroke="#FFFFFF", sw=2, sop=0.25))
    return svg


@sprite(A, "ball_holder", note="frame of the current ball (countdown holder)")
def ball_holder():
    svg = Svg(150, 150)
    svg.add(circle(75, 75, 75, fill=svg.rad([(0.6, "#FFF3A0", 0.75), (1, "#FFD23F", 0)])))
    svg.add(circle(75, 75, 62, fill="#FFFFFF"))
    svg.add(circle(75, 75, 58, fill=svg.lin([(0, "#FFE36B"), (1, "#F29A00")])))
    svg.add(circle(75, 75, 50, fill=svg.lin([(0, "#1A2466"), (1, "#3B3FA0")])))
    return svg


@sprite(A, "ball_countdown", note="countdown ring over ball_holder (radial fill, clockwise from the top)")
def ball_countdown():
    svg = Svg(150, 150)
    svg.add(circle(75, 75, 54, stroke=svg.lin([(0, "#B4F58A"), (1, "#1FA33E")]), sw=9))
    svg.add(circle(75, 75, 54, stroke="#FFFFFF", sw=2, sop=0.6))
    return svg


@sprite(A, "called_ring", note="called-numbers board: ring around the newest ball drawn")
def called_ring():
    svg = Svg(60, 60)
    svg.add(circle(30, 30, 27, stroke="#FFE14D", sw=5))
    svg.add(circle(30, 30, 27, stroke="#FFFFFF", sw=1.5, sop=0.8))
    return svg


@sprite(A, "called_badge", note="ball row: the badge that says a tap opens the called-numbers board")
def called_badge():
    svg = Svg(48, 48)
    svg.add(circle(24, 26, 22, fill="#0A0F33", fop=0.5))
    svg.add(circle(24, 24, 22, fill="#FFFFFF"))
    svg.add(circle(24, 24, 19, fill=svg.lin([(0, "#5B6BE0"), (1, "#2F3C9E")])))
    for r in range(3):
        for c in range(3):
            svg.add(rect(13 + c * 8, 13 + r * 8, 6, 6, 1.5, fill="#FFFFFF", fop=0.95 if (r + c) % 2 == 0 else 0.55))
    return svg


@sprite(A, "ball_count_bg", border=(28, 0, 28, 0), note="balls-left counter; mini ball on the left, number at x 70")
def ball_count_bg():
    w, h = 130, 56
    svg = Svg(w, h)
    svg.add(rect(2, 4, w - 4, h - 6, 25, fill="#0A0F33", fop=0.5))
    svg.add(rect(2, 2, w - 4, h - 6, 25, fill=svg.lin([(0, "#2F3C9E"), (1, "#1A2466")])))
    svg.add(rect(3.5, 3.5, w - 7, h - 9, 23.5, stroke="#FFFFFF", sw=3, sop=0.85))
    svg.add(group(ball_elems(svg, 0), "translate(5 5) scale(0.42)"))
    return svg


def speed_button(color, level):
    w, h = 156, 76
    svg = Svg(w, h)
    svg.add(*candy_rect(svg, 2, 2, w - 4, h - 4, 28, color, rim_h=7))
    c = fam(color)
    cx, cy, r = 40, 42, 22
    svg.add(path("M%s %s A%s %s 0 0 1 %s %s Z" % (f(cx - r), f(cy), f(r), f(r), f(cx + r), f(cy)), fill="#FFFFFF"))
    svg.add(path("M%s %s A%s %s 0 0 1 %s %s Z" % (f(cx - r + 4), f(cy), f(r - 4), f(r - 4), f(cx + r - 4), f(cy)),
                 fill=c["rim"]))
    for k, tick in enumerate((-70, 0, 70)):
        a = math.radians(tick - 90)
        on = k <= level
        svg.add(circle(cx + (r - 9) * math.cos(a), cy + (r - 9) * math.sin(a), 3,
                       fill="#FFE14D" if on else "#FFFFFF", fop=1 if on else 0.35))
    a = math.radians((-60, 0, 60)[level] - 90)
    svg.add(path("M%s %s L%s %s" % (f(cx), f(cy), f(round(cx + (r - 6) * math.cos(a), 2)),
                                     f(round(cy + (r - 6) * math.sin(a), 2))), stroke="#FFFFFF", sw=4.5))
    svg.add(circle(cx, cy, 4.5, fill="#FFFFFF"))
    return svg


for _name, _color, _lvl, _note in (("btn_speed_low", "green", 0, "speed button at 1X (slow balls, 6 s)"),
                                   ("btn_speed_mid", "orange", 1, "speed button at 2X (3 s)"),
                                   ("btn_speed_high", "red", 2, "speed button at 3X (2 s)")):
    add(A, _name, lambda c=_color, l=_lvl: speed_button(c, l), note=_note + "; label 1X/2X/3X centred at x 100")


@sprite(A, "btn_exit", note="leave-level button (opens the exit dialog)")
def btn_exit():
    svg = Svg(84, 84)
    c = fam("red")
    out = [circle(50, 54, 46, fill=c["rim"]), circle(50, 50, 46, fill="#FFFFFF"),
           circle(50, 50, 42, fill=svg.lin([(0, c["light"]), (0.5, c["base"]), (1, c["deep"])])),
           ellipse(50, 30, 28, 14, fill=svg.lin([(0, "#FFFFFF", 0.7), (1, "#FFFFFF", 0.05)]))]
    door = "M46 30 H32 V70 H46"
    arrow = "M44 50 H70 M60 40 L70 50 L60 60"
    for d in (door, arrow):
        out.append(group([path(d, stroke=c["rim"], sw=11)], "translate(0 3)"))
    for d in (door, arrow):
        out.append(path(d, stroke="#FFFFFF", sw=9))
    svg.add(group(out, "scale(0.84)"))
    return svg


# ---- reward bar -------------------------------------------------------------------------------

@sprite(A, "reward_bar_bg", border=(24, 0, 24, 0), note="random reward bar trough; tick marks at 1/3 and 2/3")
def reward_bar_bg():
    w, h = 440, 48
    svg = Svg(w, h)
    svg.add(rect(1, 1, w - 2, h - 2, 23, fill="#FFFFFF"))
    svg.add(rect(5, 5, w - 10, h - 10, 19, fill=svg.lin([(0, "#1A2466"), (1, "#3B3FA0")])))
    svg.add(rect(8, 6, w - 16, 9, 4.5, fill="#0A0F33", fop=0.35))
    for k in (1, 2):
        x = 5 + (w - 10) * k / 3.0
        svg.add(rect(x - 1.5, 11, 3, h - 22, 1.5, fill="#FFFFFF", fop=0.35))
    return svg


@sprite(A, "reward_bar_fill", border=(18, 0, 18, 0), note="reward bar fill (horizontal fill), 6 px inside the trough")
def reward_bar_fill():
    w, h = 428, 36
    svg = Svg(w, h)
    o = fam("orange")
    svg.add(rect(0, 0, w, h, 18, fill=svg.lin([(0, "#FFF08A"), (0.5, "#FFB52E"), (1, o["deep"])])))
    svg.add(rect(12, 4, w - 24, 10, 5, fill="#FFFFFF", fop=0.6))
    for i in range(9):
        x = 20 + i * 48
        svg.add(path("M%s 31 L%s 5" % (f(float(x)), f(x + 14.0)), stroke="#FFFFFF", sw=8, sop=0.18, cap="butt"))
    return svg


@sprite(A, "reward_slot", note="round frame at the end of the reward bar; the reward icon sits in it")
def reward_slot():
    svg = Svg(108, 108)
    g = fam("gold")
    svg.add(circle(54, 58, 50, fill=g["rim"]))
    svg.add(circle(54, 54, 50, fill="#FFFFFF"))
    svg.add(circle(54, 54, 46, fill=svg.lin([(0, "#FFF08A"), (1, g["deep"])])))
    svg.add(circle(54, 54, 38, fill=svg.lin([(0, "#1A2466"), (1, "#3B3FA0")])))
    svg.add(ellipse(54, 24, 26, 8, fill="#FFFFFF", fop=0.45))
    return svg


# ---- banners and effects ----------------------------------------------------------------------

def colored_word(svg, text, colors, x, y, size, **kw):
    out = []
    cx = x
    for ch, col in zip(text, colors):
        out += word(svg, ch, cx, y, size, color=col, **kw)
        from svgkit import GLYPHS
        cx += GLYPHS[ch][0] * size / 100.0
    return out


@sprite(A, "bingo_banner", note="\"BINGO!\" art played over a card when a line is won")
def bingo_banner():
    w, h = 600, 260
    svg = Svg(w, h)
    cx, cy = w / 2, h / 2
    svg.add(group(rays(svg, 0, 0, 30, 290, 18, "#FFF3A0", op0=0.8), "translate(%s %s) scale(1 0.44)" % (f(cx), f(cy))))
    svg.add(ellipse(cx, cy, 280, 110, fill=svg.rad([(0.35, "#FFFFFF", 0.6), (1, "#FFFFFF", 0)])))
    p = fam("purple")
    band_y, band_h = 112, 80
    svg.add(rect(44, band_y + 8, w - 88, band_h, 36, fill=p["rim"]))
    svg.add(rect(40, band_y - 4, w - 80, band_h + 6, 40, fill="#FFFFFF"))
    svg.add(rect(46, band_y + 1, w - 92, band_h - 4, 35, fill=svg.lin([(0, "#FF8FD0"), (0.5, p["base"]), (1, p["deep"])])))
    size = 124
    text = "BINGO!"
    wdt = word_width(text, size)
    svg.add(*colored_word(svg, text, COLUMN_COLORS + ["gold"], (w - wdt) / 2, 58, size, rim_w=18, white_w=11))
    for x, y, r in ((70, 62, 14), (538, 56, 18), (512, 222, 11), (96, 218, 10), (300, 30, 9)):
        svg.add(sparkle(x, y, r))
    svg.add(*star_shape(svg, 40, 150, 24, "gold", outline=3.5))
    svg.add(*star_shape(svg, 560, 150, 24, "gold", outline=3.5))
    return svg


def word_sprite(text, color, size, w, h, rim_w=16, white_w=10, extra=None):
    svg = Svg(w, h)
    if extra:
        svg.add(*extra(svg))
    wdt = word_width(text, size)
    svg.add(*word(svg, text, (w - wdt) / 2, (h - size) / 2 - 4, size, color=color, rim_w=rim_w, white_w=white_w))
    return svg


add(A, "word_ready", lambda: word_sprite("READY", "orange", 110, 460, 150),
    note="start animation, first word")
add(A, "word_go", lambda: word_sprite("GO!", "green", 150, 320, 190),
    note="start animation, second word")


@sprite(A, "line_highlight", border=(56, 0, 56, 0), note="glow along a won line (rotate for columns and diagonals)")
def line_highlight():
    w, h = 540, 112
    svg = Svg(w, h)
    svg.add(rect(0, 0, w, h, 56, fill=svg.lin([(0, "#FFE14D", 0), (0.5, "#FFE14D", 0.45), (1, "#FFE14D", 0)],
                                               0, 0, 0, 100)))
    svg.add(rect(6, 6, w - 12, h - 12, 50, stroke="#FFD23F", sw=6, sop=0.9))
    svg.add(rect(10, 10, w - 20, h - 20, 46, stroke="#FFFFFF", sw=3, sop=0.9))
    return svg


@sprite(A, "card_mask", border=(44, 44, 44, 44), note="overlay of a finished card / during the bingo animation")
def card_mask():
    w = h = 200
    svg = Svg(w, h)
    svg.add(rect(0, 0, w, h, 44, fill="#2A0F5C", fop=0.55))
    svg.add(rect(3, 3, w - 6, h - 6, 41, stroke="#FFFFFF", sw=3, sop=0.4))
    return svg


@sprite(A, "star_burst", note="burst of little stars when a cell joins a won line (preStar)")
def star_burst():
    svg = Svg(160, 160)
    svg.add(circle(80, 80, 56, fill=svg.rad([(0, "#FFFFFF", 0.85), (1, "#FFE14D", 0)])))
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        r = 58 if i % 2 else 50
        x, y = 80 + r * math.cos(a), 80 + r * math.sin(a)
        if i % 2:
            svg.add(*star_shape(svg, x, y, 13, ("gold", "pink", "blue", "green")[(i // 2) % 4], outline=2.5,
                                shadow=False))
        else:
            svg.add(sparkle(x, y, 10))
    return svg


@sprite(A, "hud_panel", border=(40, 40, 40, 40), note="translucent panel grouping the level's controls")
def hud_panel():
    w = h = 160
    svg = Svg(w, h)
    svg.add(rect(2, 2, w - 4, h - 4, 36, fill="#120A45", fop=0.45))
    svg.add(rect(4, 4, w - 8, h - 8, 34, stroke="#FFFFFF", sw=3, sop=0.35))
    return svg


# ---- settlement multiplier gauge --------------------------------------------------------------

GEARS = [2, 3, 4, 5, 4, 3, 2]
GEAR_W, GEAR_H = 71, 64
GEAR_COLOR = {2: "blue", 3: "green", 4: "orange", 5: "red"}


def gear_segment(svg, x, y, m, w=GEAR_W, h=GEAR_H):
    c = fam(GEAR_COLOR[m])
    out = [rect(x, y, w, h, 8, fill=svg.lin([(0, c["light"]), (0.5, c["base"]), (1, c["deep"])]))]
    out.append(rect(x + 5, y + 4, w - 10, h * 0.32, 6, fill="#FFFFFF", fop=0.35))
    text = "x%d" % m
    size = 38
    wdt = word_width(text, size)
    out += word(svg, text, x + (w - wdt) / 2, y + (h - size) / 2 - 3, size, fill="#FFFFFF", rim=c["rim"],
                outline=False, rim_w=12, shine=False, drop=0.05)
    return out


for _m in (2, 3, 4, 5):
    def _seg(m=_m):
        svg = Svg(GEAR_W, GEAR_H)
        svg.add(*gear_segment(svg, 0, 0, m))
        return svg
    add(A, "gauge_x%d" % _m, _seg, note="multiplier gear x%d (%s)" % (_m, GEAR_COLOR[_m]))


@sprite(A, "gauge_bar", note="whole multiplier gauge x2 x3 x4 x5 x4 x3 x2; gear i spans x 20+71i .. 91+71i "
                             "(centre of the bar = local x 0 of the pointer's travel, +-248)")
def gauge_bar():
    inner = GEAR_W * len(GEARS)
    w, h = inner + 40, GEAR_H + 36
    svg = Svg(w, h)
    n = fam("navy")
    svg.add(rect(2, 8, w - 4, h - 10, 30, fill=n["rim"], fop=0.6))
    svg.add(rect(2, 2, w - 4, h - 10, 30, fill="#FFFFFF"))
    svg.add(rect(7, 7, w - 14, h - 20, 25, fill=svg.lin([(0, "#FFE36B"), (1, "#F29A00")])))
    svg.add(rect(16, 14, inner + 8, GEAR_H + 4, 12, fill="#1A2466", fop=0.85))
    for i, m in enumerate(GEARS):
        svg.add(*gear_segment(svg, 20 + i * GEAR_W + 1, 16, m, w=GEAR_W - 2))
    return svg


@sprite(A, "gauge_frame", border=(30, 36, 30, 30), note="empty gauge frame, for gears laid out one by one")
def gauge_frame():
    w, h = 200, 100
    svg = Svg(w, h)
    n = fam("navy")
    svg.add(rect(2, 8, w - 4, h - 10, 30, fill=n["rim"], fop=0.6))
    svg.add(rect(2, 2, w - 4, h - 10, 30, fill="#FFFFFF"))
    svg.add(rect(7, 7, w - 14, h - 20, 25, fill=svg.lin([(0, "#FFE36B"), (1, "#F29A00")])))
    svg.add(rect(16, 14, w - 32, h - 32, 12, fill="#1A2466", fop=0.85))
    return svg


@sprite(A, "gauge_pointer", note="multiplier pointer; its tip (bottom centre) marks the gear")
def gauge_pointer():
    svg = Svg(60, 80)
    r = fam("red")
    d = "M30 76 L8 40 C2 30 8 8 30 8 C52 8 58 30 52 40 Z"
    svg.add(group([path(d, fill=r["rim"], stroke=r["rim"], sw=6)], "translate(0 3)"))
    svg.add(path(d, fill="#FFFFFF", stroke="#FFFFFF", sw=8))
    svg.add(path(d, fill=svg.lin([(0, r["light"]), (0.5, r["base"]), (1, r["deep"])])))
    svg.add(circle(30, 30, 11, fill="#FFFFFF"))
    svg.add(circle(30, 30, 7, fill=fam("gold")["base"]))
    svg.add(ellipse(22, 18, 8, 4, fill="#FFFFFF", fop=0.6))
    return svg
