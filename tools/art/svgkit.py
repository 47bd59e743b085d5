"""Small SVG drawing kit for the game's sprites: a document with gradient definitions, the
shape helpers the sprite modules share (candy buttons, glossy discs, stars, outlines), the
palette and a rounded stroke font for the few words drawn as art (BINGO!, READY, GO, x2..x5).

Everything written here stays inside what SDL2_image's SVG loader (nanosvg) draws: paths,
basic shapes, linear and radial gradients, group transforms and opacity; no text, filters,
masks, clip paths, patterns, <use> or external references. Two quirks of that loader shape
the helpers: bounding-box gradient coordinates must be written in percent (plain fractions
are read as user units), and group opacity is not multiplied into the children's opacity,
so translucency is set on each shape.
"""

import math

# ---- palette ----------------------------------------------------------------------------------

# Each colour family: light (highlights, top of gradients), base, deep (bottom of gradients),
# rim (the darker edge under buttons and around letters).
PALETTE = {
    "blue":   {"light": "#8FD3FF", "base": "#2F9BFF", "deep": "#1763D6", "rim": "#0E3F93"},
    "red":    {"light": "#FF9AA8", "base": "#FF4766", "deep": "#D81E48", "rim": "#8A0E2E"},
    "green":  {"light": "#B4F58A", "base": "#4FD65A", "deep": "#1FA33E", "rim": "#0F6428"},
    "yellow": {"light": "#FFF3A0", "base": "#FFD43B", "deep": "#F5A400", "rim": "#9A5A00"},
    "orange": {"light": "#FFCB8A", "base": "#FF9A2E", "deep": "#F06412", "rim": "#953400"},
    "purple": {"light": "#D9B8FF", "base": "#A66BFF", "deep": "#6F34E0", "rim": "#3F1A8C"},
    "pink":   {"light": "#FFC2E6", "base": "#FF6FC0", "deep": "#E0339A", "rim": "#8C1460"},
    "teal":   {"light": "#A6F5EC", "base": "#2FD8C6", "deep": "#12A39A", "rim": "#0A5E5C"},
    "grey":   {"light": "#F1F4F8", "base": "#C5CDD8", "deep": "#98A3B3", "rim": "#59626F"},
    "gold":   {"light": "#FFF6B8", "base": "#FFD23F", "deep": "#F2A007", "rim": "#A35A00"},
    "silver": {"light": "#FFFFFF", "base": "#DDE5EE", "deep": "#A9B6C6", "rim": "#5D6B7D"},
    "navy":   {"light": "#5B7BD6", "base": "#2F4A9E", "deep": "#1D2F6F", "rim": "#101B45"},
    "cream":  {"light": "#FFFFFF", "base": "#FFF8EC", "deep": "#FCE9CC", "rim": "#D9A86A"},
}

# The five card columns, B I N G O in order.
COLUMN_COLORS = ["blue", "red", "purple", "yellow", "orange"]
INK = "#2A3A66"  # dark text/ink colour used on light surfaces


def fam(name):
    return PALETTE[name]


def _rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    """Colour between a and b (t = 0 gives a)."""
    ra, rb = _rgb(a), _rgb(b)
    return "#%02X%02X%02X" % tuple(round(x + (y - x) * t) for x, y in zip(ra, rb))


def lighten(c, t):
    return mix(c, "#FFFFFF", t)


def darken(c, t):
    return mix(c, "#000000", t)


def f(v):
    """Compact number text."""
    if isinstance(v, float):
        s = ("%.2f" % v).rstrip("0").rstrip(".")
        return s if s not in ("-0", "") else "0"
    return str(v)


# ---- document ---------------------------------------------------------------------------------

