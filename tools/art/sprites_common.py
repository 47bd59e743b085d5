"""Sprites of the shared atlas Atlas/CommonUI: buttons, panels, bars, toggles, currency and
reward icons (small, big and reward-bar forms), the main view's feature icons, badges, hints
and glows."""

from registry import sprite, add
from svgkit import (Svg, fam, group, rect, circle, ellipse, path, poly, candy_rect, glossy_disc, star_shape,
                    star_points, pts_d, sparkle, rays, word, glyph_mark, soft_shadow, lighten, darken, mix, f,
                    rounded_rect_d, INK)
import icons
from icons import icon_svg

A = "Atlas/CommonUI"

# ---- buttons ----------------------------------------------------------------------------------

BUTTON_W, BUTTON_H, BUTTON_R = 240, 96, 36
BUTTON_BORDER = (44, 48, 44, 40)

for _name, _color, _note in (
        ("btn_green", "green", "main action (Play, claim, confirm)"),
        ("btn_yellow", "yellow", "secondary action, video offers"),
        ("btn_orange", "orange", "strong secondary action (double reward)"),
        ("btn_blue", "blue", "neutral action (continue, info)"),
        ("btn_red", "red", "destructive action (exit level)"),
        ("btn_grey", "grey", "disabled / unaffordable state of any button")):
    def _build(color=_color):
        svg = Svg(BUTTON_W, BUTTON_H)
        svg.add(*candy_rect(svg, 2, 2, BUTTON_W - 4, BUTTON_H - 4, BUTTON_R, color, rim_h=8))
        return svg
    add(A, _name, _build, BUTTON_BORDER, _note + "; label on top, white with a dark outline")


def round_button(size, color, draw_icon):
    svg = Svg(size, size)
    c = fam(color)
    k = size / 100.0
    out = [circle(50, 54, 46, fill=c["rim"]),
           circle(50, 50, 46, fill="#FFFFFF"),
           circle(50, 50, 42, fill=svg.lin([(0, c["light"]), (0.5, c["base"]), (1, c["deep"])])),
           ellipse(50, 30, 28, 14, fill=svg.lin([(0, "#FFFFFF", 0.7), (1, "#FFFFFF", 0.05)]))]
    out += draw_icon(svg, c)
    svg.add(group(out, "scale(%s)" % f(k)))
    return svg


def _x_icon(svg, c):
    d = "M35 35 L65 65 M65 35 L35 65"
    return [group([path(d, stroke=c["rim"], sw=15)], "translate(0 3)"), path(d, stroke="#FFFFFF", sw=13)]


def _back_icon(svg, c):
    d = "M56 30 L36 50 L56 70 M38 50 H68"
    return [group([path(d, stroke=c["rim"], sw=14)], "translate(0 3)"), path(d, stroke="#FFFFFF", sw=12)]


@sprite(A, "btn_close", note="round close button of popups (top-right corner)")
def btn_close():
    return round_button(84, "red", _x_icon)


@sprite(A, "btn_back", note="round back button of full-screen views (top-left corner)")
def btn_back():
    return round_button(84, "blue", _back_icon)


@sprite(A, "btn_plus", note="small add button beside the ticket counter")
def btn_plus():
    def plus(svg, c):
        d = "M50 30 V70 M30 50 H70"
        return [group([path(d, stroke=c["rim"], sw=15)], "translate(0 3)"), path(d, stroke="#FFFFFF", sw=13)]
    return round_button(52, "green", plus)


# ---- panels -----------------------------------------------------------------------------------

@sprite(A, "panel_popup", border=(84, 92, 84, 84),
        note="popup frame: blue rim around a cream page; slice it to any size")
def panel_popup():
    w, h = 600, 720
    svg = Svg(w, h)
    b = fam("blue")
    svg.add(rect(4, 14, w - 8, h - 16, 56, fill=b["rim"], fop=0.55))
    svg.add(rect(4, 4, w - 8, h - 16, 56, fill=svg.lin([(0, "#7CC8FF"), (0.08, b["base"]), (1, b["deep"])])))
    svg.add(rect(8, 8, w - 16, h - 24, 52, stroke="#FFFFFF", sw=4, sop=0.65))
    svg.add(rect(26, 26, w - 52, h - 62, 38, fill="#0B3D8C", fop=0.35))
    svg.add(rect(26, 30, w - 52, h - 66, 38, fill=svg.lin([(0, "#FFFFFF"), (0.35, "#FFFBF2"), (1, "#FFEFD6")])))
    svg.add(rect(40, 11, w - 80, 14, 7, fill="#FFFFFF", fop=0.35))
    return svg


