"""Sprites of the side features and shared effects: Atlas/ShopUI, Atlas/TaskUI, Atlas/TurntableUI
(the prize wheel), Atlas/SigninUI, Atlas/LuckCardUI, Atlas/LuckySlotUI, the reward flight and burst sprites of
Stencils/Common, and the two portrait backgrounds of Atlas/Background."""

import math
import random

from registry import sprite, add
from svgkit import (Svg, fam, group, rect, circle, ellipse, path, poly, candy_rect, glossy_disc, star_shape,
                    star_points, pts_d, sparkle, sparkle_d, rays, word, word_width, glyph_mark, soft_shadow,
                    lighten, darken, mix, f, wedge_d, COLUMN_COLORS, INK)
import icons
from icons import icon_svg

# ---- shop -------------------------------------------------------------------------------------

SHOP = "Atlas/ShopUI"


@sprite(SHOP, "shop_item_bg", border=(48, 56, 48, 48), note="one shop offer card (icon top, amount, buy button below)")
def shop_item_bg():
    w, h = 220, 300
    svg = Svg(w, h)
    b = fam("blue")
    svg.add(rect(2, 10, w - 4, h - 12, 34, fill=b["rim"], fop=0.5))
    svg.add(rect(2, 2, w - 4, h - 12, 34, fill="#FFFFFF"))
    svg.add(rect(7, 7, w - 14, h - 22, 29, fill=svg.lin([(0, "#E3F2FF"), (0.55, "#C8E4FF"), (1, "#A9D3FF")])))
    svg.add(rect(16, 12, w - 32, 22, 11, fill="#FFFFFF", fop=0.6))
    return svg


@sprite(SHOP, "shop_gray", border=(48, 56, 48, 48), note="overlay of an unaffordable offer (ShopItem.gray)")
def shop_gray():
    w, h = 220, 300
    svg = Svg(w, h)
    svg.add(rect(2, 2, w - 4, h - 4, 34, fill="#3A4254", fop=0.5))
    return svg


@sprite(SHOP, "shop_ray", note="light behind an offer's icon")
def shop_ray():
    svg = Svg(200, 200)
    svg.add(*rays(svg, 100, 100, 16, 100, 12, "#FFFFFF", op0=0.8))
    svg.add(circle(100, 100, 60, fill=svg.rad([(0, "#FFFFFF", 0.9), (1, "#FFFFFF", 0)])))
    return svg


@sprite(SHOP, "shop_badge", note="corner badge for the best offer (text label on top)")
def shop_badge():
    svg = Svg(96, 96)
    r = fam("red")
    pts = star_points(48, 48, 46, 38, n=14)
    svg.add(path(pts_d(pts), fill="#FFFFFF", stroke="#FFFFFF", sw=4))
    svg.add(path(pts_d(star_points(48, 48, 42, 35, n=14)), fill=svg.lin([(0, r["light"]), (1, r["deep"])])))
    svg.add(circle(48, 48, 28, stroke="#FFFFFF", sw=2.5, sop=0.7))
    svg.add(ellipse(40, 30, 14, 6, fill="#FFFFFF", fop=0.5))
    return svg


for _name, _count, _note in (("Ic_tickets_s", 1, "small ticket bundle"), ("Ic_tickets_m", 3, "medium ticket bundle"),
                             ("Ic_tickets_l", 4, "large ticket bundle")):
    def _bundle(n=_count):
        def draw(svg):
            out = []
            if n == 4:
                out += rays(svg, 50, 50, 10, 50, 12, "#FFF3A0", op0=0.8)
            out += icons.ticket_stack(svg, n, ("orange", "pink", "purple", "orange"))
            if n == 4:
                out += icons.coin(svg, 78, 76, 12, shadow=False, outline=2.5)
            return out
        return icon_svg(180, 150, draw)
    add(SHOP, _name, _bundle, note=_note + " (ShopConfig RewardIcon)")


# ---- tasks ------------------------------------------------------------------------------------

TASK = "Atlas/TaskUI"