class Svg:
    """One SVG file: size, gradient definitions and body elements, written in order."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._n = 0

    def _id(self, prefix):
        self._n += 1
        return "%s%d" % (prefix, self._n)

    @staticmethod
    def _stops(stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else 1
            extra = "" if op == 1 else ' stop-opacity="%s"' % f(float(op))
            out.append('<stop offset="%s" stop-color="%s"%s/>' % (f(float(off)), col, extra))
        return "".join(out)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=100, user=False):
        """Linear gradient; coordinates in percent of the shape's box (or user units)."""
        gid = self._id("l")
        if user:
            attrs = 'gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s"' % tuple(
                map(f, (x1, y1, x2, y2)))
        else:
            attrs = 'x1="%s%%" y1="%s%%" x2="%s%%" y2="%s%%"' % tuple(map(f, (x1, y1, x2, y2)))
        self.defs.append('<linearGradient id="%s" %s>%s</linearGradient>' % (gid, attrs, self._stops(stops)))
        return "url(#%s)" % gid

    def rad(self, stops, cx=50, cy=50, r=50, user=False):
        """Radial gradient; centre and radius in percent of the shape's box (or user units)."""
        gid = self._id("r")
        if user:
            attrs = 'gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s"' % tuple(map(f, (cx, cy, r)))
        else:
            attrs = 'cx="%s%%" cy="%s%%" r="%s%%"' % tuple(map(f, (cx, cy, r)))
        self.defs.append('<radialGradient id="%s" %s>%s</radialGradient>' % (gid, attrs, self._stops(stops)))
        return "url(#%s)" % gid

    def add(self, *elems):
        for e in elems:
            if e:
                self.body.append(e)
        return self

    def text(self):
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
                % (self.w, self.h, self.w, self.h))
        defs = "<defs>%s</defs>" % "".join(self.defs) if self.defs else ""
        return head + "\n" + defs + "\n" + "\n".join(self.body) + "\n</svg>\n"


# ---- elements ---------------------------------------------------------------------------------

def _paint(fill=None, stroke=None, sw=None, op=None, fop=None, sop=None, join=None, cap=None):
    a = []
    a.append('fill="%s"' % (fill if fill else "none"))
    if stroke:
        a.append('stroke="%s"' % stroke)
        if sw is not None:
            a.append('stroke-width="%s"' % f(float(sw)))
        a.append('stroke-linejoin="%s"' % (join or "round"))
        a.append('stroke-linecap="%s"' % (cap or "round"))
    if op is not None and op != 1:
        a.append('opacity="%s"' % f(float(op)))
    if fop is not None and fop != 1:
        a.append('fill-opacity="%s"' % f(float(fop)))
    if sop is not None and sop != 1:
        a.append('stroke-opacity="%s"' % f(float(sop)))
    return " ".join(a)


def rect(x, y, w, h, r=0, **paint):
    rr = ' rx="%s" ry="%s"' % (f(float(r)), f(float(r))) if r else ""
    return '<rect x="%s" y="%s" width="%s" height="%s"%s %s/>' % (
        f(float(x)), f(float(y)), f(float(w)), f(float(h)), rr, _paint(**paint))


def circle(cx, cy, r, **paint):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (f(float(cx)), f(float(cy)), f(float(r)), _paint(**paint))


def ellipse(cx, cy, rx, ry, **paint):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (
        f(float(cx)), f(float(cy)), f(float(rx)), f(float(ry)), _paint(**paint))


def path(d, **paint):
    return '<path d="%s" %s/>' % (d, _paint(**paint))


def poly(points, **paint):
    return '<polygon points="%s" %s/>' % (" ".join("%s,%s" % (f(float(x)), f(float(y))) for x, y in points),
                                         _paint(**paint))


def group(elems, transform=None):
    t = ' transform="%s"' % transform if transform else ""
    return "<g%s>%s</g>" % (t, "".join(e for e in elems if e))


# ---- geometry ---------------------------------------------------------------------------------