@sprite(A, "panel_title", border=(130, 0, 130, 0),
        note="title ribbon across the top of a popup; slice horizontally only, keep its height")
def panel_title():
    w, h = 520, 124
    svg = Svg(w, h)
    c = fam("orange")
    # folded tails
    for side in (1, -1):
        if side == 1:
            tail = [(4, 44), (92, 44), (92, 108), (4, 108), (28, 76)]
            fold = [(64, 92), (92, 108), (92, 92)]
        else:
            tail = [(w - 4, 44), (w - 92, 44), (w - 92, 108), (w - 4, 108), (w - 28, 76)]
            fold = [(w - 64, 92), (w - 92, 108), (w - 92, 92)]
        svg.add(path(pts_d(tail), fill="#FFFFFF", stroke="#FFFFFF", sw=8))
        svg.add(path(pts_d(tail), fill=svg.lin([(0, c["base"]), (1, c["rim"])])))
        svg.add(path(pts_d(fold), fill=darken(c["rim"], 0.3)))
    svg.add(rect(56, 18, w - 112, 80, 24, fill=c["rim"]))
    svg.add(rect(52, 8, w - 104, 84, 26, fill="#FFFFFF"))
    svg.add(rect(57, 13, w - 114, 74, 22, fill=svg.lin([(0, "#FFD27A"), (0.45, c["base"]), (1, c["deep"])])))
    svg.add(rect(72, 18, w - 144, 24, 12, fill="#FFFFFF", fop=0.45))
    return svg


@sprite(A, "panel_inner", border=(36, 36, 36, 36),
        note="light inset panel inside popups (lists, reward boxes)")
def panel_inner():
    w = h = 160
    svg = Svg(w, h)
    svg.add(rect(2, 2, w - 4, h - 4, 30, fill="#BFD6F2"))
    svg.add(rect(2, 6, w - 4, h - 8, 30, fill=svg.lin([(0, "#E1EEFF"), (1, "#F4F9FF")])))
    svg.add(rect(3, 3, w - 6, h - 6, 29, stroke="#A9C6EC", sw=2))
    return svg


@sprite(A, "panel_dim", border=(8, 8, 8, 8), note="full-screen dimmer behind popups (stretch it)")
def panel_dim():
    svg = Svg(32, 32)
    svg.add(rect(0, 0, 32, 32, fill="#0B1533", fop=0.62))
    return svg


@sprite(A, "currency_bar", border=(34, 0, 34, 0),
        note="capsule behind a currency counter at the top of the screen; icon sits on its left end")
def currency_bar():
    w, h = 220, 60
    svg = Svg(w, h)
    svg.add(rect(2, 6, w - 4, h - 8, 26, fill="#0B1F52", fop=0.4))
    svg.add(rect(2, 2, w - 4, h - 8, 26, fill=svg.lin([(0, "#1D3C8F", 0.85), (1, "#132A6B", 0.85)])))
    svg.add(rect(3.5, 3.5, w - 7, h - 11, 24.5, stroke="#FFFFFF", sw=3, sop=0.85))
    svg.add(rect(20, 7, w - 40, 10, 5, fill="#FFFFFF", fop=0.18))
    return svg


# ---- bars and toggles -------------------------------------------------------------------------

@sprite(A, "progress_bg", border=(22, 0, 22, 0), note="progress bar trough (tasks, loading)")
def progress_bg():
    w, h = 420, 44
    svg = Svg(w, h)
    svg.add(rect(1, 1, w - 2, h - 2, 21, fill="#FFFFFF"))
    svg.add(rect(4, 4, w - 8, h - 8, 18, fill=svg.lin([(0, "#1B2C63"), (1, "#34508F")])))
    svg.add(rect(6, 5, w - 12, 8, 4, fill="#0A1230", fop=0.35))
    return svg


@sprite(A, "progress_fill", border=(18, 0, 18, 0),
        note="progress bar fill, placed 5 px inside progress_bg; horizontal fill or sliced width")
