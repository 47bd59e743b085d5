#!/usr/bin/env python3
"""Writes the mock screen layouts of tools/art/mocks/ that contact-sheet.sh renders: the main
view, a level with one and with four cards, the settlement, the shop, the prize wheel and a
task list, laid out with the kit's sprites at the 720x1280 reference size. They are for
judging the art together (colours, sizes, slices, label space); the real layouts are the
view templates.

usage: tools/art/make_mocks.py"""

import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "mocks")
L, C = "Atlas/LevelUI#", "Atlas/CommonUI#"
INK = "#2A3A66"
WHITE, OUTLINE = "#FFFFFF", "#1D2F6F"


def card(lines, x, y, k, seed, marked=(), finished=(), hint=None, rewards=None):
    """One bingo card at (x, y) scaled by k; cells given as (column, row)."""
    rng = random.Random(seed)
    cols = [sorted(rng.sample(range(1 + 15 * c, 16 + 15 * c), 5)) for c in range(5)]
    rewards = rewards or {}
    lines.append("sprite %sbg %d %d %d %d" % (L + "card_", x, y, 560 * k, 648 * k))
    for c, ch in enumerate("BINGO"):
        lines.append("sprite %sletter_%s %d %d %d %d" % (L, ch, x + k * (20 + 105 * c + 4), y + k * 4, 92 * k, 92 * k))
    for c in range(5):
        for r in range(5):
            cx, cy = x + k * (20 + 105 * c), y + k * (100 + 105 * r)
            s = 100 * k
            if (c, r) == (2, 2):
                lines.append("sprite %scell_free %d %d %d %d" % (L, cx, cy, s, s))
                continue
            if (c, r) in finished:
                lines.append("sprite %scell_finish %d %d %d %d" % (L, cx, cy, s, s))
            elif (c, r) in marked:
                lines.append("sprite %scell_normal %d %d %d %d" % (L, cx, cy, s, s))
                lines.append("sprite %scell_star %d %d %d %d" % (L, cx, cy, s, s))
            else:
                lines.append("sprite %scell_normal %d %d %d %d" % (L, cx, cy, s, s))
                lines.append('text "%d" %d %d %d %s' % (cols[c][r], cx + s / 2, cy + s * 0.47, 44 * k, INK))
                if (c, r) == hint:
                    lines.append("sprite %scell_light %d %d %d %d" % (L, cx, cy, s, s))
                if (c, r) in rewards:
                    lines.append("sprite %sIc_card_%s %d %d %d %d" % (L, rewards[(c, r)], cx + s * 0.56, cy + s * 0.54,
                                                                      44 * k, 44 * k))


def level_top(lines, history=("I", "G", "B", "O")):
    lines.append("canvas 720 1280 #000000")
    lines.append("sprite Atlas/Background#bg_level 0 0")
    lines.append("sprite %sbtn_exit 18 34" % L)
    lines.append("slice %sball_track 120 30 580 124 62 0 62 0" % L)
    lines.append("sprite %sball_holder 118 17" % L)
    lines.append("sprite %sball_countdown 118 17" % L)
    lines.append("sprite %sIc_balls_N 143 42" % L)
    lines.append('text "42" 193 98 34 %s' % INK)
    for i, ch in enumerate(history):
        x = 290 + i * 98
        lines.append("sprite %sball_slot %d 48" % (L, x))
        lines.append("sprite %sIc_balls_%s %d %d 80 80" % (L, ch, x + 4, 52))
        lines.append('text "%d" %d %d 26 %s' % ({"B": 7, "I": 22, "G": 51, "O": 68}[ch], x + 44, 97, INK))
    lines.append("slice %sball_count_bg 18 190 130 56 28 0 28 0" % L)
    lines.append('text "18" 100 215 28 %s %s' % (WHITE, OUTLINE))
    lines.append("sprite %sreward_bar_bg 170 194" % L)
    lines.append("fillh %sreward_bar_fill 176 200 0.66" % L)
    lines.append("sprite %sreward_slot 596 164" % L)
    lines.append("sprite %sIc_loadr_coin02 606 174" % (C))


def level_bottom(lines):
    lines.append("sprite %sbtn_speed_mid 30 1170" % L)
    lines.append('text "2X" 130 1204 30 %s %s' % (WHITE, "#953400"))
    lines.append("slice %sbtn_blue 460 1166 230 84 44 48 44 40" % C)
    lines.append('text "AUTO" 575 1202 30 %s %s' % (WHITE, "#0E3F93"))


