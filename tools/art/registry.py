"""The list of sprites the generator writes: each entry names its folder under resources/, its
sprite name, the function that draws it, its nine-slice borders (left, bottom, right, top in
sprite pixels, as the UI image takes them) when it is meant to be sliced, and a note for
docs/art.md."""

SPRITES = []


class Entry:
    def __init__(self, folder, name, build, border, note):
        self.folder, self.name, self.build, self.border, self.note = folder, name, build, border, note

    @property
    def ref(self):
        """How the game refers to the sprite: "Atlas/X#name" inside an atlas, else its path."""
        if self.folder.startswith("Atlas/"):
            return "%s#%s" % (self.folder, self.name)
        return "%s/%s" % (self.folder, self.name)


def sprite(folder, name, border=None, note=""):
    """Decorator: registers a function returning an svgkit.Svg."""
    def wrap(fn):
        SPRITES.append(Entry(folder, name, fn, border, note))
        return fn
    return wrap


def add(folder, name, build, border=None, note=""):
    """Registers a sprite drawn by build() (for families made in a loop)."""
    SPRITES.append(Entry(folder, name, build, border, note))