def progress_fill():
    w, h = 410, 34
    svg = Svg(w, h)
    g = fam("green")
    svg.add(rect(0, 0, w, h, 17, fill=svg.lin([(0, "#C9FF8F"), (0.5, g["base"]), (1, g["deep"])])))
    svg.add(rect(10, 4, w - 20, 10, 5, fill="#FFFFFF", fop=0.55))
    svg.add(rect(0.8, 0.8, w - 1.6, h - 1.6, 16.2, stroke=g["rim"], sw=1.6, sop=0.5))
    return svg


def toggle(on):
    w, h = 132, 68
    svg = Svg(w, h)
    c = fam("green" if on else "grey")
    svg.add(rect(2, 6, w - 4, h - 8, 30, fill=c["rim"]))
    svg.add(rect(2, 2, w - 4, h - 8, 30, fill="#FFFFFF"))
    svg.add(rect(6, 6, w - 12, h - 16, 26, fill=svg.lin([(0, c["deep"]), (1, c["base"])])))
    kx = w - 36 if on else 36
    svg.add(circle(kx, 33, 25, fill=darken(c["rim"], 0.1), fop=0.45))
    svg.add(circle(kx, 30, 24, fill="#FFFFFF"))
    svg.add(circle(kx, 30, 20, fill=svg.lin([(0, "#FFFFFF"), (1, "#DCE3EC")])))
    svg.add(ellipse(kx - 4, 20, 11, 5, fill="#FFFFFF"))
    if on:
        svg.add(path("M26 30 L34 38 L48 22", stroke="#FFFFFF", sw=7))
    else:
        svg.add(path("M84 22 L100 38 M100 22 L84 38", stroke="#FFFFFF", sw=7))
    return svg


add(A, "toggle_on", lambda: toggle(True), note="settings switch, on (child \"on\")")
add(A, "toggle_off", lambda: toggle(False), note="settings switch, off (child \"off\")")


def tab(selected):
    w, h = 180, 84
    svg = Svg(w, h)
    if selected:
        svg.add(*candy_rect(svg, 2, 2, w - 4, h - 4, 30, "yellow", rim_h=7))
    else:
        c = fam("blue")
        svg.add(rect(2, 9, w - 4, h - 11, 30, fill="#0E3F93", fop=0.55))
        svg.add(rect(2, 2, w - 4, h - 11, 30, fill=svg.lin([(0, "#D6ECFF"), (1, "#9CCBFF")])))
        svg.add(rect(4.5, 4.5, w - 9, h - 16, 27.5, stroke="#FFFFFF", sw=3, sop=0.8))
    return svg


add(A, "tab_select", lambda: tab(True), (40, 44, 40, 36),
    note="card-count choice, chosen (ToggleInfo.spSelect); label dark brown")
add(A, "tab_normal", lambda: tab(False), (40, 44, 40, 36),
    note="card-count choice, not chosen (ToggleInfo.spNormal); label navy")


# ---- currency and reward icons ----------------------------------------------------------------

SMALL, BIG = 64, 200
ICON_FAMILY = (
    ("coin", icons.coin, "coin"),
    ("cash", icons.cash, "cash note"),
    ("diamond", icons.diamond, "diamond: cash shown in audit mode"),
    ("ticket", icons.ticket, "ticket"),
    ("star", icons.big_star, "star"),
    ("scratch", icons.scratch_card, "scratch card"),
)
for _key, _draw, _what in ICON_FAMILY:
    add(A, "Ic_%s" % _key, lambda d=_draw: icon_svg(SMALL, SMALL, d), note="%s, counter and price size" % _what)
    add(A, "Ic_%s_b" % _key, lambda d=_draw: icon_svg(BIG, BIG, d),
        note="%s, large (reward views and tables; scaled 0.35-0.4)" % _what)

add(A, "Ic_coins_b", lambda: icon_svg(BIG, BIG, icons.coin_pile), note="pile of coins: large coin rewards")
add(A, "tickets", lambda: icon_svg(150, 120, icons.ticket_stack, count=3),
    note="ticket bundle on sign-in cards (scaled 0.85)")
add(A, "Ic_video", lambda: icon_svg(64, 64, icons.video), note="video marker: the offer is paid by a video")


