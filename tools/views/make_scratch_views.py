#!/usr/bin/env python3
"""Writes the object templates of the SDK scratch-card view: MoxSDK/Views/ScratchCardView (the
view), MoxSDK/Views/ScratchFirework (one firework) and MoxSDK/Views/ScratchPlayEnter (the play
panel's entrance). Reference screen 750x1334, like the other SDK views.

usage: tools/views/make_scratch_views.py   (needs only python3)"""

import os

import viewkit

ROOT = viewkit.ROOT
OUT = os.path.join(ROOT, "resources", "MoxSDK", "Views")
UI = "Atlas/ScratchUI#"
CU = "Atlas/CommonUI#"


def node(name, pos=(0, 0), size=(100, 100), comps=(), children=(), active=True, stretch=False, anchor=None):
    return viewkit.node(name, viewkit.placed_rect(pos, size, stretch, anchor), comps, children, None if active else False)


def image(sprite=None, color=None, ray=False, sliced=None, **extra):
    p = {}
    if sprite:
        p["sprite"] = sprite
    if color:
        p["color"] = color
    if sliced:
        p["type"] = "Sliced"
        p["border"] = list(sliced)
    if not ray:
        p["raycastTarget"] = False
    p.update(extra)
    return {"type": "Image", "properties": p}


def label(size, color="#FFFFFF", outline="#2A3A66", text=""):
    return viewkit.label(text, size, color, outline)


def sdk_text(name, text_id, pos, size, font, color="#FFFFFF", outline="#2A3A66"):
    return node(name, pos, size, label(font, color, outline) + [{"type": "SDKLanguageComponent", "properties": {"normalID": str(text_id)}}])


def button(name, pos, size, sprite, children=(), comps=()):
    return node(name, pos, size, [image(sprite, ray=True, sliced=(44, 48, 44, 40) if "btn_" in sprite and size != (84, 84) else None),
                                  {"type": "ButtonCustom"}] + list(comps), children)


def counter(name, x, icon, extra=()):
    return node(name, (x, -70), (220, 60), [image(CU + "currency_bar", sliced=(34, 0, 34, 0))] + list(extra), [
        node("Icon", (-100, 0), (64, 64), [image(icon)]),
        node("Value", (16, 0), (170, 50), label(28)),
    ], anchor=(0.5, 1))


CELL_X = (-155, 0, 155)
CELL_Y = (54, -91, -236)


