#!/usr/bin/env python3
"""Draws the viewer's bitmap resources as small PNG symbols.

Run from anywhere; writes <id>.png beside this script. The pictures are
authored at twice their small-screen size (the toolkit halves them on
240-pixel screens): button images 42 x 42, list images 32 x 32, the Open
screen's banner 160 x 48. Standard library only.
"""
import math
import os
import struct
import zlib

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (150, 150, 150)
BLUE = (30, 70, 160)
DARK = (20, 40, 90)
RED = (180, 0, 0)
GREEN = (0, 130, 50)
ORANGE = (220, 120, 0)
YELLOW = (240, 200, 40)


class Picture:
    def __init__(self, width, height, background=WHITE):
        self.width, self.height = width, height
        self.pixels = [[background] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def where(self, test, colour):
        for y in range(self.height):
            for x in range(self.width):
                if test(x + 0.5, y + 0.5):
                    self.pixels[y][x] = colour

    def rect(self, l, t, r, b, colour):
        self.where(lambda x, y: l <= x < r and t <= y < b, colour)

    def frame(self, l, t, r, b, width, colour):
        self.where(lambda x, y: l <= x < r and t <= y < b and
                   not (l + width <= x < r - width and t + width <= y < b - width), colour)

    def disk(self, cx, cy, radius, colour):
        self.where(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2, colour)

    def ring(self, cx, cy, radius, width, colour):
        self.where(lambda x, y: (radius - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2, colour)

    def line(self, x0, y0, x1, y1, width, colour):
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy

        def near(x, y):
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
            return math.hypot(x - x0 - t * dx, y - y0 - t * dy) <= width / 2

        self.where(near, colour)

    def polygon(self, points, colour):
        def inside(x, y):
            result = False
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                    result = not result
            return result

        self.where(inside, colour)

    def write(self, path):
        raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in self.pixels)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                    chunk(b"IEND", b""))


# --- Symbols, drawn into a square picture of side s in a colour ---

def cross(p, s, c):
    p.line(s * 0.3, s * 0.3, s * 0.7, s * 0.7, s * 0.12, c)
    p.line(s * 0.7, s * 0.3, s * 0.3, s * 0.7, s * 0.12, c)


def left_arrow(p, s, c):
    p.polygon([(s * 0.2, s * 0.5), (s * 0.5, s * 0.22), (s * 0.5, s * 0.78)], c)
    p.rect(s * 0.48, s * 0.4, s * 0.8, s * 0.6, c)


def right_arrow(p, s, c):
    p.polygon([(s * 0.8, s * 0.5), (s * 0.5, s * 0.22), (s * 0.5, s * 0.78)], c)
    p.rect(s * 0.2, s * 0.4, s * 0.52, s * 0.6, c)


def house(p, s, c):
    p.polygon([(s * 0.5, s * 0.18), (s * 0.18, s * 0.5), (s * 0.82, s * 0.5)], c)
    p.rect(s * 0.28, s * 0.48, s * 0.72, s * 0.8, c)
    p.rect(s * 0.44, s * 0.6, s * 0.56, s * 0.8, WHITE)


def person(p, s, c):
    p.disk(s * 0.5, s * 0.34, s * 0.14, c)
    p.polygon([(s * 0.24, s * 0.82), (s * 0.34, s * 0.52), (s * 0.66, s * 0.52), (s * 0.76, s * 0.82)], c)


def face(p, s, c):
    p.ring(s * 0.5, s * 0.5, s * 0.32, s * 0.07, c)
    p.disk(s * 0.4, s * 0.42, s * 0.05, c)
    p.disk(s * 0.6, s * 0.42, s * 0.05, c)
    p.line(s * 0.38, s * 0.62, s * 0.62, s * 0.62, s * 0.06, c)


def medical_cross(p, s, c):
    p.rect(s * 0.4, s * 0.18, s * 0.6, s * 0.82, c)
    p.rect(s * 0.18, s * 0.4, s * 0.82, s * 0.6, c)


def plus(p, s, c):
    p.rect(s * 0.44, s * 0.25, s * 0.56, s * 0.75, c)
    p.rect(s * 0.25, s * 0.44, s * 0.75, s * 0.56, c)


def minus(p, s, c):
    p.rect(s * 0.25, s * 0.44, s * 0.75, s * 0.56, c)


def exclamation(p, s, c):
    p.rect(s * 0.43, s * 0.18, s * 0.57, s * 0.62, c)
    p.disk(s * 0.5, s * 0.76, s * 0.08, c)


