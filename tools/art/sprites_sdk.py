"""Sprites of the reward SDK's cash-out views, MoxSDK/Sprites/Withdraw: the payment-channel
icons and gear-card backgrounds named by the payment settings (two channels per language),
the condition icons of the SDK icon table, and the two lights of the accelerate game."""

from registry import sprite, add
from svgkit import (Svg, fam, group, rect, circle, ellipse, path, poly, candy_rect, glossy_disc, star_shape,
                    star_points, pts_d, sparkle, glyph_mark, soft_shadow, lighten, darken, mix, f)
import icons
from icons import icon_svg

WD = "MoxSDK/Sprites/Withdraw"

# Channel name -> (colour family, mark drawn on its icon).
CHANNELS = {
    "paypal": ("blue", "wallet"), "cashapp": ("green", "dollar"),
    "alipay": ("blue", "shield"), "wechat": ("green", "bubble"),
    "dana": ("blue", "wallet"), "gopay": ("teal", "bolt"),
    "pix": ("teal", "diamond"), "picpay": ("green", "phone"),
    "truemoney": ("orange", "wallet"), "promptpay": ("navy", "bolt"),
}


def _mark(kind):
    """A white mark in a 100-unit box, centred at (50, 50)."""
    w = "#FFFFFF"
    if kind == "wallet":
        return [rect(24, 32, 52, 38, 8, fill=w), rect(56, 44, 24, 16, 6, fill="#FFFFFF", stroke="#1A2240", sw=3,
                                                       sop=0.35), circle(64, 52, 3.5, fill="#1A2240", fop=0.45)]
    if kind == "dollar":
        return [glyph_mark("$", 32, 22, 56, w, pen=18)]
    if kind == "shield":
        return [path("M50 22 L74 30 V50 C74 64 62 74 50 80 C38 74 26 64 26 50 V30 Z", fill=w)]
    if kind == "bubble":
        return [ellipse(46, 46, 24, 19, fill=w), path("M34 60 L30 74 L46 62 Z", fill=w),
                ellipse(60, 58, 16, 13, fill=w, fop=0.85)]
    if kind == "bolt":
        return [path("M56 20 L32 54 H48 L42 80 L68 44 H52 Z", fill=w, stroke=w, sw=3)]
    if kind == "diamond":
        return [path("M50 22 L76 50 L50 78 L24 50 Z", fill=w)]
    return [rect(36, 22, 28, 56, 7, fill=w), rect(41, 30, 18, 34, 2, fill="#1A2240", fop=0.3),
            circle(50, 70, 3, fill="#1A2240", fop=0.4)]


def _pay_icon(color, kind):
    def draw(svg):
        return glossy_disc(svg, 50, 50, 42, color, outline=4) + _mark(kind)
    return lambda: icon_svg(72, 72, draw)


def _card_bg(color):
    def build():
        w, h = 680, 150
        svg = Svg(w, h)
        c = fam(color)
        svg.add(rect(2, 10, w - 4, h - 12, 30, fill=c["rim"], fop=0.55))
        svg.add(rect(2, 2, w - 4, h - 12, 30, fill="#FFFFFF"))
        svg.add(rect(7, 7, w - 14, h - 22, 25, fill=svg.lin([(0, lighten(c["light"], 0.55)), (0.6, lighten(c["light"], 0.25)),
                                                              (1, c["light"])])))
        # The gear's block on the left holds the longest amounts ("+16000000.00Rp") at a readable size.
        svg.add(rect(7, 7, 190, h - 22, 25, fill=svg.lin([(0, c["base"]), (1, c["deep"])])))
        svg.add(rect(160, 7, 37, h - 22, 0, fill=svg.lin([(0, c["base"]), (1, c["deep"])])))
        svg.add(rect(18, 12, w - 36, 18, 9, fill="#FFFFFF", fop=0.5))
        return svg
    return build


for _name, (_color, _kind) in CHANNELS.items():
    add(WD, "pay_" + _name, _pay_icon(_color, _kind), note="payment channel icon (CashStyle.iconPay)")
    add(WD, "card_" + _name, _card_bg(_color), border=(170, 40, 60, 40),
        note="gear card background of the channel (CashStyle.cardBg); amount panel on its left 150 px")