def write(name, lines):
    with open(os.path.join(OUT, name + ".layout"), "w") as fp:
        fp.write("# mock: %s (written by make_mocks.py)\n" % name)
        fp.write("\n".join(lines) + "\n")


def level_one():
    lines = []
    level_top(lines)
    card(lines, 52, 290, 1.1, 3, marked={(0, 1), (1, 3), (3, 0), (4, 4), (2, 0)},
         finished={(0, 2), (1, 2), (3, 2), (4, 2)}, hint=(3, 3), rewards={(1, 1): "coin", (4, 0): "cash",
                                                                         (0, 4): "wincard"})
    lines.append("slice %sline_highlight 40 %d 640 130 56 0 56 0" % (L, 290 + 1.1 * (100 + 210) - 10))
    level_bottom(lines)
    write("level-one-card", lines)


def level_four():
    lines = []
    level_top(lines)
    k = 0.6
    for i, (x, y) in enumerate(((16, 290), (368, 290), (16, 700), (368, 700))):
        card(lines, x, y, k, 10 + i, marked={(0, i), (1, 2), (3, 4 - i)}, hint=(4, 1) if i == 1 else None,
             rewards={(2, 1): "coin"} if i % 2 == 0 else {(3, 3): "cash"})
    lines.append("sprite %sbingo_banner %d %d" % (L, 70, 560))
    level_bottom(lines)
    write("level-four-cards", lines)


def main_view():
    lines = ["canvas 720 1280 #000000", "sprite Atlas/Background#bg_main 0 0"]
    for x, icon, count in ((20, "Ic_coin", "12,480"), (260, "Ic_cash", "$ 8.25"), (500, "Ic_ticket", "26")):
        lines.append("slice %scurrency_bar %d 30 200 60 34 0 34 0" % (C, x + 10))
        lines.append("sprite %s%s %d 26" % (C, icon, x - 8))
        lines.append('text "%s" %d 57 26 %s %s' % (count, x + 120, WHITE, OUTLINE))
    lines.append("sprite %sbtn_plus %d 34" % (C, 668))
    for i, (icon, label) in enumerate((("Ic_signin", "Sign in"), ("Ic_task", "Tasks"), ("Ic_giftbox_ready", "03:12"),
                                       ("Ic_help", "Guide"))):
        y = 140 + i * 150
        lines.append("sprite %s%s 16 %d" % (C, icon, y))
        lines.append('text "%s" 76 %d 22 %s %s' % (label, y + 124, WHITE, OUTLINE))
    lines.append("sprite %sred_dot 104 %d" % (C, 146))
    for i, (icon, label) in enumerate((("Ic_shop", "Shop"), ("Ic_slot", "Slot"), ("Ic_cashout", "Cash out"),
                                       ("Ic_setting", "Settings"))):
        y = 140 + i * 150
        lines.append("sprite %s%s 584 %d" % (C, icon, y))
        lines.append('text "%s" 644 %d 22 %s %s' % (label, y + 124, WHITE, OUTLINE))
    lines.append("sprite %sIc_flybox 480 700 110 110" % C)
    lines.append("sprite %sglow 232 280" % C)
    lines.append("sprite %sbingo_banner 70 300" % L)
    lines.append("sprite %scard_bg 190 560 336 389" % L)
    lines.append("sprite %scard_bg 230 540 336 389" % L)
    for i, (n, sel) in enumerate(((1, False), (2, True), (4, False))):
        x = 60 + i * 206
        lines.append("sprite %stab_%s %d 990" % (C, "select" if sel else "normal", x))
        lines.append('text "%d Cards" %d 1028 26 %s' % (n, x + 90, "#7A3A00" if sel else "#1D2F6F"))
    lines.append("slice %sbtn_green 160 1100 400 120 44 48 44 40" % C)
    lines.append('text "PLAY" 360 1150 46 %s %s' % (WHITE, "#0F6428"))
    lines.append("sprite %sIc_ticket 455 1126 52 52" % C)
    lines.append('text "x2" 525 1150 30 %s %s' % (WHITE, "#0F6428"))
    lines.append("sprite %sfinger 520 1170" % C)
    write("main-view", lines)


