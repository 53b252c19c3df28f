"""Replays what a program wrote to its terminal into pyte, an emulator of
its own, and prints the screen at each step.

    replay_in_pyte.py OUTPUT STEPS

STEPS holds a line "offset rows cols" per step: the screen once the first
offset bytes of OUTPUT are in, at that size. For each step it prints
"cursor X Y VISIBLE", then each row's text without trailing blanks, then
each row's looks: four characters a cell, the foreground and background
(a letter per colour, capital for a light one, d for the terminal's own),
bold and reverse (0 or 1);
for a blank, whose foreground does not show, "-" for both foreground and
bold.
"""

import sys

import pyte

COLOURS = {"default": "d", "black": "k", "red": "r", "green": "g", "brown": "y",
           "blue": "b", "magenta": "m", "cyan": "c", "white": "w"}
COLOURS.update({"bright" + name: letter.upper() for name, letter in COLOURS.items()})


class Screen(pyte.Screen):
    """pyte erases only the cells it has stored; a terminal erases them all."""

    def erase_in_display(self, how=0, *args, **kwargs):
        rows = {0: range(self.cursor.y + 1, self.lines),
                1: range(self.cursor.y)}.get(how, range(self.lines))
        self.dirty.update(rows)
        for y in rows:
            line = self.buffer[y]
            for x in range(self.columns):
                line[x] = self.cursor.attrs
        if how in (0, 1):
            self.erase_in_line(how)

    def select_graphic_rendition(self, *attrs, **kwargs):
        """pyte takes a light colour (90..97, 100..107) for bold; a terminal
        keeps it a colour of its own."""
        if 38 in attrs or 48 in attrs:
            super().select_graphic_rendition(*attrs, **kwargs)
            return
        for attr in attrs or (0,):
            if attr in pyte.graphics.FG_AIXTERM:
                light = "bright" + pyte.graphics.FG_AIXTERM[attr]
                self.cursor.attrs = self.cursor.attrs._replace(fg=light)
            elif attr in pyte.graphics.BG_AIXTERM:
                light = "bright" + pyte.graphics.BG_AIXTERM[attr]
                self.cursor.attrs = self.cursor.attrs._replace(bg=light)
            else:
                super().select_graphic_rendition(attr, **kwargs)


def looks(line, columns):
    cells = []
    for x in range(columns):
        c = line[x]
        bg = COLOURS.get(c.bg, "?")
        reverse = "1" if c.reverse else "0"
        if c.data == " ":
            cells.append("-" + bg + "-" + reverse)
        else:
            cells.append(COLOURS.get(c.fg, "?") + bg + ("1" if c.bold else "0") + reverse)
    return "".join(cells)


def main():
    with open(sys.argv[1], "rb") as f:
        output = f.read()
    with open(sys.argv[2]) as f:
        steps = [tuple(int(n) for n in line.split()) for line in f if line.strip()]
    screen = Screen(80, 25)
    stream = pyte.ByteStream(screen)
    fed = 0
    out = []
    for offset, rows, cols in steps:
        if (rows, cols) != (screen.lines, screen.columns):
            screen.resize(rows, cols)
        stream.feed(output[fed:offset])
        fed = offset
        cursor = screen.cursor
        out.append("cursor %d %d %d" % (cursor.x, cursor.y, 0 if cursor.hidden else 1))
        out.extend(line.rstrip() for line in screen.display)
        out.extend(looks(screen.buffer[y], cols) for y in range(rows))
    sys.stdout.write("\n".join(out) + "\n")


main()