def star_points(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def pts_d(pts, close=True):
    d = "M" + " L".join("%s %s" % (f(round(x, 2)), f(round(y, 2))) for x, y in pts)
    return d + (" Z" if close else "")


def rounded_rect_d(x, y, w, h, r):
    """A rounded rectangle as a path (so it can be combined with other subpaths)."""
    r = min(r, w / 2, h / 2)
    return ("M%s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s Z"
            % tuple(map(f, (float(x + r), float(y), float(x + w - r), float(r), float(r), float(x + w), float(y + r),
                            float(y + h - r), float(r), float(r), float(x + w - r), float(y + h), float(x + r),
                            float(r), float(r), float(x), float(y + h - r), float(y + r), float(r), float(r),
                            float(x + r), float(y)))))


def wedge_d(cx, cy, r0, r1, a0, a1):
    """Annular sector between radii r0 < r1 and angles a0 < a1 (degrees, 0 = up, clockwise)."""
    def pt(r, a):
        t = math.radians(a - 90)
        return cx + r * math.cos(t), cy + r * math.sin(t)
    large = 1 if a1 - a0 > 180 else 0
    p0, p1 = pt(r1, a0), pt(r1, a1)
    if r0 <= 0:
        return "M%s %s L%s %s A%s %s 0 %d 1 %s %s Z" % (
            f(float(cx)), f(float(cy)), f(round(p0[0], 2)), f(round(p0[1], 2)), f(float(r1)), f(float(r1)),
            large, f(round(p1[0], 2)), f(round(p1[1], 2)))
    q1, q0 = pt(r0, a1), pt(r0, a0)
    return "M%s %s A%s %s 0 %d 1 %s %s L%s %s A%s %s 0 %d 0 %s %s Z" % (
        f(round(p0[0], 2)), f(round(p0[1], 2)), f(float(r1)), f(float(r1)), large, f(round(p1[0], 2)),
        f(round(p1[1], 2)), f(round(q1[0], 2)), f(round(q1[1], 2)), f(float(r0)), f(float(r0)), large,
        f(round(q0[0], 2)), f(round(q0[1], 2)))


# ---- shared looks -----------------------------------------------------------------------------

def soft_shadow(cx, cy, rx, ry, op=0.28):
    return ellipse(cx, cy, rx, ry, fill="#1A2240", fop=op)


def candy_rect(svg, x, y, w, h, r, color, rim_h=7, outline=True, gloss=True):
    """The button look: a darker rim under a body with a vertical gradient, a thin white inner
    outline and a glossy band over the top half. Uniform along x, so it slices cleanly."""
    c = fam(color)
    out = []
    out.append(rect(x, y + rim_h, w, h - rim_h, r, fill=c["rim"]))
    body_h = h - rim_h
    out.append(rect(x, y, w, body_h, r,
                    fill=svg.lin([(0, c["light"]), (0.45, c["base"]), (1, c["deep"])])))
    if outline:
        out.append(rect(x + 2.5, y + 2.5, w - 5, body_h - 5, max(r - 2.5, 1), stroke="#FFFFFF", sw=3, sop=0.55))
    if gloss:
        gh = body_h * 0.42
        out.append(rect(x + r * 0.45, y + 5, w - r * 0.9, gh, min(r * 0.75, gh / 2),
                        fill=svg.lin([(0, "#FFFFFF", 0.7), (1, "#FFFFFF", 0.08)])))
    return out


def glossy_disc(svg, cx, cy, r, color, ring=True, outline=4):
    """A shiny ball: white outline, radial body lit from the upper left, a darker lower rim,
    and a curved highlight."""
    c = fam(color)
    out = []
    if outline:
        out.append(circle(cx, cy, r + outline, fill="#FFFFFF"))
    out.append(circle(cx, cy, r, fill=svg.rad([(0, c["light"]), (0.55, c["base"]), (1, c["deep"])],
                                               cx=38, cy=30, r=75)))
    if ring:
        out.append(circle(cx, cy, r - 1.5, stroke=c["rim"], sw=3, sop=0.35))
    # crescent highlight
    out.append(ellipse(cx - r * 0.22, cy - r * 0.52, r * 0.55, r * 0.28,
                       fill=svg.lin([(0, "#FFFFFF", 0.85), (1, "#FFFFFF", 0.05)])))
    return out


def star_shape(svg, cx, cy, ro, color="gold", outline=5, ri_ratio=0.5, rot=-90, shadow=True):
    """A plump five-point star with rounded tips, white outline and a soft top light."""
    c = fam(color)
    pts = star_points(cx, cy, ro, ro * ri_ratio, rot=rot)
    d = pts_d(pts)
    round_w = ro * 0.16
    out = []
    if shadow:
        out.append(group([path(d, fill=c["rim"], stroke=c["rim"], sw=round_w + outline * 2, sop=0.35, fop=0.35)],
                         "translate(0 %s)" % f(float(ro * 0.08))))
    if outline:
        out.append(path(d, fill="#FFFFFF", stroke="#FFFFFF", sw=round_w + outline * 2))
    out.append(path(d, fill=c["rim"], stroke=c["rim"], sw=round_w + 2))
    body = svg.lin([(0, c["light"]), (0.5, c["base"]), (1, c["deep"])])
    out.append(path(d, fill=body, stroke=body, sw=round_w))
    # facet light on the upper half
    inner = star_points(cx, cy - ro * 0.04, ro * 0.62, ro * 0.31, rot=rot)
    out.append(path(pts_d(inner), fill=svg.lin([(0, "#FFFFFF", 0.75), (0.6, "#FFFFFF", 0.0)]),
                    stroke="none"))
    return out


def sparkle_d(cx, cy, r, thin=0.22):
    """Four-point twinkle."""
    t = r * thin
    return ("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % tuple(
        map(f, (float(cx), float(cy - r), float(cx + t), float(cy - t), float(cx + r), float(cy),
                float(cx + t), float(cy + t), float(cx), float(cy + r), float(cx - t), float(cy + t),
                float(cx - r), float(cy), float(cx - t), float(cy - t), float(cx), float(cy - r)))))