def task_row(done):
    w, h = 640, 150
    svg = Svg(w, h)
    base = fam("grey") if done else fam("blue")
    svg.add(rect(2, 10, w - 4, h - 12, 34, fill=base["rim"], fop=0.45))
    svg.add(rect(2, 2, w - 4, h - 12, 34, fill="#FFFFFF"))
    top, bottom = ("#F1F4F8", "#D5DCE6") if done else ("#FFFFFF", "#E4F0FF")
    svg.add(rect(6, 6, w - 12, h - 20, 30, fill=svg.lin([(0, top), (1, bottom)])))
    svg.add(rect(16, 10, w - 32, 14, 7, fill="#FFFFFF", fop=0.7))
    return svg


add(TASK, "task_row_bg", lambda: task_row(False), (60, 60, 60, 50), note="task line background")
add(TASK, "task_row_done", lambda: task_row(True), (60, 60, 60, 50), note="task line background once claimed")


def task_bar(state):
    """The task line backgrounds by state: 1 unfinished (blue), 2 claimable (gold), 3 claimed (grey)."""
    if state == 1:
        return task_row(False)
    if state == 3:
        return task_row(True)
    w, h = 640, 150
    svg = Svg(w, h)
    base = fam("gold")
    svg.add(rect(2, 10, w - 4, h - 12, 34, fill=base["rim"], fop=0.55))
    svg.add(rect(2, 2, w - 4, h - 12, 34, fill="#FFFFFF"))
    svg.add(rect(6, 6, w - 12, h - 20, 30, fill=svg.lin([(0, "#FFFBE0"), (1, "#FFE98A")])))
    svg.add(rect(16, 10, w - 32, 14, 7, fill="#FFFFFF", fop=0.7))
    svg.add(sparkle(w - 30, 26, 10))
    return svg


add(TASK, "Bar_dailytips01", lambda: task_bar(1), (60, 60, 60, 50), note="task line while unfinished (TaskItem.bg)")
add(TASK, "Bar_dailytips02", lambda: task_bar(2), (60, 60, 60, 50), note="task line while claimable (TaskItem.bg)")
add(TASK, "Bar_dailytips03", lambda: task_bar(3), (60, 60, 60, 50), note="task line once claimed (TaskItem.bg)")


def claim_button(color):
    w, h = 200, 84
    svg = Svg(w, h)
    svg.add(*candy_rect(svg, 2, 2, w - 4, h - 4, 32, color, rim_h=7))
    if color != "grey":
        svg.add(sparkle(w - 26, 16, 9))
    return svg


add(TASK, "btn_claim", lambda: claim_button("green"), (40, 44, 40, 36), note="claim button of a finished task")
add(TASK, "btn_claim_grey", lambda: claim_button("grey"), (40, 44, 40, 36), note="claim button while not finished")


@sprite(TASK, "task_done", note="claimed stamp (TaskItem.finsh)")
def task_done():
    svg = Svg(110, 110)
    g = fam("green")
    svg.add(circle(55, 55, 50, stroke=g["deep"], sw=5, sop=0.9))
    svg.add(circle(55, 55, 42, stroke=g["deep"], sw=2.5, sop=0.9))
    svg.add(circle(55, 55, 38, fill=g["base"], fop=0.25))
    svg.add(path("M34 56 L50 72 L78 40", stroke="#FFFFFF", sw=16))
    svg.add(path("M34 56 L50 72 L78 40", stroke=g["deep"], sw=11))
    return svg


@sprite(TASK, "task_bar_bg", border=(16, 0, 16, 0), note="task progress trough")
def task_bar_bg():
    w, h = 320, 32
    svg = Svg(w, h)
    svg.add(rect(1, 1, w - 2, h - 2, 15, fill="#FFFFFF"))
    svg.add(rect(4, 4, w - 8, h - 8, 12, fill=svg.lin([(0, "#9AAAC4"), (1, "#C3CEDF")])))
    return svg


