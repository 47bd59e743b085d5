#!/usr/bin/env python3
"""Writes the object templates of the daily features: the sign-in calendar (UI/Signin), the
daily tasks (UI/Task) and the fly box reward (UI/FlyBox). Layout numbers live here, so that a
change of the card grid or the line spacing is made once.

usage: tools/ui/make_feature_views.py [--out RESOURCES_DIR]"""

import argparse
import os
import sys
from collections import OrderedDict as O

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "views"))
import viewkit  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def rect(pos=(0, 0), size=(0, 0), anchor=None):
    r = O()
    if anchor:
        r["anchorMin"], r["anchorMax"] = list(anchor[0]), list(anchor[1])
    r["anchoredPosition"] = list(pos)
    r["sizeDelta"] = list(size)
    return r


FILL = ((0, 0), (1, 1))


def image(sprite, raycast=False, **extra):
    p = O([("sprite", sprite), ("raycastTarget", raycast)])
    p.update(extra)
    return O([("type", "Image"), ("properties", p)])


def node(name, pos=(0, 0), size=(0, 0), components=(), children=(), anchor=None, active=True):
    return viewkit.node(name, rect(pos, size, anchor), components, children, None if active else False)


def label(name, pos, size, font, color, text_id=None, outline=None, text="", align=None, wrap=True):
    p = O([("text", text), ("fontSize", font), ("color", color), ("raycastTarget", False)])
    if align:
        p["alignment"] = align
    if not wrap:
        p["wrap"] = False
    comps = [O([("type", "Label"), ("properties", p)])]
    if outline:
        comps.append(O([("type", "Outline"), ("properties", O([("effectColor", outline), ("effectDistance", 2)]))]))
    if text_id:
        comps.append(O([("type", "LanguageComponent"), ("properties", O([("normalID", text_id)]))]))
    return node(name, pos, size, comps)


def button(name, pos, size, sprite, children=(), sound=None, sliced=None):
    img = image(sprite, True, **({"type": "Sliced", "border": sliced} if sliced else {}))
    btn = O([("type", "ButtonAnimated")])
    if sound is not None:
        btn["properties"] = O([("clickSound", sound)])
    return node(name, pos, size, [img, btn], children)


# The ribbon's folded ends take about 53 px on each side: the title stays on one line on the
# ribbon's face, shrinking when it is long.
RIBBON_TEXT_MARGIN = 70


def title(text_id, width=540):
    return node("Title", (0, 0), (width, 124),
                [image("Atlas/CommonUI#panel_title", type="Sliced", border=[130, 0, 130, 0])],
                [label("Text", (0, 10), (width - 2 * RIBBON_TEXT_MARGIN, 90), 44, "#FFFFFF", text_id, "#953400",
                       wrap=False)],
                anchor=((0.5, 1), (0.5, 1)))


def close_button():
    return node("BtnClose", (-28, -14), (84, 84),
                [image("Atlas/CommonUI#btn_close", True), O([("type", "ButtonAnimated")])],
                anchor=((1, 1), (1, 1)))


def countdown(pos, width):
    return node("Countdown", pos, (width, 50), [], [
        node("Icon", (-225, 0), (44, 44), [image("Atlas/CommonUI#Ic_clock", preserveAspect=True)]),
        label("Caption", (-100, 0), (180, 46), 28, "#2A3A66", "10023", align="MiddleRight"),
        node("LblCountdown", (85, 0), (170, 46), [
            O([("type", "Label"), ("properties", O([("text", "00:00:00"), ("fontSize", 30), ("color", "#E4429A"),
                                                   ("raycastTarget", False), ("alignment", "MiddleLeft")]))]),
            O([("type", "MidnightCountdown")])])])


def view(component, panel_size, children):
    return O([("template", "Mox/ViewRoot"), ("components", [component]),
              ("children", [node("Panel", (0, 0), panel_size,
                                 [image("Atlas/CommonUI#panel_popup", True, type="Sliced", border=[84, 92, 84, 84])],
                                 children)])])


# ---- sign-in -------------------------------------------------------------------------------

def signin_reward_item():
    return node("SigninRewardItem", (0, 0), (110, 110), [O([("type", "SigninRewardItem")])], [
        node("Light", (0, 8), (130, 130), [image("Atlas/CommonUI#glow")], active=False),
        node("Icon", (0, 18), (80, 80), [image("Atlas/CommonUI#Ic_coin_b", preserveAspect=True)]),
        label("LblReward", (0, -30), (150, 40), 26, "#FFFFFF", outline="#2A3A66", text="0", wrap=False)])


