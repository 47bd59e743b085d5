"""The pieces the view-template generators under tools/ build with: a component, a scene
object node, a label with its outline, the two rect forms (placed, or stretched over the
parent) and the writer of a template file (one-space indents, UTF-8 as it stands, a final
newline). Each generator keeps its own layout helpers on top.

    import viewkit
    viewkit.write(path, viewkit.node("Title", viewkit.placed_rect((0, 40), (300, 60)), viewkit.label("Hi", 32)))
"""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
STRETCH = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def comp(type_, **props):
    """A component of `type_`, with its properties when it has any."""
    c = {"type": type_}
    if props:
        c["properties"] = props
    return c


def placed_rect(pos=(0, 0), size=(100, 100), stretch=False, anchor=None):
    """A rect at `pos` of `size` (about one anchor point when given), or stretched over the parent."""
    if stretch:
        return dict(STRETCH)
    r = {"anchoredPosition": list(pos), "sizeDelta": list(size)}
    if anchor:
        r["anchorMin"] = list(anchor)
        r["anchorMax"] = list(anchor)
    return r


def node(name, rect, components=(), children=(), active=None):
    """A scene object: its name and rect, "active" only when given, components and children when any."""
    n = {"name": name, "rect": rect}
    if active is not None:
        n["active"] = active
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def label(text, size, color="#FFFFFF", outline=None, **props):
    """The components of a text that takes no taps, with an outline of two pixels when given."""
    out = [comp("Label", text=text, fontSize=size, color=color, raycastTarget=False, **props)]
    if outline:
        out.append(comp("Outline", effectColor=outline, effectDistance=2))
    return out


def write(path, tree):
    """Writes one template file, making its folder."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(tree, indent=1, ensure_ascii=False) + "\n")