@sprite(TASK, "task_bar_fill", border=(12, 0, 12, 0), note="task progress fill (horizontal fill), 4 px inside")
def task_bar_fill():
    w, h = 312, 24
    svg = Svg(w, h)
    o = fam("orange")
    svg.add(rect(0, 0, w, h, 12, fill=svg.lin([(0, "#FFE680"), (0.5, "#FFB52E"), (1, o["deep"])])))
    svg.add(rect(8, 3, w - 16, 7, 3.5, fill="#FFFFFF", fop=0.6))
    return svg


@sprite(TASK, "Ic_task_play", note="task icon: play bingo levels")
def ic_task_play():
    def draw(svg):
        p = fam("purple")
        out = [soft_shadow(50, 92, 34, 5)]
        out.append(group([rect(14, 14, 66, 76, 12, fill="#FFFFFF", stroke="#FFFFFF", sw=8),
                          rect(14, 14, 66, 76, 12, fill=svg.lin([(0, "#FF8FD0"), (1, p["deep"])])),
                          rect(20, 30, 54, 54, 6, fill="#F3EEFF")], "rotate(-8 50 50)"))
        inner = []
        for r in range(3):
            for c in range(3):
                x, y = 24 + c * 17, 34 + r * 17
                if (r, c) in ((0, 0), (1, 1), (2, 2)):
                    inner.append(circle(x + 7, y + 7, 7, fill=fam("pink")["base"]))
                else:
                    inner.append(rect(x, y, 14, 14, 3, fill="#FFFFFF", stroke="#D6C8F2", sw=1.2))
        for i, col in enumerate(COLUMN_COLORS[:3]):
            inner.append(circle(31 + i * 17, 23, 5, fill=fam(col)["base"], stroke="#FFFFFF", sw=1.5))
        out.append(group(inner, "rotate(-8 50 50)"))
        return out
    return icon_svg(80, 80, draw)


# ---- prize wheel ------------------------------------------------------------------------------

WHEEL = "Atlas/TurntableUI"
WHEEL_SIZE, SEGMENTS = 600, 8
SEG_COLORS = [("#FF5FA8", "#E0338A"), ("#FFE066", "#FFC21F")]


@sprite(WHEEL, "wheel_base", note="prize wheel, 8 segments between the multiples of 45 degrees (the wheel turns "
                                  "segment i to i*45 + 22.5); icon and label at radius ~170")
def wheel_base():
    s = WHEEL_SIZE
    c = s / 2
    svg = Svg(s, s)
    g = fam("gold")
    svg.add(circle(c, c + 8, c - 4, fill="#3A1250", fop=0.45))
    svg.add(circle(c, c, c - 4, fill="#FFFFFF"))
    svg.add(circle(c, c, c - 9, fill=svg.lin([(0, "#FFF08A"), (0.5, g["base"]), (1, "#D97E00")])))
    svg.add(circle(c, c, c - 40, fill="#7A2A7A"))
    r_in = c - 44
    for i in range(SEGMENTS):
        a0, a1 = i * 45, (i + 1) * 45
        light, deep = SEG_COLORS[i % 2]
        grad = svg.rad([(0, lighten(light, 0.35)), (0.7, light), (1, deep)], cx=c, cy=c, r=r_in, user=True)
        svg.add(path(wedge_d(c, c, 0, r_in, a0, a1), fill=grad))
    for i in range(SEGMENTS):
        a = math.radians(i * 45 - 90)
        svg.add(path("M%s %s L%s %s" % (f(c), f(c), f(round(c + r_in * math.cos(a), 2)),
                                         f(round(c + r_in * math.sin(a), 2))), stroke="#FFFFFF", sw=5))
    svg.add(circle(c, c, r_in, stroke="#FFFFFF", sw=6))
    # bulbs around the rim, alternating
    for i in range(24):
        a = math.radians(i * 15 - 90)
        x, y = c + (c - 24) * math.cos(a), c + (c - 24) * math.sin(a)
        on = i % 2 == 0
        if on:
            svg.add(circle(x, y, 13, fill=svg.rad([(0, "#FFFFFF", 0.9), (1, "#FFF6C0", 0)], cx=x, cy=y, r=13,
                                                   user=True)))
        svg.add(circle(x, y, 7.5, fill="#FFFFFF" if on else "#FFB347", stroke="#B86200", sw=1.5, sop=0.6))
    svg.add(ellipse(c - 80, c - 190, 110, 40, fill="#FFFFFF", fop=0.18))
    return svg