def sparkle(cx, cy, r, color="#FFFFFF", op=1.0):
    return path(sparkle_d(cx, cy, r), fill=color, fop=op)


def rays(svg, cx, cy, r0, r1, n, color, op0=0.6, op1=0.0, width_deg=None, rot=0):
    """Sunburst wedges fading outwards."""
    width_deg = width_deg or 180.0 / n
    grad = svg.rad([(r0 / r1, color, op0), (1, color, op1)], cx=cx, cy=cy, r=r1, user=True)
    out = []
    for i in range(n):
        a = rot + i * 360.0 / n
        out.append(path(wedge_d(cx, cy, r0, r1, a - width_deg / 2, a + width_deg / 2), fill=grad))
    return out


# ---- stroke font ------------------------------------------------------------------------------

# Centre lines of bubble letters in a 100-unit em (caps from y 12 to 88), drawn with a round
# pen of width STROKE; advance widths include the pen.
STROKE = 22
GLYPHS = {
    "B": (80, "M14 88 V12 H40 C64 12 64 50 40 50 H14 M14 50 H44 C70 50 70 88 44 88 H14"),
    "I": (30, "M15 12 V88"),
    "N": (78, "M14 88 V12 L62 88 V12"),
    "G": (82, "M66 28 C60 17 50 12 41 12 C23 12 12 29 12 50 C12 72 24 88 42 88 C57 88 68 79 68 63 V54 H46"),
    "O": (84, "M12 50 C12 27 25 12 42 12 C59 12 72 27 72 50 C72 73 59 88 42 88 C25 88 12 73 12 50 Z"),
    "R": (78, "M14 88 V12 H40 C64 12 64 54 40 54 H14 M40 54 L64 88"),
    "E": (70, "M60 12 H14 V88 H60 M14 50 H50"),
    "A": (80, "M11 88 L40 12 L69 88 M22 62 H58"),
    "D": (82, "M14 12 V88 H34 C58 88 70 72 70 50 C70 28 58 12 34 12 Z"),
    "Y": (76, "M11 12 L38 50 L65 12 M38 50 V88"),
    "!": (30, "M15 12 V60 M15 86 V86.5"),
    "?": (70, "M14 30 C14 19 24 11 36 11 C49 11 58 20 58 31 C58 45 36 48 36 62 M36 86 V86.5"),
    "x": (60, "M12 44 L48 88 M48 44 L12 88"),
    "1": (56, "M12 26 L32 12 V88"),
    "2": (76, "M14 31 C15 18 26 12 38 12 C52 12 62 21 62 33 C62 51 38 64 14 88 H64"),
    "3": (76, "M14 22 C21 15 29 12 38 12 C52 12 60 21 60 31 C60 42 51 49 37 49 C53 49 63 58 63 69 C63 82 52 88 38 88 C28 88 18 84 12 77"),
    "4": (78, "M50 88 V12 L11 66 H68"),
    "5": (76, "M60 12 H21 L17 47 C23 42 30 40 38 40 C53 40 63 50 63 64 C63 78 52 88 38 88 C28 88 18 84 12 78"),
    "7": (72, "M12 12 H62 C48 32 36 56 30 88"),
    "$": (70, "M56 26 C51 17 43 14 35 14 C23 14 15 21 15 31 C15 53 57 45 57 68 C57 79 47 86 35 86 C25 86 17 82 12 73 M35 4 V96"),
    " ": (30, ""),
}