def loadr(draw, lit):
    """Reward bar icon: the reward in a round badge; the lit form glows once the bar is full."""
    def build(svg):
        out = []
        if lit:
            out += rays(svg, 50, 50, 18, 50, 12, "#FFE066", op0=0.9)
            out.append(circle(50, 50, 44, fill=svg.rad([(0.55, "#FFF3A0", 0.9), (1, "#FFD23F", 0)])))
        c = fam("gold" if lit else "navy")
        out.append(circle(50, 50, 34, fill="#FFFFFF"))
        out.append(circle(50, 50, 30.5, fill=svg.lin([(0, lighten(c["light"], 0.2)), (1, c["base"])])
                          if lit else svg.lin([(0, "#3D5BB5"), (1, "#1E3275")])))
        inner = group(draw(svg), "translate(50 50) scale(0.5) translate(-50 -50)")
        out.append(inner)
        if lit:
            out.append(sparkle(80, 20, 8))
            out.append(sparkle(18, 76, 5))
        return out
    return lambda: icon_svg(88, 88, lambda svg: build(svg))


for _key, _draw in (("cash", icons.cash), ("d", icons.diamond), ("coin", icons.coin), ("star", icons.big_star),
                    ("ccard", icons.scratch_card)):
    add(A, "Ic_loadr_%s01" % _key, loadr(_draw, True), note="reward bar icon, bar full (rewardStar >= 3)")
    add(A, "Ic_loadr_%s02" % _key, loadr(_draw, False), note="reward bar icon, filling")


# ---- feature icons of the main view -----------------------------------------------------------

FEATURE = 120


def feature(draw, note, name):
    add(A, name, lambda: icon_svg(FEATURE, FEATURE, draw), note=note)


def _calendar(svg):
    r, g = fam("red"), fam("green")
    out = [soft_shadow(50, 92, 36, 5)]
    out.append(rect(12, 18, 76, 70, 14, fill="#FFFFFF", stroke="#FFFFFF", sw=8))
    out.append(rect(12, 18, 76, 70, 14, fill=svg.lin([(0, "#FFFFFF"), (1, "#E2EAF5")])))
    out.append(path("M12 44 V32 A14 14 0 0 1 26 18 H74 A14 14 0 0 1 88 32 V44 Z",
                    fill=svg.lin([(0, r["light"]), (1, r["deep"])])))
    out.append(rect(18, 22, 64, 7, 3.5, fill="#FFFFFF", fop=0.4))
    for x in (32, 68):
        out.append(rect(x - 4, 10, 8, 18, 4, fill="#FFFFFF"))
        out.append(rect(x - 2.5, 11.5, 5, 15, 2.5, fill=fam("navy")["base"]))
    for i in range(3):
        for j in range(2):
            out.append(rect(22 + i * 20, 52 + j * 15, 14, 10, 3, fill="#C5D3E8"))
    out.append(circle(68, 70, 16, fill="#FFFFFF"))
    out.append(circle(68, 70, 13, fill=svg.lin([(0, g["light"]), (1, g["deep"])])))
    out.append(path("M61 70 L66 75 L75 64", stroke="#FFFFFF", sw=4.5))
    return out


def _clipboard(svg):
    o, g = fam("orange"), fam("green")
    out = [soft_shadow(50, 92, 34, 5)]
    out.append(rect(16, 14, 68, 78, 12, fill="#FFFFFF", stroke="#FFFFFF", sw=8))
    out.append(rect(16, 14, 68, 78, 12, fill=svg.lin([(0, o["light"]), (1, o["deep"])])))
    out.append(rect(24, 24, 52, 60, 6, fill="#FFFFFF"))
    out.append(rect(36, 8, 28, 16, 6, fill=fam("navy")["base"], stroke="#FFFFFF", sw=3))
    for i in range(3):
        y = 36 + i * 16
        out.append(rect(29, y - 5, 10, 10, 3, fill=g["base"] if i < 2 else "#D3DCE8"))
        if i < 2:
            out.append(path("M31 %s L33.5 %s L37.5 %s" % (f(float(y)), f(y + 2.5), f(y - 2.5)), stroke="#FFFFFF",
                            sw=2.2))
        out.append(rect(44, y - 2.5, 26, 5, 2.5, fill="#B9C7DA"))
    return out