@sprite(WHEEL, "wheel_select", note="highlight of the winning segment; same size as wheel_base, drawn straight up "
                                    "(put it in the segment item, which the wheel turns into place)")
def wheel_select():
    s = WHEEL_SIZE
    c = s / 2
    r_in = c - 44
    svg = Svg(s, s)
    svg.add(path(wedge_d(c, c, 48, r_in, -22.5, 22.5), fill=svg.rad([(0, "#FFFFFF", 0.15), (1, "#FFFFFF", 0.55)],
                                                                     cx=c, cy=c, r=r_in, user=True)))
    svg.add(path(wedge_d(c, c, 48, r_in - 3, -21.5, 21.5), stroke="#FFF3A0", sw=8))
    svg.add(path(wedge_d(c, c, 48, r_in - 3, -21.5, 21.5), stroke="#FFFFFF", sw=3))
    return svg


@sprite(WHEEL, "wheel_pointer", note="pointer above the wheel, tip at the bottom centre")
def wheel_pointer():
    svg = Svg(100, 130)
    r = fam("red")
    d = "M50 124 L18 62 C4 34 24 8 50 8 C76 8 96 34 82 62 Z"
    svg.add(group([path(d, fill="#3A1250", fop=0.4)], "translate(0 6)"))
    svg.add(path(d, fill="#FFFFFF", stroke="#FFFFFF", sw=10))
    svg.add(path(d, fill=svg.lin([(0, r["light"]), (0.5, r["base"]), (1, r["deep"])])))
    svg.add(*star_shape(svg, 50, 46, 20, "gold", outline=3, shadow=False))
    svg.add(ellipse(36, 24, 12, 6, fill="#FFFFFF", fop=0.55))
    return svg


@sprite(WHEEL, "wheel_hub", note="centre hub of the wheel")
def wheel_hub():
    svg = Svg(150, 150)
    g = fam("gold")
    svg.add(circle(75, 80, 66, fill="#3A1250", fop=0.4))
    svg.add(circle(75, 75, 66, fill="#FFFFFF"))
    svg.add(circle(75, 75, 61, fill=svg.lin([(0, "#FFF08A"), (0.5, g["base"]), (1, "#D97E00")])))
    svg.add(circle(75, 75, 46, fill=svg.lin([(0, "#FF8FD0"), (1, "#C02A86")])))
    svg.add(*star_shape(svg, 75, 77, 32, "gold", outline=4, shadow=False))
    svg.add(ellipse(62, 34, 26, 10, fill="#FFFFFF", fop=0.5))
    return svg


@sprite(WHEEL, "wheel_stand", note="stand under the wheel")
def wheel_stand():
    svg = Svg(320, 160)
    p = fam("purple")
    d = "M100 10 L220 10 L280 130 C284 142 276 150 264 150 H56 C44 150 36 142 40 130 Z"
    svg.add(path(d, fill="#FFFFFF", stroke="#FFFFFF", sw=10))
    svg.add(path(d, fill=svg.lin([(0, p["light"]), (0.5, p["base"]), (1, p["deep"])])))
    svg.add(rect(60, 120, 200, 14, 7, fill=p["rim"], fop=0.4))
    svg.add(rect(110, 18, 100, 10, 5, fill="#FFFFFF", fop=0.4))
    return svg


# ---- sign-in ----------------------------------------------------------------------------------

SIGNIN = "Atlas/SigninUI"