def note(p, s, c):
    p.frame(s * 0.25, s * 0.15, s * 0.75, s * 0.85, s * 0.06, c)
    for y in (0.35, 0.5, 0.65):
        p.rect(s * 0.35, s * y, s * 0.65, s * (y + 0.05), c)


def dot(p, s, c):
    p.disk(s * 0.5, s * 0.5, s * 0.22, c)


def up_triangle(p, s, c):
    p.polygon([(s * 0.5, s * 0.25), (s * 0.22, s * 0.72), (s * 0.78, s * 0.72)], c)


def down_triangle(p, s, c):
    p.polygon([(s * 0.5, s * 0.75), (s * 0.22, s * 0.28), (s * 0.78, s * 0.28)], c)


def square(p, s, c):
    p.rect(s * 0.28, s * 0.28, s * 0.72, s * 0.72, c)


def check(p, s, c):
    p.line(s * 0.22, s * 0.52, s * 0.42, s * 0.72, s * 0.12, c)
    p.line(s * 0.42, s * 0.72, s * 0.78, s * 0.3, s * 0.12, c)


# --- Pictures ---

BUTTON = 42
LIST = 32


def button(symbol, state):
    """One state of an image button: 0 normal, 1 pressed, 2 focused, 3 disabled."""
    p = Picture(BUTTON, BUTTON)
    face_colour, ink = {0: (WHITE, BLUE), 1: (BLUE, WHITE), 2: (WHITE, BLUE), 3: (WHITE, GREY)}[state]
    p.rect(0, 0, BUTTON, BUTTON, face_colour)
    p.frame(0, 0, BUTTON, BUTTON, 4 if state == 2 else 2, ink if state != 3 else GREY)
    symbol(p, BUTTON, ink)
    return p


def listed(symbol, colour):
    p = Picture(LIST, LIST)
    symbol(p, LIST, colour)
    return p


def banner():
    p = Picture(160, 48)
    p.rect(0, 0, 160, 48, DARK)
    p.rect(20, 20, 44, 40, YELLOW)            # a padlock: body
    p.ring(32, 20, 10, 4, YELLOW)             # and shackle
    p.rect(20, 20, 44, 22, YELLOW)
    p.disk(32, 29, 3, DARK)
    for i, x in enumerate(range(60, 150, 18)):  # a row of cards
        p.rect(x, 12 + (i % 2) * 4, x + 14, 36 + (i % 2) * 4, WHITE)
        p.rect(x + 3, 16 + (i % 2) * 4, x + 11, 22 + (i % 2) * 4, BLUE)
    return p


def logo(colour):
    # A vendor's logo: a framed band with a mark at its left.
    p = Picture(96, 32)
    p.rect(0, 0, 96, 32, colour)
    p.rect(4, 4, 92, 28, WHITE)
    p.disk(16, 16, 8, colour)
    p.rect(30, 12, 86, 20, colour)
    return p


def pictures():
    sets = [
        # (normal, pressed, focused, disabled ids), symbol
        ((563, 565, 564, 0), cross),            # reset
        ((191, 193, 192, 190), left_arrow),     # back
        ((195, 197, 196, 194), right_arrow),    # forward
        ((209, 210, 211, 212), house),          # home
        ((233, 234, 235, 0), person),           # viewer module
        ((203, 205, 204, 0), face),             # name-game module
    ]
    result = {187: banner(), 503: logo(BLUE), 505: logo(GREEN), 507: logo(ORANGE)}
    for ids, symbol in sets:
        for state, picture_id in enumerate(ids):
            if picture_id:
                result[picture_id] = button(symbol, state)
    lists = {
        225: (medical_cross, RED), 223: (medical_cross, ORANGE), 224: (medical_cross, GREY),
        215: (up_triangle, BLUE), 216: (down_triangle, BLUE), 217: (dot, GREEN), 218: (square, GREY),
        226: (plus, GREEN), 231: (plus, GREY), 227: (minus, ORANGE), 230: (minus, GREY),
        228: (exclamation, RED), 229: (exclamation, GREY),
        221: (note, BLUE), 222: (note, GREY), 220: (note, BLACK),
        219: (dot, GREY), 232: (dot, BLUE),
        201: (check, GREEN), 202: (cross, RED),
    }
    for picture_id, (symbol, colour) in lists.items():
        result[picture_id] = listed(symbol, colour)
    return result


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for picture_id, picture in sorted(pictures().items()):
        picture.write(os.path.join(here, "%d.png" % picture_id))