def word_width(text, size):
    return sum(GLYPHS[ch][0] for ch in text) * size / 100.0


def word(svg, text, x, y, size, color="gold", outline=True, rim=None, fill=None, pen=STROKE, spacing=0.0,
         white_w=9, rim_w=16, drop=0.06, shine=True):
    """Bubble letters: dark rim with a drop, white outline, gradient body and a gloss that
    fades out by the middle of the letters.
    (x, y) is the top-left of the 100-unit em box scaled to `size` pixels."""
    c = fam(color) if color in PALETTE else None
    rim = rim or (c["rim"] if c else "#333333")
    body = fill or svg.lin([(0, lighten(c["base"], 0.3)), (0.5, c["base"]), (1, c["deep"])], 0, 12, 0, 88,
                           user=True)
    gloss = svg.lin([(0, "#FFFFFF", 0.75), (0.55, "#FFFFFF", 0)], 0, 6, 0, 60, user=True)
    k = size / 100.0
    layers = {"drop": [], "rim": [], "white": [], "body": [], "shine": []}
    cx = 0.0
    for ch in text:
        adv, d = GLYPHS[ch]
        if d:
            t = "translate(%s 0)" % f(round(cx, 2))
            layers["drop"].append(group([path(d, stroke=rim, sw=pen + rim_w)], t))
            layers["rim"].append(group([path(d, stroke=rim, sw=pen + rim_w)], t))
            if outline:
                layers["white"].append(group([path(d, stroke="#FFFFFF", sw=pen + white_w)], t))
            layers["body"].append(group([path(d, stroke=body, sw=pen)], t))
            if shine:
                layers["shine"].append(group([path(d, stroke=gloss, sw=pen * 0.5)], t + " translate(0 -2)"))
        cx += adv * (1 + spacing)
    base = "translate(%s %s) scale(%s)" % (f(float(x)), f(float(y)), f(k))
    out = [group(layers["drop"], base + " translate(0 %s)" % f(100 * drop))]
    out.append(group(layers["rim"], base))
    out.append(group(layers["white"], base))
    out.append(group(layers["body"], base))
    out.append(group(layers["shine"], base))
    return out


def glyph_mark(text, x, y, size, color, pen=STROKE, op=1.0):
    """Plain single-colour letters (no outline), e.g. a letter printed on a ball."""
    k = size / 100.0
    out = []
    cx = 0.0
    for ch in text:
        adv, d = GLYPHS[ch]
        if d:
            out.append(group([path(d, stroke=color, sw=pen, sop=op)], "translate(%s 0)" % f(round(cx, 2))))
        cx += adv
    return group(out, "translate(%s %s) scale(%s)" % (f(float(x)), f(float(y)), f(k)))
