#!/usr/bin/env python3
"""Writes the level views' object templates (resources/UI/Level/*.json): the level view with
its card slots for one, two and four cards, the card, cell and ball parts, the exit dialog,
the settlement with its multiplier gauge and the turntable prize view.

Positions are laid out in screen pixels of the 720 x 1280 design (top-left origin, y down)
and converted to rect transforms relative to the parent's centre. Run it from anywhere:
    python3 tools/level/make_level_templates.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "views"))
import viewkit  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "UI", "Level")
L = "Atlas/LevelUI#"
C = "Atlas/CommonUI#"
INK = "#2A3A66"


def rect_in(parent, x, y, w, h, **extra):
    """A rect for a box at screen (x, y, w, h) inside a parent box given as (x, y, w, h)."""
    px, py, pw, ph = parent
    r = {"anchoredPosition": [round(x + w / 2 - (px + pw / 2), 2), round((py + ph / 2) - (y + h / 2), 2)],
         "sizeDelta": [w, h]}
    r.update(extra)
    return r


def local(x, y, w, h, **extra):
    r = {"anchoredPosition": [x, y], "sizeDelta": [w, h]}
    r.update(extra)
    return r


STRETCH = viewkit.STRETCH
SCREEN = (0, 0, 720, 1280)


def image(sprite, **props):
    p = {"sprite": sprite}
    p.update(props)
    return {"type": "Image", "properties": p}


label = viewkit.label
node = viewkit.node


def button(name, rect, sprite, text, size, outline, extra_children=None, text_rect=None):
    kids = list(extra_children or [])
    kids.append(node("Text", text_rect or dict(STRETCH), label(text, size, "#FFFFFF", outline)))
    return node(name, rect, [image(sprite, type="Sliced", border=[44, 48, 44, 40]), {"type": "Button"}], kids)


def write(name, tree):
    viewkit.write(os.path.join(ROOT, name + ".json"), tree)


# ---- the cell, the card and the ball --------------------------------------------------------
CELL = 110
write("Cell", {
    "name": "Cell",
    "rect": {"sizeDelta": [CELL, CELL]},
    "components": [
        image(L + "cell_normal"),
        {"type": "Button"},
        {"type": "Animator", "properties": {"states": [
            {"name": "light", "length": 0.8, "loop": True,
             "sprites": [L + "cell_light"],
             "scale": [[0, 1, 1], [0.4, 1.08, 1.08], [0.8, 1, 1]]},
            {"name": "empty", "length": 0.1, "sprites": [L + "cell_normal"], "scale": [[0, 1, 1], [0.1, 1, 1]]}]}},
        {"type": "Cell"}],
    "children": [
        node("Star", dict(STRETCH), [image(L + "cell_star", raycastTarget=False)], active=False),
        node("Finish", dict(STRETCH), [image(L + "cell_finish", raycastTarget=False)], active=False),
        # colour-blind-safe marks (shown by the Cell component when the setting is on)
        node("Ring", dict(STRETCH), [image(L + "cell_ring", raycastTarget=False)], active=False),
        node("Number", local(0, 2, CELL, CELL), label("0", 48, INK)),
        node("Reward", local(30, -28, 44, 44), [image(L + "Ic_card_coin", raycastTarget=False)], active=False),
        node("Check", local(32, -32, 44, 44), [image(L + "cell_check", raycastTarget=False)], active=False),
    ]})

CARD = (0, 0, 616, 712)
letters = []
for i, letter in enumerate("BINGO"):
    letters.append(node("Letter" + letter, rect_in(CARD, 26 + i * 115.5, 4, 101, 101),
                        [image(L + "letter_" + letter, raycastTarget=False)]))
write("Card", {
    "name": "Card",
    "rect": {"sizeDelta": [616, 712]},
    "components": [image(L + "card_bg", raycastTarget=False), {"type": "CardPanel"}],
    "children": letters + [
        # The cells are laid out by the card panel: five columns over this rect, row by row.
        node("Grid", rect_in(CARD, 22, 110, 577, 577)),
        node("Mask", dict(STRETCH), [image(L + "card_mask", type="Sliced", border=[40, 40, 40, 40])], [
            node("Banner", local(0, 0, 560, 243), [
                image(L + "bingo_banner", preserveAspect=True, raycastTarget=False),
                {"type": "Armature", "properties": {"animations": [
                    {"name": "open", "length": 0.7, "playTimes": 1,
                     "scale": [[0, 0.1, 0.1], [0.45, 1.15, 1.15], [0.7, 1, 1]], "alpha": [[0, 0], [0.3, 1]]},
                    {"name": "idle", "length": 1.2, "playTimes": 0,
                     "scale": [[0, 1, 1], [0.6, 1.06, 1.06], [1.2, 1, 1]]}]}}])]),
    ]})

write("Ball", {
    "name": "Ball",
    "rect": {"sizeDelta": [100, 100]},
    "components": [image(L + "Ic_balls_B", raycastTarget=False), {"type": "Ball"}],
    "children": [node("Number", local(0, 0, 100, 60), label("0", 34, INK))]})

# ---- the level view ---------------------------------------------------------------------------
ROW_SCALE = 0.8           # history balls are 100 x 100 at scale 1 inside the row
ROW = (120, 30, 580, 124)  # the track on screen
row_w, row_h = 580 / ROW_SCALE, 124 / ROW_SCALE


def row_x(screen_cx):
    return round((screen_cx - (ROW[0] + ROW[2] / 2)) / ROW_SCALE, 2)


history_x = [334, 432, 530, 628]
row_children = [node("Track", dict(STRETCH), [image(L + "ball_track", type="Sliced", border=[62, 0, 62, 0], raycastTarget=False)])]
for i, cx in enumerate(history_x):
    row_children.append(node("Slot%d" % i, local(row_x(cx), 0, 110, 110), [image(L + "ball_slot", raycastTarget=False)]))
for i, cx in enumerate(history_x):
    row_children.append(node("Pos%d" % i, local(row_x(cx), 0, 100, 100)))
holder_x = row_x(193)
row_children.append(node("HolderBack", local(holder_x, 0, 150 / ROW_SCALE, 150 / ROW_SCALE), [image(L + "ball_holder", raycastTarget=False)]))
row_children.append(node("Placeholder", local(holder_x, 0, 100, 100, scale=[1.25, 1.25])))
# The holder of the current ball stays the row's last child, so its countdown ring draws over
# the ball that has settled in the row.
row_children.append(node("Current", local(holder_x, 0, 150 / ROW_SCALE, 150 / ROW_SCALE), None, [
    node("Slot", local(0, 0, 100, 100, scale=[1.25, 1.25])),
    node("Countdown", dict(STRETCH), [image(L + "ball_countdown", type="Filled", fillMethod="Radial360",
                                            fillOrigin=2, fillAmount=1, raycastTarget=False)]),
]))


def slots(name, places, scale):
    return node(name, dict(STRETCH), None,
                [node("Slot%d" % i, local(x, y, 616, 712, scale=[scale, scale])) for i, (x, y) in enumerate(places)])


write("LevelView", {
    "template": "Mox/ViewRoot",
    "components": [{"type": "LevelView"}],
    "children": [
        node("Background", dict(STRETCH), [image("Atlas/Background#bg_level")]),
        node("Cards", dict(STRETCH), None, [
            slots("One", [(0, -12)], 1.0),
            slots("Two", [(-178, -12), (178, -12)], 0.56),
            slots("Four", [(-178, 166), (178, 166), (-178, -196), (178, -196)], 0.5),
        ]),
        node("BallRow", dict(rect_in(SCREEN, *ROW), sizeDelta=[row_w, row_h], scale=[ROW_SCALE, ROW_SCALE]),
             None, row_children),
        node("RewardBar", rect_in(SCREEN, 170, 194, 440, 48), [image(L + "reward_bar_bg", raycastTarget=False)], [
            node("Fill", local(0, 0, 428, 36), [image(L + "reward_bar_fill", type="Filled", fillMethod="Horizontal",
                                                      fillOrigin=0, fillAmount=0, raycastTarget=False)]),
            node("Slot", local(256, 4, 108, 108), [image(L + "reward_slot", raycastTarget=False)]),
            node("Icon", local(256, 4, 80, 80), [image(C + "Ic_loadr_coin02", preserveAspect=True, raycastTarget=False)]),
        ]),
        node("CardEnter", rect_in(SCREEN, 596, 164, 108, 108)),
        node("Top", dict(STRETCH), None, [
            node("Exit", rect_in(SCREEN, 18, 34, 84, 84), [image(L + "btn_exit"), {"type": "Button"}]),
            node("BallCount", rect_in(SCREEN, 18, 190, 130, 56),
                 [image(L + "ball_count_bg", type="Sliced", border=[28, 0, 28, 0], raycastTarget=False)], [
                node("Label", local(10, 0, 100, 50), label("0", 30, "#FFFFFF", "#1D2F6F"))]),
            node("Speed", rect_in(SCREEN, 30, 1170, 156, 76), [image(L + "btn_speed_low"), {"type": "Button"}], [
                node("Label", local(18, 0, 100, 60), label("1X", 34, "#FFFFFF", "#1A731A"))]),
        ]),
        # The start words are a localised label: the clip's two frames pick the texts.
        node("ReadyGo", local(0, 60, 640, 190), label("READY", 120, "#FFE14D", "#B34700", wrap=False) + [
            {"type": "LanguageComponent", "properties": {"normalID": "10057"}},
            {"type": "LanguageFrames", "properties": {"frames": {L + "word_ready": "10057", L + "word_go": "10058"}}},
            {"type": "Armature", "properties": {"animations": [
                {"name": "go", "length": 1.6, "playTimes": 1,
                 "sprites": [L + "word_ready", L + "word_go"],
                 "scale": [[0, 0.2, 0.2], [0.3, 1.15, 1.15], [0.5, 1, 1], [0.8, 0.9, 0.9], [1.0, 1.2, 1.2], [1.3, 1, 1], [1.6, 1.3, 1.3]],
                 "alpha": [[0, 0], [0.2, 1], [1.35, 1], [1.6, 0]]}]}}], active=False),
    ]})

# ---- the exit dialog --------------------------------------------------------------------------
write("ExitLevelView", {
    "template": "Mox/ViewRoot",
    "components": [{"type": "ExitLevelView"}],
    "children": [node("Panel", local(0, 0, 600, 500), [image(C + "panel_popup", type="Sliced", border=[84, 92, 84, 84])], [
        node("Title", local(0, 250, 500, 124), [image(C + "panel_title", type="Sliced", border=[130, 0, 130, 0])], [
            node("Text", dict(STRETCH), label("Leave the level?", 38, "#FFFFFF", "#953400"))]),
        node("Message", local(0, 40, 500, 160), label("Your cards and the balls drawn so far will be lost.", 34, INK)),
        button("BtnExit", local(-130, -150, 230, 96), C + "btn_red", "Exit", 36, "#7A1010"),
        button("BtnContinue", local(130, -150, 230, 96), C + "btn_green", "Continue", 34, "#0F6428"),
    ])]})

# ---- the settlement ---------------------------------------------------------------------------
GEAR_W = [72, 72, 72, 82, 72, 72, 72]
MULT = [2, 3, 4, 5, 4, 3, 2]
gears = []
left = -sum(GEAR_W) / 2
for i, w in enumerate(GEAR_W):
    gears.append(node("Gear%d" % i, local(left, 0, w, 70, pivot=[0, 0.5]), None, [
        node("Mark", {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [58, 52]},
             [image(L + "gauge_x%d" % MULT[i], preserveAspect=True, raycastTarget=False)])]))
    left += w

write("SettleView", {
    "template": "Mox/ViewRoot",
    "components": [{"type": "SettleView", "properties": {"multiple": MULT}}],
    "children": [node("Panel", local(0, 10, 620, 680), [image(C + "panel_popup", type="Sliced", border=[84, 92, 84, 84])], [
        node("Rays", local(0, 110, 512, 512), [image(C + "light_rays", raycastTarget=False)]),
        node("Title", local(0, 330, 500, 124), [image(C + "panel_title", type="Sliced", border=[130, 0, 130, 0])], [
            node("Text", dict(STRETCH), label("VICTORY", 42, "#FFFFFF", "#953400"))]),
        node("Icon", local(0, 150, 180, 180), [image(C + "Ic_cash_b", preserveAspect=True, raycastTarget=False)]),
        node("BaseReward", local(0, 20, 520, 70), label("+$0.00", 52, "#FFFFFF", "#17602A")),
        node("Reward", local(0, -42, 520, 50), label("+$0.00", 34, "#FFD933", "#953400")),
        node("Gauge", local(0, -130, 537, 100), [image(L + "gauge_bar", raycastTarget=False)],
             gears + [node("Handle", local(-248, 46, 60, 80), [image(L + "gauge_pointer", raycastTarget=False)])]),
        button("BtnDouble", local(-130, -262, 250, 100), C + "btn_orange", "", 30, "#953400",
               [node("Video", local(-82, 2, 52, 52), [image(C + "Ic_video", raycastTarget=False)]),
                node("Multiple", local(28, 2, 170, 60), label("+$0.00", 30, "#FFFFFF", "#953400"))]),
        button("BtnReceive", local(130, -262, 250, 100), C + "btn_green", "Claim", 36, "#0F6428"),
    ])]})

# ---- the turntable prize ----------------------------------------------------------------------
write("BigWinView", {
    "template": "Mox/ViewRoot",
    "components": [{"type": "BigWinView"}],
    "children": [node("Panel", local(0, 0, 620, 640), [image(C + "panel_popup", type="Sliced", border=[84, 92, 84, 84])], [
        node("Rays", local(0, 90, 512, 512), [image(C + "light_rays", raycastTarget=False)]),
        node("Title", local(0, 310, 500, 124), [image(C + "panel_title", type="Sliced", border=[130, 0, 130, 0])], [
            node("Text", dict(STRETCH), label("BIG WIN", 42, "#FFFFFF", "#953400"))]),
        node("Icon", local(0, 110, 200, 200), [image(C + "Ic_coin_b", preserveAspect=True, raycastTarget=False)]),
        node("Reward", local(0, -40, 520, 80), label("+0", 56, "#FFFFFF", "#17602A")),
        button("BtnDouble", local(-130, -200, 250, 100), C + "btn_orange", "", 30, "#953400",
               [node("Video", local(-82, 2, 52, 52), [image(C + "Ic_video", raycastTarget=False)]),
                node("Double", local(28, 2, 170, 60), label("+0", 32, "#FFFFFF", "#953400"))]),
        button("BtnClose", local(130, -200, 250, 100), C + "btn_green", "Claim", 36, "#0F6428"),
    ])]})
print("wrote", sorted(os.listdir(ROOT)))
