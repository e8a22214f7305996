#!/usr/bin/env python3
"""Draws the program's own mouse cursors as 32 x 32 XPM files (C arrays that
view/ui/view_cursors.cpp includes): black strokes with a white rim, so each
shows on light and dark pictures alike. Run it from this folder to redraw them;
the hot spots are kept beside the loader."""

import math

N = 32


class Canvas:
    def __init__(self):
        self.ink = set()

    def dot(self, x, y, r=0.9):
        for yy in range(int(y - r) - 1, int(y + r) + 2):
            for xx in range(int(x - r) - 1, int(x + r) + 2):
                if (xx - x) ** 2 + (yy - y) ** 2 <= r * r and 0 <= xx < N and 0 <= yy < N:
                    self.ink.add((xx, yy))

    def line(self, x0, y0, x1, y1, w=1.0):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 3) + 1
        for i in range(steps + 1):
            t = i / steps
            self.dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, w)

    def polygon(self, pts):
        for y in range(N):
            for x in range(N):
                inside = False
                j = len(pts) - 1
                for i in range(len(pts)):
                    xi, yi = pts[i]
                    xj, yj = pts[j]
                    if (yi > y + 0.5) != (yj > y + 0.5):
                        xc = xi + (y + 0.5 - yi) * (xj - xi) / (yj - yi)
                        if x + 0.5 < xc:
                            inside = not inside
                    j = i
                if inside:
                    self.ink.add((x, y))

    def arc(self, cx, cy, r, a0, a1, w=1.0):
        steps = int(abs(a1 - a0) * r) + 8
        for i in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            self.dot(cx + r * math.cos(a), cy + r * math.sin(a), w)

    def head(self, x, y, angle, size=5.0):
        """A filled arrow head with its tip at (x, y), pointing along angle."""
        a = math.radians(angle)
        bx, by = x - size * math.cos(a), y - size * math.sin(a)
        px, py = -math.sin(a) * size * 0.8, math.cos(a) * size * 0.8
        self.polygon([(x, y), (bx + px, by + py), (bx - px, by - py)])

    def pointer(self):
        self.polygon([(1, 1), (1, 17), (5, 13), (8, 19), (10, 18), (7, 12), (12, 12)])

    def page(self, x, y, w=9, h=11):
        for xx in range(x, x + w):
            self.ink.add((xx, y))
            self.ink.add((xx, y + h - 1))
        for yy in range(y, y + h):
            self.ink.add((x, yy))
            self.ink.add((x + w - 1, yy))

    def xpm(self, name):
        rim = set()
        for (x, y) in self.ink:
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    p = (x + dx, y + dy)
                    if 0 <= p[0] < N and 0 <= p[1] < N and p not in self.ink:
                        rim.add(p)
        rows = []
        for y in range(N):
            rows.append("".join("#" if (x, y) in self.ink else "." if (x, y) in rim else " "
                                for x in range(N)))
        body = ",\n".join('"%s"' % r for r in rows)
        return ('/* XPM */\nstatic const char* const %s[] = {\n"%d %d 3 1",\n'
                '"  c None",\n". c #FFFFFF",\n"# c #000000",\n%s};\n' % (name, N, N, body))


def four_way(c, cx, cy, reach):
    for ang in (0, 90, 180, 270):
        a = math.radians(ang)
        tx, ty = cx + reach * math.cos(a), cy + reach * math.sin(a)
        c.line(cx, cy, tx - 3 * math.cos(a), ty - 3 * math.sin(a), 0.8)
        c.head(tx, ty, ang, 4.5)


def rotate():  # 131
    c = Canvas()
    c.arc(16, 16, 9, 200, 470, 1.1)
    c.head(16 + 9 * math.cos(math.radians(110)), 16 + 9 * math.sin(math.radians(110)) + 1, 200, 6)
    c.dot(16, 16, 1.5)
    return c


def scale():  # 132
    c = Canvas()
    c.line(9, 23, 23, 9, 0.9)
    c.head(26, 6, -45, 6)
    c.head(6, 26, 135, 6)
    c.page(4, 4, 10, 10)
    return c


def depth():  # 146
    c = Canvas()
    c.line(9, 8, 9, 24, 0.8)
    c.head(9, 3, -90, 5)
    c.head(9, 29, 90, 5)
    c.line(16, 10, 26, 10, 0.7)
    c.line(26, 10, 16, 22, 0.7)
    c.line(16, 22, 26, 22, 0.7)
    return c


def drag(copy):  # 155, 156
    c = Canvas()
    c.pointer()
    c.page(16, 16, 11, 13)
    if copy:
        c.line(19, 22, 24, 22, 0.6)
        c.line(21.5, 19.5, 21.5, 24.5, 0.6)
    return c


def copy_move_mode():  # 163
    c = Canvas()
    c.pointer()
    c.page(14, 14, 10, 12)
    c.page(18, 18, 10, 12)
    return c


def pan_free():  # 188
    c = Canvas()
    four_way(c, 16, 16, 13)
    return c


def pan_list():  # 190
    c = Canvas()
    c.line(16, 8, 16, 24, 0.9)
    c.head(16, 2, -90, 6)
    c.head(16, 30, 90, 6)
    c.line(10, 16, 22, 16, 0.6)
    return c


def loupe():  # 200
    c = Canvas()
    c.arc(13, 13, 8, 0, 360, 1.0)
    c.line(19, 19, 28, 28, 1.6)
    return c


def smart_move():  # 216
    c = Canvas()
    four_way(c, 16, 16, 13)
    c.page(12, 12, 9, 9)
    return c


CURSORS = {
    131: rotate, 132: scale, 146: depth, 155: lambda: drag(True), 156: lambda: drag(False),
    163: copy_move_mode, 188: pan_free, 190: pan_list, 200: loupe, 216: smart_move,
}

if __name__ == "__main__":
    for number, draw in CURSORS.items():
        with open("cursor_%d.xpm" % number, "w") as f:
            f.write(draw().xpm("cursor_%d_xpm" % number))