def signin_card(kind):
    w, h = 150, 180
    svg = Svg(w, h)
    base = {"normal": fam("blue"), "receive": fam("gold"), "finish": fam("grey")}[kind]
    top = {"normal": ("#D6ECFF", "#8CC6FF"), "receive": ("#FFF6B8", "#FFC21F"), "finish": ("#EEF1F5", "#C7CFDA")}[kind]
    svg.add(rect(2, 10, w - 4, h - 12, 28, fill=base["rim"], fop=0.5))
    svg.add(rect(2, 2, w - 4, h - 12, 28, fill="#FFFFFF"))
    svg.add(rect(6, 6, w - 12, h - 20, 24, fill=svg.lin([(0, top[0]), (1, top[1])])))
    # day label band
    band = {"normal": "#2F9BFF", "receive": "#FF7A1A", "finish": "#98A3B3"}[kind]
    svg.add(path("M6 30 A24 24 0 0 1 30 6 H%s A24 24 0 0 1 %s 30 V42 H6 Z" % (f(w - 30.0), f(w - 6.0)), fill=band))
    svg.add(rect(14, 9, w - 28, 10, 5, fill="#FFFFFF", fop=0.35))
    svg.add(rect(16, 52, w - 32, h - 76, 18, fill="#FFFFFF", fop=0.55))
    return svg


for _kind, _note in (("normal", "a future day (SigninItemInfo.spNormal)"),
                     ("receive", "today or a missed day (spReceive)"), ("finish", "a claimed day (spFinsh)")):
    add(SIGNIN, "signin_%s" % _kind, lambda k=_kind: signin_card(k), (40, 40, 40, 48),
        note="day card, %s; day title in the top band; slice for the big card" % _note)


@sprite(SIGNIN, "signin_light", note="glow around today's card")
def signin_light():
    svg = Svg(200, 230)
    svg.add(rect(0, 0, 200, 230, 48, fill=svg.rad([(0.55, "#FFF3A0", 0.9), (1, "#FFD23F", 0)])))
    return svg


@sprite(SIGNIN, "signin_done", note="overlay of a claimed card (pnlFinsh): check stamp")
def signin_done():
    svg = Svg(150, 180)
    svg.add(rect(2, 2, 146, 166, 28, fill="#1C2A4A", fop=0.35))
    def draw(s):
        g = fam("green")
        out = glossy_disc(s, 50, 50, 34, "green", outline=5)
        out.append(group([path("M32 52 L45 65 L70 38", stroke=g["rim"], sw=13)], "translate(0 3)"))
        out.append(path("M32 52 L45 65 L70 38", stroke="#FFFFFF", sw=11))
        return out
    svg.add(group(draw(svg), "translate(25 45)"))
    return svg


# ---- lucky card -------------------------------------------------------------------------------

LUCK = "Atlas/LuckCardUI"


@sprite(LUCK, "luckcard_back", note="face-down lucky card")
def luckcard_back():
    w, h = 170, 220
    svg = Svg(w, h)
    p = fam("purple")
    svg.add(rect(2, 10, w - 4, h - 12, 24, fill=p["rim"], fop=0.5))
    svg.add(rect(2, 2, w - 4, h - 12, 24, fill="#FFFFFF"))
    svg.add(rect(8, 8, w - 16, h - 24, 18, fill=svg.lin([(0, "#C58CFF"), (0.5, p["base"]), (1, p["deep"])])))
    svg.add(rect(16, 16, w - 32, h - 40, 12, stroke="#FFFFFF", sw=3, sop=0.5))
    for i in range(4):
        for j in range(5):
            x, y = 30 + i * 37, 30 + j * 37
            svg.add(path(pts_d(star_points(x, y, 6, 3)), fill="#FFFFFF", fop=0.18))
    svg.add(circle(w / 2, h / 2 - 6, 44, fill="#FFFFFF", fop=0.2))
    svg.add(*word(svg, "?", w / 2 - 25, h / 2 - 46, 72, color="gold", rim_w=12, white_w=7))
    svg.add(rect(20, 12, w - 40, 12, 6, fill="#FFFFFF", fop=0.35))
    return svg


