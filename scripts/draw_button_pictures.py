#!/usr/bin/env python3
"""Draws the pictures of the button bar, the splash window, the frame icon and the navigator's
guide as 32-bit PNG files, and the environment dialog's pictures of the board's orientation as
24-bit BMP files, below resources/data (standard library only). Run it again after changing a
picture:

    python3 scripts/draw_button_pictures.py
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'resources', 'data')
SIZE = 69


class Canvas:
    def __init__(self, width, height, colour):
        self.w, self.h = width, height
        self.px = [list(colour) for _ in range(width * height)]

    def put(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = list(colour)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                self.put(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour, t=2):
        self.rect(x0, y0, x1, y0 + t, colour)
        self.rect(x0, y1 - t, x1, y1, colour)
        self.rect(x0, y0, x0 + t, y1, colour)
        self.rect(x1 - t, y0, x1, y1, colour)

    def disc(self, cx, cy, r, colour):
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, colour)

    def ring(self, cx, cy, r, colour, t=2):
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                d = math.hypot(x - cx, y - cy)
                if r - t <= d <= r:
                    self.put(x, y, colour)

    def line(self, x0, y0, x1, y1, colour, t=2):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            x = x0 + (x1 - x0) * i / n
            y = y0 + (y1 - y0) * i / n
            self.rect(x - t / 2, y - t / 2, x + t / 2 + 0.5, y + t / 2 + 0.5, colour)

    def polygon(self, points, colour):
        """Fills the polygon through `points` (pixel centres inside it, even-odd rule)."""
        ys = [y for _, y in points]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            cy = y + 0.5
            crossings = []
            for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
                if (y0 <= cy < y1) or (y1 <= cy < y0):
                    crossings.append(x0 + (cy - y0) * (x1 - x0) / (y1 - y0))
            crossings.sort()
            for a, b in zip(crossings[::2], crossings[1::2]):
                for x in range(int(math.ceil(a - 0.5)), int(math.ceil(b - 0.5))):
                    self.put(x, y, colour)

    def bmp(self):
        """A Windows bitmap file of 24 bits per pixel, rows from the bottom (alpha dropped)."""
        stride = (self.w * 3 + 3) // 4 * 4
        rows = b''
        for y in range(self.h - 1, -1, -1):
            row = b''.join(bytes((p[2], p[1], p[0])) for p in self.px[y * self.w:(y + 1) * self.w])
            rows += row + b'\0' * (stride - len(row))
        header = struct.pack('<2sIHHI', b'BM', 54 + len(rows), 0, 0, 54)
        info = struct.pack('<IiiHHIIiiII', 40, self.w, self.h, 1, 24, 0, len(rows), 0, 0, 0, 0)
        return header + info + rows

    def png(self):
        rows = b''.join(b'\x00' + bytes(v for p in self.px[y * self.w:(y + 1) * self.w] for v in p)
                        for y in range(self.h))

        def chunk(kind, data):
            return (struct.pack('>I', len(data)) + kind + data +
                    struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff))
        header = struct.pack('>IIBBBBB', self.w, self.h, 8, 6, 0, 0, 0)
        return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
                chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))


GREEN = (0, 136, 0, 255)
COPPER = (200, 120, 40, 255)
DARK = (40, 40, 40, 255)
BLUE = (40, 90, 200, 255)
RED = (210, 40, 30, 255)
WHITE = (255, 255, 255, 255)
GREY = (140, 140, 140, 255)


def size_and_constitution(c):
    c.rect(14, 26, 56, 50, GREEN)
    c.line(14, 18, 56, 18, DARK)
    c.line(14, 14, 14, 22, DARK)
    c.line(56, 14, 56, 22, DARK)
    for y in (32, 38, 44):
        c.rect(14, y, 56, y + 2, COPPER)


def environment(c):
    c.disc(34, 30, 9, (240, 180, 0, 255))
    for k in range(8):
        a = k * math.pi / 4
        c.line(34 + 12 * math.cos(a), 30 + 12 * math.sin(a), 34 + 17 * math.cos(a),
               30 + 17 * math.sin(a), (240, 180, 0, 255))
    c.rect(12, 52, 58, 56, GREEN)


def enclosure(c):
    c.frame(10, 14, 58, 56, DARK, 3)
    c.rect(20, 40, 48, 46, GREEN)
    c.rect(18, 14, 30, 17, (255, 255, 255, 0))


def cut_pcb(c):
    c.rect(12, 16, 56, 54, GREEN)
    for y in range(16, 34):
        c.rect(56 - (34 - y), y, 56, y + 1, (0, 0, 0, 0))
    c.line(38, 16, 56, 34, RED)


def parts(c):
    c.rect(20, 20, 48, 48, DARK)
    for k in range(4):
        c.rect(14, 23 + 6 * k, 20, 26 + 6 * k, GREY)
        c.rect(48, 23 + 6 * k, 54, 26 + 6 * k, GREY)
    c.disc(25, 25, 2, WHITE)


def heat_sink(c):
    c.rect(12, 46, 56, 52, GREY)
    for k in range(6):
        c.rect(13 + 7.5 * k, 16, 17 + 7.5 * k, 46, GREY)
    c.rect(22, 52, 46, 58, DARK)


def wiring(c):
    c.rect(10, 12, 58, 56, GREEN)
    c.line(14, 20, 34, 20, COPPER, 3)
    c.line(34, 20, 44, 32, COPPER, 3)
    c.line(44, 32, 54, 32, COPPER, 3)
    c.line(14, 44, 30, 44, COPPER, 3)
    c.line(30, 44, 40, 50, COPPER, 3)


def thermal_via(c):
    c.rect(10, 12, 58, 56, GREEN)
    for y in (22, 34, 46):
        for x in (22, 34, 46):
            c.disc(x, y, 4, COPPER)
            c.disc(x, y, 1.5, DARK)


def preview(c):
    c.line(14, 40, 34, 52, DARK)
    c.line(34, 52, 56, 40, DARK)
    c.line(14, 40, 36, 28, DARK)
    c.line(36, 28, 56, 40, DARK)
    c.line(14, 40, 14, 32, DARK)
    c.line(14, 32, 36, 20, DARK)
    c.line(36, 20, 56, 32, DARK)
    c.line(56, 32, 56, 40, DARK)


def result(c):
    for x in range(12, 58):
        t = (x - 12) / 45.0
        colour = (int(255 * t), int(255 * (1 - abs(2 * t - 1))), int(255 * (1 - t)), 255)
        c.rect(x, 22, x + 1, 48, colour)
    c.frame(11, 21, 58, 49, DARK, 1)


def output(c):
    c.rect(18, 10, 50, 58, WHITE)
    c.frame(18, 10, 50, 58, DARK, 2)
    for y in (20, 28, 36, 44):
        c.rect(23, y, 45, y + 2, GREY)


def to_cfd(c):
    c.frame(12, 18, 40, 52, DARK, 2)
    c.line(30, 35, 56, 35, BLUE, 4)
    c.line(48, 27, 57, 35, BLUE, 4)
    c.line(48, 43, 57, 35, BLUE, 4)


def manual(c):
    c.rect(14, 14, 34, 54, BLUE)
    c.rect(35, 14, 55, 54, BLUE)
    c.rect(17, 17, 33, 51, WHITE)
    c.rect(36, 17, 52, 51, WHITE)
    for y in (24, 31, 38):
        c.rect(20, y, 30, y + 1, GREY)
        c.rect(39, y, 49, y + 1, GREY)


# (first Japanese picture id, glyph); hover, normal and disabled follow in this order.
BUTTONS = [
    (4001, size_and_constitution), (4004, environment), (4034, enclosure), (4007, cut_pcb),
    (4010, parts), (4037, heat_sink), (4013, wiring), (4016, thermal_via), (4019, preview),
    (4022, result), (4025, output), (4028, to_cfd), (4031, manual),
]
FACES = [(255, 255, 255, 0), (255, 255, 255, 0), (255, 255, 255, 0)]


def greyed(canvas):
    for p in canvas.px:
        if p[3]:
            v = (p[0] * 2 + p[1] * 4 + p[2]) // 7
            p[0] = p[1] = p[2] = 160 + v // 4
            p[3] = 160


def button(glyph, state):
    c = Canvas(SIZE, SIZE, FACES[state])
    glyph(c)
    if state == 0:  # hover: a light frame
        c.frame(1, 1, SIZE - 1, SIZE - 1, (255, 160, 0, 255), 2)
    if state == 2:
        greyed(c)
    return c.png()


def splash(seasonal, english):
    w, h = 480, 300
    c = Canvas(w, h, (250, 250, 250, 255))
    for y in range(h):
        t = y / h
        c.rect(0, y, w, y + 1, (int(20 + 30 * t), int(60 + 60 * t), int(140 + 60 * t), 255))
    c.rect(60, 110, 420, 230, GREEN)
    for k in range(6):
        c.rect(90 + 55 * k, 130, 120 + 55 * k, 160, DARK)
    for x in range(60, 420):
        t = (x - 60) / 360.0
        c.rect(x, 200, x + 1, 212, (int(255 * t), int(255 * (1 - abs(2 * t - 1))), int(255 * (1 - t)), 255))
    if seasonal:
        for k in range(14):
            c.disc(30 + 33 * k, 40 + 17 * (k % 3), 4, WHITE)
    if english:
        c.frame(4, 4, w - 4, h - 4, WHITE, 2)
    return c.png()


def frame_icon(size):
    """A green board with a hot part glowing red to yellow, on a transparent ground."""
    c = Canvas(size, size, (0, 0, 0, 0))
    s = size / 32.0
    c.rect(2 * s, 6 * s, 30 * s, 26 * s, GREEN)
    c.frame(2 * s, 6 * s, 30 * s, 26 * s, DARK, max(1, int(s)))
    cx, cy = 16 * s, 16 * s
    for r, colour in ((8, (255, 60, 0, 255)), (5.5, (255, 150, 0, 255)), (3, (255, 230, 40, 255))):
        c.disc(cx, cy, r * s, colour)
    return c.png()


# The navigator's pictures after its banner, one per guide page: the button of the step.
NAVIGATOR_STEPS = [size_and_constitution, environment, enclosure, parts, heat_sink, wiring,
                   thermal_via, result, output]


def navigator_banner():
    """A board warming from blue to red under a dark band, shown at the top of every page."""
    w, h = 320, 48
    c = Canvas(w, h, WHITE)
    c.rect(0, 0, w, 8, DARK)
    c.rect(8, 14, w - 8, 42, GREEN)
    for x in range(24, w - 24):
        t = (x - 24) / float(w - 48)
        c.rect(x, 24, x + 1, 32, (int(255 * t), int(255 * (1 - abs(2 * t - 1))), int(255 * (1 - t)), 255))
    return c.png()


def navigator_step(glyph):
    c = Canvas(SIZE, SIZE, WHITE)
    glyph(c)
    return c.png()


# The environment dialog's pictures of the board's orientation, on the transparent key colour
# (pure blue) that takes the dialog's face: a board lying flat with the side of L1 up, and a
# board standing on its edge. The arrow beside each points up.
ORIENTATION_SIZE = (120, 90)
KEY = (0, 0, 255, 255)
BOARD_EDGE = (0, 90, 0, 255)
LIGHT_GREEN = (60, 170, 60, 255)


def up_arrow(c, x, top, bottom):
    c.line(x, top + 4, x, bottom, DARK, 3)
    c.polygon([(x - 7, top + 10), (x + 7, top + 10), (x, top)], DARK)


def part_on_board(c, x, y, w, h):
    c.rect(x, y, x + w, y + h, DARK)
    c.rect(x + 2, y + 2, x + 5, y + 5, WHITE)


def horizontal_board(c):
    top = [(12, 62), (78, 62), (108, 40), (42, 40)]
    c.polygon(top, LIGHT_GREEN)
    c.polygon([(12, 62), (78, 62), (78, 69), (12, 69)], BOARD_EDGE)
    c.polygon([(78, 62), (108, 40), (108, 47), (78, 69)], BOARD_EDGE)
    c.line(30, 56, 72, 56, COPPER, 2)
    part_on_board(c, 50, 44, 16, 8)
    up_arrow(c, 14, 8, 46)


def vertical_board(c):
    front = [(52, 14), (84, 24), (84, 82), (52, 72)]
    c.polygon(front, LIGHT_GREEN)
    c.polygon([(45, 18), (52, 14), (52, 72), (45, 76)], BOARD_EDGE)
    c.polygon([(45, 76), (52, 72), (84, 82), (77, 86)], BOARD_EDGE)
    for y in (36, 50):
        c.line(58, y, 78, y + 6, COPPER, 2)
    part_on_board(c, 60, 58, 10, 12)
    up_arrow(c, 20, 8, 80)


def orientation_picture(draw):
    c = Canvas(ORIENTATION_SIZE[0], ORIENTATION_SIZE[1], KEY)
    draw(c)
    return c.bmp()


def write(name, data):
    path = os.path.join(ROOT, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def main():
    for first, glyph in BUTTONS:
        for state in range(3):
            data = button(glyph, state)
            write('buttons/%d.png' % (first + state), data)
            write('buttons/%d.png' % (first + 100 + state), data)
    for number, seasonal, english in ((400, False, False), (401, True, False),
                                      (402, False, True), (403, True, True)):
        write('splash/%d.png' % number, splash(seasonal, english))
    for size in (16, 32, 48):
        write('icon/128_%d.png' % size, frame_icon(size))
    write('navi/1770.png', navigator_banner())
    for k, glyph in enumerate(NAVIGATOR_STEPS):
        write('navi/%d.png' % (1771 + k), navigator_step(glyph))
    write('pictures/4200.bmp', orientation_picture(horizontal_board))
    write('pictures/4201.bmp', orientation_picture(vertical_board))


if __name__ == '__main__':
    main()
