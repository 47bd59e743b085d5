#!/usr/bin/env python3
"""Writes the object templates of the SDK slot machine under resources/MoxSDK/Views: the machine
view (SlotView), one reel picture (SlotReelItem), the reward view (SlotRewardView), one reward
line (SlotRewardItem) and the fireworks burst (SlotFireworks). The templates are committed;
run this after changing the layout here. Needs only python3."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "views"))
import viewkit  # noqa: E402

ROOT = viewkit.ROOT
OUT = os.path.join(ROOT, "resources", "MoxSDK", "Views")
ATLAS = "MoxSDK/Atlas/Slot#"


def node(name, pos=(0, 0), size=(100, 100), comps=(), children=(), active=True, stretch=False):
    return viewkit.node(name, viewkit.placed_rect(pos, size, stretch), comps, children, None if active else False)


comp = viewkit.comp


def image(sprite=None, **kw):
    p = dict(kw)
    if sprite:
        p["sprite"] = sprite
    p.setdefault("raycastTarget", False)
    return comp("Image", **p)


def label(text, size, color="#FFFFFF", outline=None, text_id=None, **kw):
    out = viewkit.label(text, size, color, outline, **kw)
    if text_id:
        out.append(comp("SDKLanguageComponent", normalID=text_id))
    return out


def anim(name, length, play_times=1, scale=None, alpha=None):
    a = {"name": name, "length": length, "playTimes": play_times}
    if scale:
        a["scale"] = scale
    if alpha:
        a["alpha"] = alpha
    return a


def root(name, order, view_comp):
    return {"name": name, "components": [
        comp("Canvas", sortingOrder=order, overrideSorting=True),
        comp("CanvasScaler", uiScaleMode="ScaleWithScreenSize", referenceResolution=[750, 1334], matchWidthOrHeight=1),
        comp("GraphicRaycaster"), comp("SDKViewAdapter"), view_comp]}


def write(name, doc):
    viewkit.write(os.path.join(OUT, name + ".json"), doc)


def banner(name, sprite, text_id, outline):
    return node(name, (0, 40), (560, 200), [
        image(ATLAS + sprite),
        comp("Armature", animations=[
            anim("open", 0.5, 1, scale=[[0, 0.2, 0.2], [0.3, 1.15, 1.15], [0.5, 1, 1]]),
            anim("stand", 1.0, 0, scale=[[0, 1, 1], [0.5, 1.06, 1.06], [1, 1, 1]])])],
        [node("Text", (0, 4), (440, 100), label("", 64, outline=outline, text_id=text_id))], active=False)


def burst(name, sprite):
    return node(name, (0, 40), (200, 200), [
        image(sprite),
        comp("Armature", animations=[anim("begin", 1.0, 1, scale=[[0, 0.3, 0.3], [0.4, 1.4, 1.4], [1, 1.6, 1.6]],
                                          alpha=[[0, 1], [0.6, 1], [1, 0]])])], active=False)


def slot_view():
    reels = [node("Reel%d" % i, (-140 + 140 * i, -35), (140, 330), [
        image(ATLAS + "reel_bg"), comp("Mask", showMaskGraphic=True),
        comp("MoxSlotReel", matchineItem="MoxSDK/Views/SlotReelItem", itemSize=[117, 94], interval=15, turns=5,
             scrollTime=4, curve="InOutQuad")]) for i in range(3)]
    machine = node("Machine", (0, 40), (620, 560), [
        image(ATLAS + "machine"),
        comp("Armature", animations=[
            anim("stand", 2.0, 0, scale=[[0, 1, 1], [1, 1.01, 1.01], [2, 1, 1]]),
            anim("run", 0.3, 0, scale=[[0, 1, 1], [0.15, 1.015, 0.99], [0.3, 1, 1]]),
            anim("lighting", 1.2, 1, scale=[[0, 1, 1], [0.3, 1.05, 1.05], [0.6, 1, 1], [0.9, 1.05, 1.05], [1.2, 1, 1]]),
            anim("light_stand", 0.6, 0, scale=[[0, 1, 1], [0.3, 1.03, 1.03], [0.6, 1, 1]]),
            anim("light_finish", 0.8, 1, scale=[[0, 1, 1], [0.4, 1.08, 1.08], [0.8, 1, 1]]),
            anim("finish", 0.5, 1, scale=[[0, 1, 1], [0.25, 1.04, 1.04], [0.5, 1, 1]]),
            anim("after", 1.0, 0, scale=[[0, 1, 1], [0.5, 1.02, 1.02], [1, 1, 1]])],
             animation="stand", playTimes=0)],
        [node("Lights", (0, 0), (620, 560), [image(ATLAS + "machine_lights")])] + reels +
        [node("Title", (0, 203), (440, 70), label("", 38, outline="#8A0E2E", text_id="10044", wrap=False))])
    spin = node("BtnSpin", (0, -330), (300, 110), [
        image("Atlas/CommonUI#btn_green", type="Sliced", border=[44, 48, 44, 40], raycastTarget=True),
        comp("ButtonCustom")],
        [node("LblSpin", (12, 6), (220, 80), label("", 50, outline="#0F6428")),
         node("Video", (-112, 8), (64, 64), [image("Atlas/CommonUI#Ic_video")], active=False)])
    close = node("BtnClose", (300, 420), (84, 84), [image("Atlas/CommonUI#btn_close", raycastTarget=True),
                                                    comp("ButtonCustom")])
    confetti = node("Confetti", (0, 120), (600, 400), [
        image(ATLAS + "confetti"),
        comp("ParticleEmitter", rate=0, burst=40, duration=1.5, loop=False, lifetime=[1, 1.6], speed=[150, 400],
             angle=90, spread=120, gravity=[0, -500], sprite=ATLAS + "confetti", size=[24, 16], alpha=[1, 0])],
        active=False)
    effects = node("Effects", stretch=True, children=[
        confetti, burst("Cash", "Atlas/CommonUI#Ic_cash_b"), burst("Coin", "Atlas/CommonUI#Ic_coins_b"),
        banner("Jackpot", "banner_jackpot", "10047", "#8A0E2E"),
        banner("BigWin", "banner_bigwin", "10048", "#953400"),
        banner("GoodJob", "banner_goodjob", "10049", "#0E3F93")])
    doc = root("SlotView", 920, comp("MoxSlotView", preFireworks="MoxSDK/Views/SlotFireworks"))
    doc["children"] = [
        node("Mask", stretch=True, comps=[image("Atlas/CommonUI#panel_dim", type="Sliced", border=[8, 8, 8, 8], color="#000000",
                                                 raycastTarget=True)]),
        node("Panel", (0, 0), (700, 1000), [comp("SDKViewAnimation", viewType="ScaleOutback")],
             [machine, spin, close, effects])]
    write("SlotView", doc)


def reel_item():
    doc = {"name": "SlotReelItem", "rect": {"sizeDelta": [117, 94]}, "components": [comp("MoxSlotReelItem")],
           "children": [
               node("Icon", (0, 0), (117, 94), [image()]),
               node("Seven", (0, 0), (117, 94), [
                   image(ATLAS + "sym_seven"),
                   comp("Armature", animations=[anim("change", 0.8, 1, scale=[[0, 1, 1], [0.3, 1.5, 1.5], [0.55, 0.9, 0.9],
                                                                             [0.8, 1, 1]])])], active=False),
               node("LblAmount", (0, -30), (130, 40), label("", 28, color="#FFE45C", outline="#5A2A00"), active=False)]}
    write("SlotReelItem", doc)


def reward_view():
    doc = root("SlotRewardView", 930, comp("MoxSlotRewardView", preItem="MoxSDK/Views/SlotRewardItem"))
    doc["children"] = [
        node("Mask", stretch=True, comps=[image(color="#000000B3", raycastTarget=True)]),
        node("Panel", (0, 0), (600, 640), [
            image("Atlas/CommonUI#panel_popup", type="Sliced", border=[84, 92, 84, 84]),
            comp("Animator", states=[
                {"name": "open", "length": 0.4, "scale": [[0, 0.5, 0.5], [0.25, 1.08, 1.08], [0.4, 1, 1]]},
                {"name": "idle", "length": 2, "loop": True, "scale": [[0, 1, 1], [1, 1.01, 1.01], [2, 1, 1]]}])],
            [node("Rays", (0, 40), (512, 512), [image("Atlas/CommonUI#light_rays", color="#FFFFFF80")]),
             # The title stays on one line on the ribbon's face (its folded ends take about 53 px a side).
             node("Title", (0, 290), (580, 124), [image("Atlas/CommonUI#panel_title", type="Sliced", border=[130, 0, 130, 0])],
                  [node("Text", (0, 6), (440, 90), label("", 34, outline="#953400", text_id="10050", wrap=False))]),
             node("Container", (0, 40), (520, 360)),
             node("BtnClose", (0, -240), (260, 100), [
                 image("Atlas/CommonUI#btn_green", type="Sliced", border=[44, 48, 44, 40], raycastTarget=True),
                 comp("ButtonCustom")],
                  [node("Text", (0, 6), (220, 80), label("", 44, outline="#0F6428", text_id="10045"))])])]
    write("SlotRewardView", doc)


def reward_item():
    doc = {"name": "SlotRewardItem", "rect": {"sizeDelta": [420, 100]}, "components": [comp("MoxSlotRewardItem")],
           "children": [
               node("Icon", (-120, 0), (117, 94), [image(preserveAspect=True)]),
               node("LblAmount", (60, 0), (260, 80), label("", 46, color="#2A3A66", alignment="MiddleLeft"))]}
    write("SlotRewardItem", doc)


def fireworks():
    doc = {"name": "SlotFireworks", "rect": {"sizeDelta": [300, 300]}, "components": [
        image(ATLAS + "firework"),
        comp("Animator", states=[{"name": "burst", "length": 1.2,
                                  "scale": [[0, 0.2, 0.2], [0.5, 1.6, 1.6], [1.2, 2, 2]],
                                  "alpha": [[0, 1], [0.6, 0.9], [1.2, 0]]}], defaultState="burst"),
        comp("ParticleEmitter", rate=0, burst=30, duration=1, loop=False, lifetime=[0.6, 1.2], speed=[200, 450],
             spread=360, gravity=[0, -300], sprite=ATLAS + "firework", size=[20, 20], alpha=[1, 0])]}
    write("SlotFireworks", doc)


if __name__ == "__main__":
    slot_view()
    reel_item()
    reward_view()
    reward_item()
    fireworks()
    print("make_slot_views: wrote 5 templates in %s" % OUT)