def _gift(svg, open_lid=False, wait=False):
    body = fam("grey") if wait else fam("red")
    band = fam("silver") if wait else fam("gold")
    out = [soft_shadow(50, 92, 36, 5)]
    if open_lid:
        out += rays(svg, 50, 40, 6, 46, 10, "#FFF2A0", op0=0.9)
    out.append(rect(18, 44, 64, 44, 8, fill="#FFFFFF", stroke="#FFFFFF", sw=8))
    out.append(rect(18, 44, 64, 44, 8, fill=svg.lin([(0, body["light"]), (1, body["deep"])])))
    out.append(rect(43, 44, 14, 44, fill=svg.lin([(0, band["light"]), (1, band["deep"])])))
    lid_t = "rotate(-14 20 36) translate(-2 -8)" if open_lid else ""
    lid = [rect(12, 32, 76, 16, 6, fill="#FFFFFF", stroke="#FFFFFF", sw=7),
           rect(12, 32, 76, 16, 6, fill=svg.lin([(0, body["light"]), (1, body["base"])])),
           rect(42, 32, 16, 16, fill=svg.lin([(0, band["light"]), (1, band["base"])])),
           path("M50 32 C38 14 22 20 30 30 C34 34 44 33 50 32 Z", fill=band["base"], stroke="#FFFFFF", sw=3),
           path("M50 32 C62 14 78 20 70 30 C66 34 56 33 50 32 Z", fill=band["deep"], stroke="#FFFFFF", sw=3),
           rect(16, 34, 68, 4, 2, fill="#FFFFFF", fop=0.45)]
    out.append(group(lid, lid_t))
    if open_lid:
        out.append(sparkle(50, 20, 9))
        out.append(sparkle(78, 40, 6))
        out.append(sparkle(24, 50, 5))
    if wait:
        out.append(circle(74, 72, 17, fill="#FFFFFF"))
        out.append(circle(74, 72, 13.5, fill=svg.lin([(0, "#8FD3FF"), (1, "#1763D6")])))
        out.append(path("M74 64 V72 L80 76", stroke="#FFFFFF", sw=3.5))
    return out


def _balloon(svg):
    p, g = fam("pink"), fam("gold")
    out = []
    out.append(path("M50 62 C46 70 54 74 50 82", stroke="#FFFFFF", sw=3))
    out.append(path("M50 62 C46 70 54 74 50 82", stroke="#8A9BB5", sw=1.5))
    out.append(path("M50 6 C70 6 80 22 80 36 C80 52 64 62 50 64 C36 62 20 52 20 36 C20 22 30 6 50 6 Z",
                    fill="#FFFFFF", stroke="#FFFFFF", sw=8))
    out.append(path("M50 6 C70 6 80 22 80 36 C80 52 64 62 50 64 C36 62 20 52 20 36 C20 22 30 6 50 6 Z",
                    fill=svg.rad([(0, p["light"]), (0.6, p["base"]), (1, p["deep"])], cx=40, cy=30, r=70)))
    out.append(path("M46 64 L54 64 L52 68 L48 68 Z", fill=p["deep"]))
    out.append(ellipse(38, 22, 8, 12, fill="#FFFFFF", fop=0.6))
    out += star_shape(svg, 52, 36, 11, "gold", outline=2, shadow=False)
    # small gift hanging under it
    out.append(rect(38, 80, 24, 16, 4, fill="#FFFFFF", stroke="#FFFFFF", sw=5))
    out.append(rect(38, 80, 24, 16, 4, fill=svg.lin([(0, fam("blue")["light"]), (1, fam("blue")["deep"])])))
    out.append(rect(47, 80, 6, 16, fill=g["base"]))
    return out