@sprite(LUCK, "luckcard_front", note="face-up lucky card; reward icon in the middle, amount label below (y 170)")
def luckcard_front():
    w, h = 170, 220
    svg = Svg(w, h)
    g = fam("gold")
    svg.add(rect(2, 10, w - 4, h - 12, 24, fill=g["rim"], fop=0.5))
    svg.add(rect(2, 2, w - 4, h - 12, 24, fill="#FFFFFF"))
    svg.add(rect(8, 8, w - 16, h - 24, 18, fill=svg.lin([(0, "#FFF3A0"), (1, g["deep"])])))
    svg.add(rect(14, 14, w - 28, h - 36, 13, fill=svg.lin([(0, "#FFFFFF"), (1, "#FFF1D6")])))
    svg.add(*rays(svg, w / 2, 90, 10, 80, 12, "#FFE066", op0=0.55))
    svg.add(rect(26, 150, w - 52, 40, 20, fill="#FFE3B0"))
    return svg


@sprite(LUCK, "luckcard_box", note="the lucky cards' gift box, closed (LuckCardView.box, first frame of \"open\")")
def luckcard_box():
    from sprites_common import _gift
    return icon_svg(240, 240, lambda s: _gift(s))


@sprite(LUCK, "luckcard_box_open", note="the lucky cards' gift box with its lid off (last frame of \"open\")")
def luckcard_box_open():
    from sprites_common import _gift
    return icon_svg(240, 240, lambda s: _gift(s, open_lid=True))


# ---- lucky slot -------------------------------------------------------------------------------

SLOT = "Atlas/LuckySlotUI"


@sprite(SLOT, "slot_body", note="the lucky slot machine: marquee on top (a caption fits between x 170 and 470), a dark window band for three 150x300 reels "
                                "centred at x 150, 320, 490 (y 150..450), reward labels under them at y 500")
def slot_body():
    w, h = 640, 600
    svg = Svg(w, h)
    r, g = fam("red"), fam("gold")
    svg.add(rect(6, 26, w - 12, h - 30, 48, fill=r["rim"], fop=0.6))
    svg.add(rect(6, 14, w - 12, h - 30, 48, fill="#FFFFFF"))
    svg.add(rect(14, 22, w - 28, h - 46, 40, fill=svg.lin([(0, r["light"]), (0.5, r["base"]), (1, r["deep"])])))
    svg.add(rect(40, 20, w - 80, 30, 15, fill="#FFFFFF", fop=0.35))
    # marquee
    svg.add(rect(120, 0, w - 240, 96, 40, fill="#FFFFFF"))
    svg.add(rect(128, 8, w - 256, 80, 34, fill=svg.lin([(0, g["light"]), (1, g["deep"])])))
    svg.add(rect(140, 16, w - 280, 64, 28, stroke="#FFFFFF", sw=3, sop=0.7))
    for x in (150, w - 150):
        svg.add(circle(x, 48, 8, fill="#FFFFFF", fop=0.9))
    # reel band
    svg.add(rect(50, 130, w - 100, 340, 26, fill="#FFFFFF"))
    svg.add(rect(58, 138, w - 116, 324, 20, fill="#1D2F6F"))
    # reward label plates
    for cx in (150, 320, 490):
        svg.add(rect(cx - 70, 478, 140, 46, 23, fill=darken(r["deep"], 0.3)))
    svg.add(rect(40, h - 40, w - 80, 12, 6, fill=darken(r["deep"], 0.25)))
    return svg


@sprite(SLOT, "slot_window", note="one reel's window (150x300); the symbol on the window line is in the middle")
def slot_window():
    w, h = 150, 300
    svg = Svg(w, h)
    svg.add(rect(0, 0, w, h, 16, fill=svg.lin([(0, "#B8C4D8"), (0.18, "#FFFFFF"), (0.82, "#FFFFFF"), (1, "#B8C4D8")])))
    svg.add(rect(4, h / 2 - 52, w - 8, 104, 12, stroke=fam("gold")["base"], sw=5))
    return svg


# ---- reward flights and bursts (Stencils/Common) ----------------------------------------------