def popup(lines, x, y, w, h, title):
    lines.append("sprite %spanel_dim 0 0 720 1280" % C)
    lines.append("slice %spanel_popup %d %d %d %d 84 92 84 84" % (C, x, y, w, h))
    lines.append("slice %spanel_title %d %d %d 124 130 0 130 0" % (C, x + 60, y - 50, w - 120))
    lines.append('text "%s" %d %d 40 %s %s' % (title, x + w / 2, y + 6, WHITE, "#953400"))
    lines.append("sprite %sbtn_close %d %d" % (C, x + w - 70, y - 20))


def settle():
    lines = ["canvas 720 1280 #000000", "sprite Atlas/Background#bg_level 0 0"]
    popup(lines, 50, 300, 620, 660, "VICTORY")
    lines.append("sprite %slight_rays 104 320" % C)
    lines.append("sprite %sIc_cash_b 260 420" % C)
    lines.append('text "+ $0.36" 360 650 48 %s %s' % (WHITE, "#17602A"))
    lines.append("sprite %sgauge_bar 92 700" % L)
    lines.append("sprite %sgauge_pointer %d 660" % (L, 92 + 20 + 71 * 3 + 36 - 30 + 40))
    lines.append("slice %sbtn_orange 110 830 240 96 44 48 44 40" % C)
    lines.append("sprite %sIc_video 130 845 52 52" % C)
    lines.append('text "x4 $1.44" 258 874 28 %s %s' % (WHITE, "#953400"))
    lines.append("slice %sbtn_green 370 830 240 96 44 48 44 40" % C)
    lines.append('text "Claim" 490 874 32 %s %s' % (WHITE, "#0F6428"))
    write("settlement", lines)