def _shop(svg):
    r = fam("red")
    out = [soft_shadow(50, 92, 38, 5)]
    out.append(rect(16, 42, 68, 46, 6, fill="#FFFFFF", stroke="#FFFFFF", sw=8))
    out.append(rect(16, 42, 68, 46, 6, fill=svg.lin([(0, "#FFF4DD"), (1, "#F4D8A8")])))
    out.append(rect(26, 56, 24, 32, 4, fill=svg.lin([(0, "#8FD3FF"), (1, "#2F9BFF")])))
    out.append(rect(56, 56, 20, 16, 4, fill=svg.lin([(0, "#8FD3FF"), (1, "#2F9BFF")])))
    out.append(circle(45, 73, 2, fill="#FFFFFF"))
    # striped awning with scalloped edge
    aw = "M8 26 L16 12 H84 L92 26 V36 " + " ".join("A7 7 0 0 1 %s 36" % f(92 - 14 * (i + 1)) for i in range(6)) + " Z"
    out.append(path(aw, fill="#FFFFFF", stroke="#FFFFFF", sw=8))
    top = 68 / 6.0
    for i in range(6):
        x0 = 8 + i * 14
        col = r["base"] if i % 2 == 0 else "#FFFFFF"
        out.append(path("M%s 12 H%s L%s 26 V36 A7 7 0 0 1 %s 36 V26 Z" % (
            f(16 + top * i), f(16 + top * (i + 1)), f(x0 + 14.0), f(float(x0))), fill=col))
    out.append(path("M8 26 H92", stroke=darken(r["deep"], 0.1), sw=2, sop=0.4))
    out.append(rect(18, 13, 64, 4, 2, fill="#FFFFFF", fop=0.5))
    return out


def _gear_d(cx, cy, ro, ri, teeth=8):
    pts = []
    for i in range(teeth * 4):
        a = 2 * 3.14159265 * i / (teeth * 4)
        r = ro if (i % 4) in (1, 2) else ri
        import math
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts_d(pts)


def _gear(svg):
    b = fam("blue")
    d = _gear_d(50, 50, 42, 32)
    out = [soft_shadow(50, 92, 32, 5)]
    out.append(path(d, fill="#FFFFFF", stroke="#FFFFFF", sw=12))
    out.append(path(d, fill=svg.lin([(0, b["light"]), (1, b["deep"])]), stroke=b["deep"], sw=5))
    out.append(circle(50, 50, 15, fill="#FFFFFF"))
    out.append(circle(50, 50, 10, fill=b["rim"], fop=0.6))
    out.append(ellipse(40, 28, 14, 6, fill="#FFFFFF", fop=0.5))
    return out


def _wallet(svg):
    g = fam("green")
    out = [soft_shadow(50, 92, 38, 5)]
    out.append(group(icons._note(svg, 22, 10, 58, 34, "#B6F5A0", "#62D763", "#31A846", "#17602A"), "rotate(-10 50 30)"))
    out.append(rect(10, 34, 80, 54, 12, fill="#FFFFFF", stroke="#FFFFFF", sw=8))
    out.append(rect(10, 34, 80, 54, 12, fill=svg.lin([(0, "#FFB060"), (1, "#C8560E")])))
    out.append(rect(56, 50, 38, 24, 10, fill="#FFFFFF"))
    out.append(rect(58, 52, 34, 20, 8, fill=svg.lin([(0, "#FFD27A"), (1, "#F08A1C")])))
    out += icons.coin(svg, 70, 62, 7, shadow=False, outline=0)
    out.append(rect(16, 38, 46, 6, 3, fill="#FFFFFF", fop=0.4))
    return out


def _help(svg):
    b = fam("blue")
    out = [soft_shadow(50, 92, 32, 5)]
    out += glossy_disc(svg, 50, 50, 38, "teal", outline=5)
    out += word(svg, "?", 30, 22, 56, color="gold", rim=fam("teal")["rim"], rim_w=10, white_w=6, shine=False)
    return out


def _slot(svg):
    r = fam("red")
    out = [soft_shadow(50, 92, 36, 5)]
    out.append(path("M84 40 V26", stroke="#FFFFFF", sw=9))
    out.append(path("M84 40 V26", stroke="#8A9BB5", sw=4))
    out.append(circle(84, 22, 7, fill="#FFFFFF"))
    out.append(circle(84, 22, 5, fill=r["base"]))
    out.append(rect(10, 22, 70, 66, 14, fill="#FFFFFF", stroke="#FFFFFF", sw=8))
    out.append(rect(10, 22, 70, 66, 14, fill=svg.lin([(0, r["light"]), (1, r["deep"])])))
    out.append(rect(18, 38, 54, 30, 6, fill="#1D2F6F"))
    for i, col in enumerate(("gold", "green", "gold")):
        x = 20 + i * 17.3
        out.append(rect(x, 40, 15, 26, 4, fill=svg.lin([(0, "#FFFFFF"), (1, "#D6DEEA")])))
        out.append(glyph_mark("7", x + 2.6, 44, 17, fam(col)["deep"], pen=24))
    out.append(rect(22, 74, 46, 8, 4, fill=darken(r["deep"], 0.25)))
    out.append(rect(16, 26, 58, 8, 4, fill="#FFFFFF", fop=0.4))
    return out