def cells(kind):
    out = []
    for i in range(9):
        x, y = CELL_X[i % 3], CELL_Y[i // 3]
        if kind == "Cells":
            out.append(node(str(i + 1), (x, y), (140, 130), [image(UI + "cell")]))
        elif kind == "Lights":
            out.append(node(str(i + 1), (x, y), (150, 140), [image(UI + "cell_light")], active=False))
        else:
            out.append(node(str(i + 1), (x, y), (100, 100), [image(UI + "fill_star", preserveAspect=True)]))
    return out


def celebration(name, color):
    return node(name, (0, 120), (700, 700), [
        image(CU + "light_rays", color=color),
        {"type": "Armature", "properties": {"animations": [{
            "name": "begin", "length": 1.4, "playTimes": 1,
            "scale": [[0, 0.2, 0.2], [0.4, 1.1, 1.1], [1.4, 1.0, 1.0]],
            "rotation": [[0, 0], [1.4, 60]],
            "alpha": [[0, 0], [0.3, 1], [1.1, 1], [1.4, 0]]}]}}])


def burst(name, color):
    return node(name, (0, 60), (10, 10), [{"type": "ParticleEmitter", "properties": {
        "playOnAwake": False, "loop": False, "duration": 0.3, "rate": 0, "burst": 60, "lifetime": [0.6, 1.2],
        "speed": [250, 650], "angle": 90, "spread": 360, "gravity": [0, -700], "scale": [1.2, 0.3], "alpha": [1, 0],
        "sprite": UI + "spark", "color": color, "size": [28, 28], "maxParticles": 80}}])


THEMES = [
    {"Bg": UI + "card_bg_1", "BgIcon": [UI + "fill_cherry", UI + "fill_bell", UI + "fill_clover", UI + "fill_heart"]},
    {"Bg": UI + "card_bg_2", "BgIcon": [UI + "fill_gem", UI + "fill_star", UI + "fill_horseshoe", UI + "fill_seven"]},
    {"Bg": UI + "card_bg_3", "BgIcon": [UI + "fill_bell", UI + "fill_seven", UI + "fill_gem", UI + "fill_cherry"]},
]

view = {
    "name": "ScratchCardView",
    "components": [
        {"type": "Canvas", "properties": {"sortingOrder": 600, "overrideSorting": True}},
        {"type": "CanvasScaler", "properties": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [750, 1334],
                                                "matchWidthOrHeight": 1}},
        {"type": "GraphicRaycaster"},
        {"type": "SDKViewAdapter"},
        {"type": "ScratchCardUI", "properties": {
            "BgIcons": THEMES,
            "BigUSDSprite": UI + "prize_cash_big", "SmallUSDSprite": UI + "prize_cash_small",
            "BigGoldSprite": UI + "prize_coin_big", "SmallGoldSprite": UI + "prize_coin_small",
            "USDIconSprite": CU + "Ic_cash", "GoldIconSprite": CU + "Ic_coin",
            "preFireworks": "MoxSDK/Views/ScratchFirework"}},
        {"type": "ScratchCardManager", "properties": {"EraseTextureScale": [2, 2]}},
        {"type": "MoxScratchCardView"},
    ],
    "children": [
        node("Mask", stretch=True, comps=[image(color="#1B1140F2", ray=True)]),
        node("Top", (0, -80), (750, 160), [], [
            node("BtnClose", (-320, -70), (84, 84), [image(CU + "btn_back", ray=True), {"type": "ButtonCustom"}],
                 anchor=(0.5, 1)),
            counter("Gold", -20, CU + "Ic_coin"),
            counter("USD", 240, CU + "Ic_cash", [{"type": "VerifyHidden"}]),
        ], anchor=(0.5, 1)),
        sdk_text("Title", 20500, (0, 500), (600, 70), 52, "#FFD23F", "#7A3B00"),
        node("Game", (0, 0), (750, 1334), [], [
            node("Card", (0, -30), (600, 760), [], [
                node("Bg", (0, 0), (600, 760), [image(UI + "card_bg_1")]),
                node("Tip", (-205, 285), (110, 110), [image(UI + "prize_coin_big", preserveAspect=True)]),
                node("Header", (50, 285), (420, 130), [], [
                    sdk_text("Caption", 20501, (0, 32), (400, 44), 30),
                    node("Icon", (-120, -24), (56, 56), [image(CU + "Ic_coin")]),
                    node("Value", (40, -24), (260, 60), label(44, "#FFF36B", "#7A3B00")),
                ]),
                node("Cells", (0, 0), (600, 760), [], cells("Cells")),
                node("Lights", (0, 0), (600, 760), [], cells("Lights")),
                node("Icons", (0, 0), (600, 760), [], cells("Icons")),
                node("Cover", (0, -91), (480, 460), [
                    {"type": "ScratchCoverImage", "properties": {"sprite": UI + "cover"}},
                    {"type": "ScratchCard", "properties": {"RenderTextureQuality": 2}},
                    {"type": "EraseProgress", "properties": {"finishRate": 0.7}},
                ]),
            ]),
            sdk_text("Hint", 20502, (0, -450), (640, 50), 30),
        ]),
        node("Video", (0, 0), (600, 620), [image(CU + "panel_popup", sliced=(84, 92, 84, 84))], [
            node("Lock", (0, 120), (160, 160), [image(UI + "lock")]),
            sdk_text("Text", 20503, (0, -40), (500, 110), 32, "#2A3A66", None),
            button("BtnUnlock", (0, -190), (300, 100), CU + "btn_green", [
                node("Icon", (-100, 2), (56, 56), [image(CU + "Ic_video")]),
                sdk_text("Label", 20504, (24, 2), (180, 60), 36, "#FFFFFF", "#0F6428"),
            ]),
        ], active=False),
        node("PlayGame", (0, 0), (600, 620), [image(CU + "panel_popup", sliced=(84, 92, 84, 84)),
                                             {"type": "MoxScratchCardPlayPanel"}], [
            node("Icon", (0, 130), (200, 200), [image(CU + "Ic_scratch_b")]),
            sdk_text("Text", 20505, (0, -40), (500, 110), 32, "#2A3A66", None),
        ], active=False),
        node("Lock", (0, 0), (600, 560), [image(CU + "panel_popup", sliced=(84, 92, 84, 84))], [
            node("Icon", (0, 100), (160, 160), [image(UI + "lock")]),
            sdk_text("Text", 20507, (0, -90), (500, 130), 32, "#2A3A66", None),
        ], active=False),
        node("Settlement", (0, 0), (750, 1334), [], [celebration("Gold", "#FFE066"), celebration("USD", "#8CF07A")],
             active=False),
        node("Bursts", (0, 0), (750, 1334), [], [burst("Green", "#8CF07A"), burst("Yellow", "#FFE066")]),
        node("Reward", (0, 0), (750, 1334), [], [
            node("Black", stretch=True, comps=[image(color="#000000", ray=True)]),
            node("Content", (0, 60), (460, 380), [image(CU + "panel_popup", sliced=(84, 92, 84, 84))], [
                sdk_text("Caption", 20508, (0, 110), (400, 60), 40, "#2A3A66", None),
                node("Icon", (0, 0), (130, 130), [image(CU + "Ic_coin", preserveAspect=True)]),
                node("Value", (0, -110), (400, 70), label(52, "#FBFF17", "#7A3B00")),
            ]),
        ], active=False),
        node("Effects", stretch=True),
        node("Cut", (0, 0), (750, 1334), [], [], active=False),
    ],
}

firework = {
    "name": "ScratchFirework",
    "rect": {"sizeDelta": [10, 10]},
    "children": [node("Sparks", (0, 0), (10, 10), [{"type": "ParticleEmitter", "properties": {
        "playOnAwake": False, "loop": False, "duration": 0.2, "rate": 0, "burst": 70, "lifetime": [0.7, 1.4],
        "speed": [300, 700], "angle": 90, "spread": 360, "gravity": [0, -500], "scale": [1.0, 0.2], "alpha": [1, 0],
        "sprite": UI + "spark", "color": "#FFFFFF", "size": [24, 24], "maxParticles": 90}}])],
}

play_enter = {
    "name": "ScratchPlayEnter",
    "rect": {"sizeDelta": [320, 110]},
    "components": [{"type": "MoxScratchCardGamePlay", "properties": {"playCallback": "PlayBingo"}}],
    "children": [node("BtnPlay", (0, -190), (300, 100), [image(CU + "btn_green", ray=True, sliced=(44, 48, 44, 40)),
                                                        {"type": "ButtonCustom"}], [
        node("Label", (0, 2), (260, 60), label(38, "#FFFFFF", "#0F6428") +
             [{"type": "SDKLanguageComponent", "properties": {"normalID": "20506"}}])])],
}

for name, doc in (("ScratchCardView", view), ("ScratchFirework", firework), ("ScratchPlayEnter", play_enter)):
    viewkit.write(os.path.join(OUT, name + ".json"), doc)
print("make_scratch_views: wrote 3 templates in", OUT)