ST = "Stencils/Common"
for _name, _draw, _note in (("coin", icons.coin, "flying coin"), ("cash", icons.cash, "flying cash note"),
                            ("card", icons.scratch_card, "flying scratch card"),
                            ("ticket", icons.ticket, "flying ticket"), ("star", icons.big_star, "flying star")):
    add(ST, _name, lambda d=_draw: icon_svg(72, 72, d), note=_note + " (reward flights)")


@sprite(ST, "boom", note="burst where a cell reward is collected (animate scale 0.3 -> 1.2 and fade)")
def boom():
    svg = Svg(180, 180)
    c = 90
    svg.add(circle(c, c, 70, fill=svg.rad([(0.45, "#FFF6C0", 0), (0.75, "#FFE14D", 0.85), (1, "#FF9A2E", 0)])))
    for i in range(10):
        a = math.radians(i * 36)
        x1, y1 = c + 42 * math.cos(a), c + 42 * math.sin(a)
        x2, y2 = c + 84 * math.cos(a), c + 84 * math.sin(a)
        svg.add(path("M%s %s L%s %s" % tuple(f(round(v, 2)) for v in (x1, y1, x2, y2)), stroke="#FFFFFF", sw=8))
        svg.add(path("M%s %s L%s %s" % tuple(f(round(v, 2)) for v in (x1, y1, x2, y2)), stroke="#FFD23F", sw=4))
    svg.add(circle(c, c, 34, fill=svg.rad([(0, "#FFFFFF", 1), (0.5, "#FFF6C0", 0.8), (1, "#FFE14D", 0)])))
    return svg


@sprite(ST, "startEffect", note="burst where a cell is marked (animate scale and fade)")
def start_effect():
    svg = Svg(160, 160)
    c = 80
    svg.add(circle(c, c, 60, stroke="#FFE14D", sw=6, sop=0.8))
    svg.add(circle(c, c, 60, stroke="#FFFFFF", sw=2.5))
    for i in range(6):
        a = math.radians(i * 60 - 90)
        svg.add(sparkle(c + 62 * math.cos(a), c + 62 * math.sin(a), 11))
    svg.add(*star_shape(svg, c, c, 26, "gold", outline=3, shadow=False))
    return svg


@sprite(ST, "random", note="burst where a dropped reward lands on a cell (shown 1 s)")
def random_burst():
    svg = Svg(200, 200)
    c = 100
    svg.add(*rays(svg, c, c, 20, 100, 12, "#FFFFFF", op0=0.7))
    rng = random.Random(7)
    for i in range(14):
        a = math.radians(i * 360 / 14.0 + rng.uniform(-8, 8))
        r = rng.uniform(52, 86)
        x, y = c + r * math.cos(a), c + r * math.sin(a)
        col = fam(("pink", "blue", "green", "yellow", "purple", "orange")[i % 6])["base"]
        if i % 3 == 0:
            svg.add(sparkle(x, y, 9))
        else:
            svg.add(group([rect(-6, -3.5, 12, 7, 2, fill=col, stroke="#FFFFFF", sw=1.5)],
                          "translate(%s %s) rotate(%d)" % (f(round(x, 2)), f(round(y, 2)), rng.randint(0, 180))))
    svg.add(circle(c, c, 40, fill=svg.rad([(0, "#FFFFFF", 1), (0.5, "#FFF6C0", 0.8), (1, "#FFF3A0", 0)])))
    return svg


# ---- backgrounds ------------------------------------------------------------------------------

BG = "Atlas/Background"
BW, BH = 720, 1280


def bokeh(svg, rng, n, x0, y0, x1, y1, rmin, rmax, color, op):
    out = []
    for _ in range(n):
        x, y, r = rng.uniform(x0, x1), rng.uniform(y0, y1), rng.uniform(rmin, rmax)
        out.append(circle(round(x, 1), round(y, 1), round(r, 1), fill=color, fop=round(op * rng.uniform(0.5, 1), 2)))
    return out