def _speaker(svg, on):
    c = fam("blue" if on else "grey")
    out = [soft_shadow(50, 92, 30, 5)]
    d = "M14 38 H30 L52 20 V80 L30 62 H14 Z"
    out.append(path(d, fill="#FFFFFF", stroke="#FFFFFF", sw=10))
    out.append(path(d, fill=svg.lin([(0, c["light"]), (1, c["deep"])]), stroke=c["deep"], sw=3))
    if on:
        out.append(path("M62 38 C68 44 68 56 62 62", stroke="#FFFFFF", sw=10))
        out.append(path("M72 28 C84 40 84 60 72 72", stroke="#FFFFFF", sw=10))
        out.append(path("M62 38 C68 44 68 56 62 62", stroke=c["deep"], sw=5))
        out.append(path("M72 28 C84 40 84 60 72 72", stroke=c["deep"], sw=5))
    else:
        out += _slash_cross()
    return out


def _slash_cross():
    r = fam("red")
    return [path("M64 38 L86 62 M86 38 L64 62", stroke="#FFFFFF", sw=13),
            path("M64 38 L86 62 M86 38 L64 62", stroke=r["base"], sw=7)]


def _note_icon(svg, on):
    c = fam("purple" if on else "grey")
    out = [soft_shadow(50, 92, 30, 5)]
    d_stem = "M38 70 V22 L78 12 V60"
    out.append(path(d_stem, stroke="#FFFFFF", sw=15))
    out.append(ellipse(28, 72, 15, 11, fill="#FFFFFF", stroke="#FFFFFF", sw=8))
    out.append(ellipse(68, 62, 15, 11, fill="#FFFFFF", stroke="#FFFFFF", sw=8))
    out.append(path(d_stem, stroke=c["deep"], sw=8))
    out.append(path("M38 26 L78 16", stroke=c["deep"], sw=12, cap="butt"))
    grad = svg.lin([(0, c["light"]), (1, c["deep"])])
    out.append(ellipse(28, 72, 15, 11, fill=grad))
    out.append(ellipse(68, 62, 15, 11, fill=grad))
    out.append(ellipse(24, 68, 5, 3, fill="#FFFFFF", fop=0.6))
    out.append(ellipse(64, 58, 5, 3, fill="#FFFFFF", fop=0.6))
    if not on:
        out.append(path("M16 16 L86 86", stroke="#FFFFFF", sw=13))
        out.append(path("M16 16 L86 86", stroke=fam("red")["base"], sw=7))
    return out


def _clock(svg):
    b = fam("blue")
    out = [soft_shadow(50, 92, 30, 5)]
    out.append(circle(50, 50, 42, fill="#FFFFFF"))
    out.append(circle(50, 50, 38, fill=svg.lin([(0, b["light"]), (1, b["deep"])])))
    out.append(circle(50, 50, 30, fill=svg.lin([(0, "#FFFFFF"), (1, "#E1EAF6")])))
    for i in range(12):
        import math
        a = math.radians(i * 30)
        out.append(circle(50 + 24 * math.sin(a), 50 - 24 * math.cos(a), 2 if i % 3 else 3, fill=b["deep"]))
    out.append(path("M50 50 V32 M50 50 L62 58", stroke=INK, sw=5))
    out.append(circle(50, 50, 4, fill=fam("red")["base"]))
    return out


for _name, _draw, _note in (
        ("Ic_signin", _calendar, "daily sign-in calendar button"),
        ("Ic_task", _clipboard, "daily tasks button"),
        ("Ic_giftbox_ready", lambda s: _gift(s, open_lid=True), "online box, ready to open (OnlineBoxUI.spBox[0])"),
        ("Ic_giftbox_wait", lambda s: _gift(s, wait=True), "online box, counting down (OnlineBoxUI.spBox[1])"),
        ("Ic_flybox", _balloon, "floating fly box balloon"),
        ("Ic_shop", _shop, "ticket shop button"),
        ("Ic_setting", _gear, "settings button"),
        ("Ic_cashout", _wallet, "cash-out button (hidden in audit mode)"),
        ("Ic_help", _help, "tutorial / help button"),
        ("Ic_slot", _slot, "slot machine button"),
        ("Ic_sound_on", lambda s: _speaker(s, True), "sound effects on"),
        ("Ic_sound_off", lambda s: _speaker(s, False), "sound effects off"),
        ("Ic_music_on", lambda s: _note_icon(s, True), "music on"),
        ("Ic_music_off", lambda s: _note_icon(s, False), "music off"),
        ("Ic_clock", _clock, "countdown clock (ticket recovery, online box)")):
    feature(_draw, _note, _name)