def shop():
    lines = ["canvas 720 1280 #000000", "sprite Atlas/Background#bg_main 0 0"]
    popup(lines, 30, 200, 660, 900, "SHOP")
    offers = [("Ic_tickets_s", "X1", "btn_yellow", "Ic_video", "Free"), ("Ic_tickets_m", "X5", "btn_green", "Ic_coin", "500"),
              ("Ic_tickets_l", "X12", "btn_green", "Ic_cash", "2"), ("Ic_tickets_m", "X6", "btn_grey", "Ic_coin", "900"),
              ("Ic_tickets_l", "X15", "btn_green", "Ic_coin", "1500"), ("Ic_tickets_s", "X2", "btn_grey", "Ic_cash", "5")]
    for i, (icon, amount, btn, cur, cost) in enumerate(offers):
        x, y = 66 + (i % 3) * 200, 300 + (i // 3) * 360
        lines.append("slice Atlas/ShopUI#shop_item_bg %d %d 190 320 48 56 48 48" % (x, y))
        lines.append("sprite Atlas/ShopUI#shop_ray %d %d 150 150" % (x + 20, y + 20))
        lines.append("sprite Atlas/ShopUI#%s %d %d" % (icon, x + 5, y + 20))
        lines.append('text "%s" %d %d 34 %s %s' % (amount, x + 95, y + 196, WHITE, "#1D2F6F"))
        lines.append("slice %s%s %d %d 170 80 40 44 40 36" % (C, btn, x + 10, y + 228))
        lines.append("sprite %s%s %d %d 44 44" % (C, cur, x + 26, y + 244))
        lines.append('text "%s" %d %d 28 %s %s' % (cost, x + 110, y + 262, WHITE, "#1E75C0" if btn != "btn_grey" else "#5C5C5C"))
        if btn == "btn_grey":
            lines.append("slice Atlas/ShopUI#shop_gray %d %d 190 320 48 56 48 48" % (x, y))
        if i == 2:
            lines.append("sprite Atlas/ShopUI#shop_badge %d %d" % (x + 110, y - 20))
            lines.append('text "BEST" %d %d 20 %s' % (x + 158, y + 28, WHITE))
    write("shop", lines)


def wheel():
    lines = ["canvas 720 1280 #000000", "sprite Atlas/Background#bg_level 0 0",
             "sprite Atlas/TurntableUI#wheel_stand 200 860", "sprite Atlas/TurntableUI#wheel_base 60 320",
             "sprite Atlas/TurntableUI#wheel_select 60 320"]
    import math
    items = ["Ic_coin_b", "Ic_cash_b", "Ic_ticket_b", "Ic_coins_b", "Ic_cash_b", "Ic_coin_b", "Ic_ticket_b", "Ic_star_b"]
    labels = ["x200", "$0.5", "x2", "x800", "$1", "x100", "x5", "x1"]
    for i, (ic, lb) in enumerate(zip(items, labels)):
        a = math.radians(i * 45 - 90)
        cx, cy = 360 + 170 * math.cos(a), 620 + 170 * math.sin(a)
        lines.append("sprite %s%s %d %d 70 70" % (C, ic, cx - 35, cy - 50))
        lines.append('text "%s" %d %d 24 %s %s' % (lb, cx, cy + 32, WHITE, "#7A2A7A"))
    lines.append("sprite Atlas/TurntableUI#wheel_hub 285 545")
    lines.append("sprite Atlas/TurntableUI#wheel_pointer 310 250")
    write("wheel", lines)


def tasks():
    lines = ["canvas 720 1280 #000000", "sprite Atlas/Background#bg_main 0 0"]
    popup(lines, 30, 200, 660, 900, "DAILY TASKS")
    for i in range(4):
        y = 290 + i * 170
        done = i == 0
        lines.append("slice Atlas/TaskUI#task_row_%s 60 %d 600 150 60 60 60 50" % ("done" if done else "bg", y))
        lines.append("sprite Atlas/TaskUI#Ic_task_play 80 %d" % (y + 30))
        lines.append('text "Play %d levels" 270 %d 26 %s' % ((i + 1) * 2, y + 40, INK))
        lines.append("sprite Atlas/TaskUI#task_bar_bg 180 %d" % (y + 70))
        lines.append("fillh Atlas/TaskUI#task_bar_fill 184 %d %s" % (y + 74, [1, 1, 0.5, 0.2][i]))
        lines.append('text "%d/%d" 340 %d 20 %s %s' % ([2, 4, 3, 2][i], (i + 1) * 2, y + 86, WHITE, OUTLINE))
        lines.append("sprite %sIc_coin 530 %d 44 44" % (C, y + 18))
        lines.append('text "500" 600 %d 24 %s' % (y + 40, INK))
        if done:
            lines.append("sprite Atlas/TaskUI#task_done 520 %d" % (y + 40))
        else:
            btn = "btn_claim" if i == 1 else "btn_claim_grey"
            lines.append("slice Atlas/TaskUI#%s 500 %d 140 70 40 44 40 36" % (btn, y + 66))
            lines.append('text "Claim" 570 %d 24 %s %s' % (y + 98, WHITE, "#0F6428" if i == 1 else "#59626F"))
    write("tasks", lines)


def signin():
    lines = ["canvas 720 1280 #000000", "sprite Atlas/Background#bg_main 0 0"]
    popup(lines, 30, 220, 660, 820, "DAILY BONUS")
    for i in range(7):
        kind = "finish" if i < 2 else ("receive" if i == 2 else "normal")
        if i < 6:
            x, y, w = 70 + (i % 3) * 200, 310 + (i // 3) * 220, 180
        else:
            x, y, w = 70, 750, 580
        if i == 2:
            lines.append("sprite Atlas/SigninUI#signin_light %d %d %d %d" % (x - 10, y - 14, w + 20, 228))
        lines.append("slice Atlas/SigninUI#signin_%s %d %d %d 200 40 40 40 48" % (kind, x, y, w))
        lines.append('text "Day %d" %d %d 24 %s' % (i + 1, x + w / 2, y + 22, WHITE))
        icon = ("Atlas/CommonUI#Ic_coin_b", "Atlas/CommonUI#tickets", "Atlas/CommonUI#Ic_cash_b")[i % 3]
        lines.append("sprite %s %d %d 90 80" % (icon, x + w / 2 - 45, y + 70))
        lines.append('text "%s" %d %d 26 %s' % (("500", "x3", "$1")[i % 3], x + w / 2, y + 170, INK))
        if i < 2:
            lines.append("slice Atlas/SigninUI#signin_done %d %d %d 200 40 40 40 48" % (x, y, w))
    write("signin", lines)


def main():
    os.makedirs(OUT, exist_ok=True)
    for fn in (main_view, level_one, level_four, settle, shop, wheel, tasks, signin):
        fn()


if __name__ == "__main__":
    main()