def confetti(svg, rng, n, y0, y1, op=0.8):
    out = []
    cols = [fam(c)["base"] for c in ("pink", "blue", "green", "yellow", "purple", "orange", "teal")]
    for i in range(n):
        x, y = rng.uniform(10, BW - 10), rng.uniform(y0, y1)
        col = cols[i % len(cols)]
        t = "translate(%s %s) rotate(%d)" % (f(round(x, 1)), f(round(y, 1)), rng.randint(0, 179))
        if i % 3 == 0:
            out.append(group([circle(0, 0, 5, fill=col, fop=op)], t))
        elif i % 3 == 1:
            out.append(group([rect(-7, -3.5, 14, 7, 2, fill=col, fop=op)], t))
        else:
            out.append(group([path(sparkle_d(0, 0, 8), fill="#FFFFFF", fop=op)], t))
    return out


def ball_deco(svg, x, y, r, col, op):
    c = fam(col)
    return [circle(x, y, r, fill=c["base"], fop=op), circle(x, y + r * 0.12, r * 0.58, fill="#FFFFFF", fop=op * 0.9),
            ellipse(x - r * 0.3, y - r * 0.55, r * 0.35, r * 0.18, fill="#FFFFFF", fop=op)]


@sprite(BG, "bg_main", note="main view background, portrait 720x1280")
def bg_main():
    svg = Svg(BW, BH)
    rng = random.Random(11)
    svg.add(rect(0, 0, BW, BH, fill=svg.lin([(0, "#3FB4FF"), (0.45, "#6C7CFF"), (0.8, "#B35CF0"), (1, "#E55AC8")])))
    svg.add(*rays(svg, BW / 2, 430, 60, 900, 16, "#FFFFFF", op0=0.22, op1=0))
    svg.add(circle(BW / 2, 430, 330, fill=svg.rad([(0, "#FFFFFF", 0.45), (1, "#FFFFFF", 0)])))
    svg.add(*bokeh(svg, rng, 26, 0, 0, BW, BH, 6, 34, "#FFFFFF", 0.16))
    # soft cloud hills at the bottom
    for y, col, op in ((1040, "#FFFFFF", 0.18), (1110, "#FFD6F5", 0.3), (1180, "#FFFFFF", 0.35)):
        d = "M0 %d " % y + " ".join("Q%d %d %d %d" % (x + 60, y - 70 + (x // 120 % 2) * 30, x + 120, y)
                                     for x in range(0, BW, 120)) + " V%d H0 Z" % BH
        svg.add(path(d, fill=col, fop=op))
    # a soft stage glow where the main view shows its cards
    svg.add(ellipse(BW / 2, 930, 300, 70, fill=svg.rad([(0, "#FFFFFF", 0.45), (1, "#FFFFFF", 0)])))
    for x, y, r in ((120, 330, 10), (610, 420, 14), (90, 700, 8), (640, 860, 9), (360, 140, 7)):
        svg.add(sparkle(x, y, r, op=0.8))
    svg.add(*confetti(svg, rng, 34, 0, BH, op=0.75))
    return svg


@sprite(BG, "bg_level", note="level view background, portrait 720x1280 (calm, so the cards read well)")
def bg_level():
    svg = Svg(BW, BH)
    rng = random.Random(5)
    svg.add(rect(0, 0, BW, BH, fill=svg.lin([(0, "#2B2A8F"), (0.5, "#4B2FA8"), (1, "#7A3CB8")])))
    svg.add(circle(BW / 2, 560, 620, fill=svg.rad([(0, "#8F6BFF", 0.55), (1, "#8F6BFF", 0)])))
    # diagonal light stripes
    for i in range(-6, 12):
        x = i * 110
        svg.add(path("M%d 0 L%d 0 L%d %d L%d %d Z" % (x, x + 46, x + 46 - 500, BH, x - 500, BH), fill="#FFFFFF",
                     fop=0.035))
    svg.add(*bokeh(svg, rng, 30, 0, 0, BW, BH, 4, 26, "#FFFFFF", 0.12))
    svg.add(*confetti(svg, rng, 18, 0, BH, op=0.35))
    svg.add(rect(0, BH - 220, BW, 220, fill=svg.lin([(0, "#1A0F4A", 0), (1, "#1A0F4A", 0.5)])))
    return svg