# ---- badges, hints and glows ------------------------------------------------------------------

@sprite(A, "red_dot", note="notification dot on feature buttons")
def red_dot():
    svg = Svg(32, 32)
    r = fam("red")
    svg.add(circle(16, 16, 15, fill="#FFFFFF"))
    svg.add(circle(16, 16, 12, fill=svg.rad([(0, r["light"]), (0.6, r["base"]), (1, r["deep"])], cx=40, cy=30, r=70)))
    svg.add(ellipse(13, 10, 6, 3, fill="#FFFFFF", fop=0.7))
    return svg


@sprite(A, "Ic_check", note="claimed / done check mark")
def ic_check():
    def draw(svg):
        g = fam("green")
        out = [soft_shadow(50, 92, 30, 5)]
        out += glossy_disc(svg, 50, 50, 40, "green", outline=5)
        out.append(group([path("M30 52 L44 66 L72 36", stroke=g["rim"], sw=14)], "translate(0 3)"))
        out.append(path("M30 52 L44 66 L72 36", stroke="#FFFFFF", sw=12))
        return out
    return icon_svg(64, 64, draw)


@sprite(A, "finger", note="tutorial hand; the fingertip is at (34, 6)")
def finger():
    svg = Svg(96, 112)
    ink = "#25305A"
    shapes = [
        rect(24, 4, 20, 58, 10),           # index finger
        rect(42, 36, 18, 34, 9),           # middle
        rect(57, 42, 17, 30, 8.5),         # ring
        rect(71, 48, 15, 26, 7.5),         # little
        path("M20 56 C8 50 4 58 10 66 L26 86 C34 98 46 104 60 104 C78 104 88 92 86 72 L86 60 L24 60 Z"),
    ]
    def styled(e, **paint):
        return e.replace("/>", " %s/>" % " ".join('%s="%s"' % kv for kv in paint.items()))
    # outline pass, then fill pass
    for s in shapes:
        svg.add(styled(s.replace('fill="none"', ""), fill="#FFFFFF", stroke=ink, **{"stroke-width": "9",
                                                                                       "stroke-linejoin": "round"}))
    grad = svg.lin([(0, "#FFFFFF"), (1, "#E3E9F4")])
    for s in shapes:
        svg.add(styled(s.replace('fill="none"', ""), fill=grad))
    svg.add(path("M44 44 V60 M60 48 V62 M74 54 V64", stroke="#B7C3D9", sw=2.5))
    svg.add(ellipse(31, 14, 4, 6, fill="#FFFFFF"))
    return svg


@sprite(A, "glow", note="soft round glow behind rewards (tint it with the image colour)")
def glow():
    svg = Svg(256, 256)
    svg.add(circle(128, 128, 128, fill=svg.rad([(0, "#FFFFFF", 0.95), (0.35, "#FFF6C0", 0.7), (1, "#FFE27A", 0)])))
    return svg


@sprite(A, "light_rays", note="turning sunburst behind big rewards (rotate it)")
def light_rays():
    svg = Svg(512, 512)
    svg.add(*rays(svg, 256, 256, 30, 256, 16, "#FFF1A6", op0=0.75))
    svg.add(circle(256, 256, 120, fill=svg.rad([(0, "#FFFFFF", 0.8), (1, "#FFF1A6", 0)])))
    return svg


@sprite(A, "shine", note="twinkle sparkle for highlights")
def shine():
    svg = Svg(96, 96)
    svg.add(circle(48, 48, 30, fill=svg.rad([(0, "#FFFFFF", 0.8), (1, "#FFF6C0", 0)])))
    svg.add(sparkle(48, 48, 44, "#FFFFFF"))
    svg.add(sparkle(48, 48, 22, "#FFF6C0"))
    svg.add(sparkle(78, 20, 9, "#FFFFFF"))
    return svg