# ---- condition icons (SDKResources iconConfig 1-5) ---------------------------------------------

@sprite(WD, "cond_bingo", note="condition icon: play bingo games (icon 1)")
def cond_bingo():
    def draw(svg):
        return glossy_disc(svg, 50, 50, 40, "blue") + [circle(50, 54, 22, fill="#FFFFFF"),
                                                      glyph_mark("B", 38, 40, 28, "#1763D6", pen=16)]
    return icon_svg(88, 88, draw)


@sprite(WD, "cond_slot", note="condition icon: spin the slot machine (icon 2)")
def cond_slot():
    def draw(svg):
        r = fam("red")
        out = [soft_shadow(50, 88, 36, 5), rect(12, 18, 76, 66, 14, fill="#FFFFFF")]
        out.append(rect(16, 22, 68, 58, 11, fill=svg.lin([(0, r["light"]), (0.5, r["base"]), (1, r["deep"])])))
        for i in range(3):
            out.append(rect(21 + i * 20, 34, 18, 32, 4, fill="#FFFFFF"))
            out.append(glyph_mark("7", 24 + i * 20, 38, 22, "#D81E48", pen=16))
        out.append(rect(20, 25, 60, 8, 4, fill="#FFFFFF", fop=0.45))
        return out
    return icon_svg(88, 88, draw)


@sprite(WD, "cond_video", note="condition icon: watch videos (icon 3)")
def cond_video():
    return icon_svg(88, 88, lambda svg: icons.video(svg))


@sprite(WD, "cond_luckycard", note="condition icon: win the lucky card game (icon 4)")
def cond_luckycard():
    def draw(svg):
        p = fam("purple")
        out = [soft_shadow(50, 88, 30, 5), rect(22, 10, 56, 78, 10, fill="#FFFFFF")]
        out.append(rect(26, 14, 48, 70, 8, fill=svg.lin([(0, p["light"]), (0.5, p["base"]), (1, p["deep"])])))
        out += star_shape(svg, 50, 50, 18, "gold", outline=3, shadow=False)
        out.append(sparkle(68, 24, 6))
        return out
    return icon_svg(88, 88, draw)


@sprite(WD, "cond_task", note="condition icon: claim task rewards (icon 5)")
def cond_task():
    def draw(svg):
        o = fam("orange")
        out = [soft_shadow(50, 88, 30, 5), rect(20, 14, 60, 74, 10, fill="#FFFFFF")]
        out.append(rect(24, 18, 52, 66, 8, fill=svg.lin([(0, "#FFFFFF"), (1, "#FCE9CC")])))
        out.append(rect(36, 8, 28, 16, 6, fill=svg.lin([(0, o["light"]), (1, o["deep"])])))
        for i in range(3):
            out.append(rect(32, 34 + i * 16, 10, 10, 2, fill=o["base"]))
            out.append(rect(46, 36 + i * 16, 22, 6, 3, fill="#98A3B3"))
        out.append(path("M30 40 L35 45 L46 32", stroke="#1FA33E", sw=5))
        return out
    return icon_svg(88, 88, draw)


# ---- accelerate lights --------------------------------------------------------------------------

def _light(color, lit):
    def build():
        svg = Svg(120, 120)
        c = fam(color)
        if lit:
            svg.add(circle(60, 60, 58, fill=svg.rad([(0, c["light"], 0.9), (0.6, c["base"], 0.45), (1, c["base"], 0)])))
            svg.add(*glossy_disc(svg, 60, 60, 40, color, outline=5))
        else:
            svg.add(circle(60, 60, 45, fill="#FFFFFF", fop=0.7))
            svg.add(circle(60, 60, 40, fill=mix(c["deep"], "#2A3A66", 0.55)))
            svg.add(ellipse(50, 42, 20, 9, fill="#FFFFFF", fop=0.18))
        return svg
    return build


for _color in ("green", "red"):
    add(WD, "light_%s_on" % _color, _light(_color, True), note="accelerate game: the %s light, shown" % _color)
    add(WD, "light_%s_off" % _color, _light(_color, False), note="accelerate game: the %s light, off" % _color)