def signin_item(name, pos, big):
    w, h = (310, 180) if big else (150, 180)
    props = O([("isBigItem", big), ("lineSpacing", 110 if big else 105), ("twoLineScale", 1 if big else 0.85),
               ("preItem", "UI/Signin/SigninRewardItem")])
    bg = image("Atlas/SigninUI#signin_normal", **({"type": "Sliced", "border": [40, 40, 40, 48]} if big else {}))
    return node(name, pos, (w, h), [O([("type", "SigninItem"), ("properties", props)])], [
        node("Light", (0, 0), (w + 50, h + 50), [image("Atlas/SigninUI#signin_light", type="Sliced",
                                                      border=[60, 60, 60, 60])], active=False),
        node("Bg", (0, 0), (w, h), [bg]),
        node("Contaniner", (0, 4), (w, 110)),  # the reward icons, under the day's title
        label("LblDay", (0, 66), (w - 20, 40), 26, "#FFFEFE", "10015", "#26C4DD"),
        node("PnlFinsh", (0, 0), (w, h), [image("Atlas/SigninUI#signin_done", type="Sliced",
                                                border=[40, 40, 40, 48])] if big else
             [image("Atlas/SigninUI#signin_done")], [
            label("Text", (0, -66), (w - 10, 36), 24, "#1FA33E", "10051", "#FFFFFF")], active=False),
        node("BtnSignin", (0, 0), (w, h), [image("", True, color="#FFFFFF00"),
                                           O([("type", "ButtonAnimated"), ("properties", O([("clickSound", "")]))])], [
            node("LblGet", (0, -68), (min(w - 20, 140), 44), [
                image("Atlas/CommonUI#btn_green", type="Sliced", border=[40, 44, 40, 36])], [
                label("Text", (0, 2), (130, 40), 26, "#FFFFFF", "10019", "#0F6428")], active=False)]),
        button("PnlRetroactive", (0, -70), (min(w - 10, 140), 48), "Atlas/CommonUI#btn_orange", [
            node("Icon", (-50, 2), (30, 30), [image("Atlas/CommonUI#Ic_video", preserveAspect=True)]),
            label("Text", (12, 2), (108, 40), 17, "#FFFFFF", "10020", "#953400")],
            sound="", sliced=[40, 44, 40, 36]),
        node("Reddot", (w / 2 - 20, h / 2 - 20), (32, 32), [image("Atlas/CommonUI#red_dot")], active=False)])


def signin_view():
    cards = []
    xs = [-240, -80, 80, 240]
    for k in range(4):
        cards.append(signin_item("Day%d" % (k + 1), (xs[k], 150), False))
    for k in range(2):
        cards.append(signin_item("Day%d" % (k + 5), (xs[k], -60), False))
    cards.append(signin_item("Day7", (160, -60), True))
    return view(O([("type", "SigninView")]), (680, 760), [
        title("10018"),
        node("Container", (0, 20), (640, 460), [], cards),
        countdown((0, -300), 560),
        close_button()])


# ---- tasks ---------------------------------------------------------------------------------

def task_item():
    return node("TaskItem", (0, 0), (640, 150), [O([("type", "TaskItem")])], [
        node("Bg", (0, 0), (640, 150), [image("Atlas/TaskUI#Bar_dailytips01", type="Sliced",
                                              border=[60, 60, 60, 50])]),
        node("Icon", (-255, 4), (80, 80), [image("Atlas/TaskUI#Ic_task_play", preserveAspect=True)]),
        label("LblTitle", (-60, 32), (300, 44), 30, "#2A3A66", "10022", align="MiddleLeft"),
        node("PnlProgress", (-60, -22), (300, 32), [image("Atlas/TaskUI#task_bar_bg", type="Sliced",
                                                          border=[16, 0, 16, 0])], [
            node("Progress", (0, 0), (292, 24), [image("Atlas/TaskUI#task_bar_fill", type="Filled",
                                                       fillMethod="Horizontal", fillAmount=0)]),
            label("LblProgress", (0, 0), (280, 30), 22, "#FFFFFF", outline="#2A3A66", text="0/1")]),
        node("RewardIcon", (130, 10), (70, 70), [image("Atlas/CommonUI#Ic_coin_b", preserveAspect=True)]),
        label("LblReward", (130, -42), (120, 36), 24, "#2A3A66", text="0"),
        button("BtnReceive", (236, 0), (150, 70), "Atlas/TaskUI#btn_claim_grey", [
            label("Text", (0, 3), (144, 50), 24, "#FFFFFF", "10019", "#0F6428")], sliced=[40, 44, 40, 36]),
        node("Finsh", (236, 0), (110, 110), [image("Atlas/TaskUI#task_done")], [
            label("Text", (0, -2), (120, 36), 18, "#1FA33E", "10051", "#FFFFFF")], active=False),
        node("Reddot", (295, 28), (36, 36), [image("Atlas/CommonUI#red_dot")], active=False)])


def task_view():
    return view(O([("type", "TaskView"), ("properties", O([("preItem", "UI/Task/TaskItem"),
                                                          ("content", "Panel/Content"),
                                                          ("lineSpacing", 160)]))]),
                (700, 1040), [
        title("10021"),
        node("Content", (0, 30), (640, 800)),
        countdown((0, -460), 560),
        close_button()])


# ---- fly box -------------------------------------------------------------------------------

def flybox_reward_view():
    return view(O([("type", "FlyBoxRewardView")]), (600, 640), [
        title("10040", 480),  # narrower than the panel: clear of the close button
        node("Rays", (0, 90), (360, 360), [image("Atlas/CommonUI#light_rays")]),
        node("Icon", (0, 100), (200, 200), [image("Atlas/CommonUI#Ic_cash_b", preserveAspect=True)]),
        label("LblReward", (0, -40), (480, 70), 52, "#FFE14D", outline="#953400", text="+0"),
        label("Message", (0, -110), (500, 70), 26, "#2A3A66", "10041"),
        button("BtnReceive", (0, -215), (380, 100), "Atlas/CommonUI#btn_green", [
            node("Icon", (-140, 4), (52, 52), [image("Atlas/CommonUI#Ic_video", preserveAspect=True)]),
            label("Text", (24, 4), (270, 70), 30, "#FFFFFF", "10053", "#0F6428")], sliced=[40, 44, 40, 36]),
        close_button()])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(ROOT, "resources"))
    args = ap.parse_args()
    files = {
        "UI/Signin/SigninView.json": signin_view(),
        "UI/Signin/SigninRewardItem.json": signin_reward_item(),
        "UI/Task/TaskView.json": task_view(),
        "UI/Task/TaskItem.json": task_item(),
        "UI/FlyBox/FlyBoxRewardView.json": flybox_reward_view(),
    }
    for rel, tree in files.items():
        viewkit.write(os.path.join(args.out, rel), tree)
    print("make_feature_views: wrote %d templates" % len(files))


if __name__ == "__main__":
    main()
