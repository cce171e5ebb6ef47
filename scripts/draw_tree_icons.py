#!/usr/bin/env python3
"""Draws the icons of the colour check tree and the layer panels as 24-bit BMP files below
resources/data/tree (standard library only), one file per bitmap number ("tree/3014.bmp").
Pure blue (0, 0, 255) is the transparent key colour. Run it again after changing an icon:

    python3 scripts/draw_tree_icons.py
"""
import math
import os

from draw_button_pictures import Canvas, ROOT

KEY = (0, 0, 255, 255)
DARK = (40, 40, 40, 255)
GREY = (128, 128, 128, 255)
LIGHT = (200, 200, 200, 255)
WHITE = (255, 255, 255, 255)
BOARD = (0, 136, 0, 255)
COPPER = (210, 130, 40, 255)
YELLOW = (240, 200, 60, 255)
ORANGE = (230, 120, 20, 255)
RED = (210, 40, 30, 255)
SKY = (90, 150, 230, 255)


def check_box(c, ticked):
    c.rect(0, 0, 13, 13, WHITE)
    c.frame(0, 0, 13, 13, GREY, 1)
    c.frame(1, 1, 12, 12, LIGHT, 1)
    if ticked:
        for x, y in ((3, 6), (4, 7), (5, 8), (6, 7), (7, 6), (8, 5), (9, 4)):
            c.rect(x, y, x + 1, y + 3, DARK)


def box(c, plus):
    c.rect(0, 0, 9, 9, WHITE)
    c.frame(0, 0, 9, 9, GREY, 1)
    c.rect(2, 4, 7, 5, DARK)
    if plus:
        c.rect(4, 2, 5, 7, DARK)


def folder(c, is_open, colour=YELLOW):
    c.rect(1, 3, 7, 5, colour)
    c.rect(1, 5, 15, 14, colour)
    c.frame(1, 5, 15, 14, ORANGE, 1)
    if is_open:
        c.rect(3, 8, 16, 14, (250, 225, 120, 255))
        c.frame(3, 8, 16, 14, ORANGE, 1)


def computer(c):
    c.rect(2, 2, 14, 11, DARK)
    c.rect(3, 3, 13, 10, SKY)
    c.rect(6, 11, 10, 13, GREY)
    c.rect(4, 13, 12, 14, GREY)


def board(c, coverage=0.0, polygon=False):
    c.rect(1, 3, 15, 13, BOARD)
    rows = int(round(coverage * 8))
    for k in range(rows):
        if polygon:
            c.rect(3 + k % 2, 4 + k, 13 - k // 2, 5 + k, COPPER)
        else:
            c.rect(3, 4 + k, 13, 5 + k, COPPER)
    if polygon:
        c.line(3, 12, 8, 4, DARK, 1)
        c.line(8, 4, 13, 12, DARK, 1)


def chip(c, colour=DARK):
    c.rect(4, 4, 12, 12, colour)
    for k in range(3):
        c.rect(2, 5 + 2 * k, 4, 6 + 2 * k, GREY)
        c.rect(12, 5 + 2 * k, 14, 6 + 2 * k, GREY)
    c.rect(5, 5, 6, 6, WHITE)


def layer(c):
    c.rect(1, 5, 15, 7, COPPER)
    c.rect(1, 7, 15, 10, BOARD)
    c.rect(1, 10, 15, 12, COPPER)


def vias(c, through):
    c.rect(1, 4, 15, 12, BOARD)
    for x in (4, 8, 12):
        c.rect(x - 1, 4 if through else 4, x + 1, 12 if through else 8, COPPER)


def via_group(c):
    c.rect(1, 1, 15, 15, BOARD)
    for y in (4, 8, 12):
        for x in (4, 8, 12):
            c.disc(x, y, 1.5, COPPER)


def cutout(c):
    c.rect(1, 3, 15, 13, BOARD)
    c.rect(5, 6, 11, 10, KEY)
    c.frame(5, 6, 11, 10, RED, 1)


def photo(c):
    c.rect(1, 3, 15, 13, DARK)
    c.rect(2, 4, 14, 12, SKY)
    c.disc(11, 7, 1.5, YELLOW)
    c.line(2, 11, 6, 7, BOARD, 2)
    c.line(6, 7, 10, 11, BOARD, 2)


def heat_sink(c):
    c.rect(2, 11, 14, 14, GREY)
    for k in range(6):
        c.rect(2 + 2 * k, 3, 3 + 2 * k, 11, GREY)


def artwork(c, drill):
    c.rect(2, 1, 14, 15, WHITE)
    c.frame(2, 1, 14, 15, GREY, 1)
    if drill:
        for y in (5, 10):
            for x in (6, 10):
                c.disc(x, y, 1.5, DARK)
    else:
        c.line(4, 5, 12, 5, COPPER, 2)
        c.line(4, 9, 8, 9, COPPER, 2)
        c.line(8, 9, 12, 12, COPPER, 2)


def arrows(c, colour):
    for x in (5, 10, 15):
        c.line(x, 17, x, 5, colour, 2)
        c.line(x - 3, 8, x, 4, colour, 2)
        c.line(x + 3, 8, x, 4, colour, 2)


def sun(c):
    c.disc(10, 10, 5, YELLOW)
    for k in range(8):
        a = k * math.pi / 4
        c.line(10 + 7 * math.cos(a), 10 + 7 * math.sin(a), 10 + 9 * math.cos(a), 10 + 9 * math.sin(a), ORANGE, 1)


def wavy(c):
    for y in (5, 9, 13):
        for x in range(1, 15):
            c.put(x, y + (1 if x % 4 < 2 else 0), SKY)


def sigma(c):
    c.line(5, 4, 15, 4, DARK, 2)
    c.line(5, 4, 11, 10, DARK, 2)
    c.line(11, 10, 5, 16, DARK, 2)
    c.line(5, 16, 15, 16, DARK, 2)


def contact(c):
    c.rect(3, 5, 17, 9, GREY)
    c.rect(3, 11, 17, 15, BOARD)
    c.line(3, 10, 17, 10, RED, 1)


def heat_source(c):
    c.rect(3, 10, 13, 14, DARK)
    c.disc(8, 6, 3, RED)


def out_of_region(c):
    c.frame(2, 2, 14, 14, GREY, 1)
    c.line(4, 4, 12, 12, RED, 2)
    c.line(12, 4, 4, 12, RED, 2)


def zero(c):
    c.frame(5, 3, 11, 13, DARK, 2)


def cabinet(c):
    c.rect(2, 4, 14, 14, (170, 120, 60, 255))
    c.frame(2, 4, 14, 14, DARK, 1)
    c.rect(2, 2, 14, 5, (200, 150, 90, 255))
    c.rect(7, 7, 9, 9, DARK)


def picture(size, draw):
    w, h = size
    c = Canvas(w, h, KEY)
    draw(c)
    return c


S16, S9, S13, S20 = (16, 16), (9, 9), (13, 13), (20, 20)
ICONS = [
    (3005, S16, computer), (3006, S16, wavy), (3007, S16, lambda c: folder(c, False, (230, 230, 150, 255))),
    (3008, S16, board), (3009, S9, lambda c: box(c, False)), (3010, S9, lambda c: box(c, True)),
    (3011, S16, lambda c: folder(c, True)), (3012, S16, lambda c: folder(c, False)), (3013, S16, zero),
    (3014, S13, lambda c: check_box(c, True)), (3015, S13, lambda c: check_box(c, False)),
    (3016, S20, lambda c: arrows(c, RED)), (3017, S16, heat_source), (3018, S16, out_of_region),
    (3019, S20, sigma), (3020, S16, lambda c: chip(c, (60, 60, 140, 255))),
    (3021, S16, lambda c: chip(c, (140, 60, 60, 255))), (3022, S16, lambda c: folder(c, False, SKY)),
    (3023, S16, lambda c: folder(c, False, LIGHT)), (3028, S20, lambda c: arrows(c, SKY)),
    (3029, S20, sun), (3030, S20, contact), (3031, S16, chip), (3032, S16, layer),
] + [(3033 + k, S16, (lambda k: lambda c: board(c, k / 6.0))(k)) for k in range(7)] + [
    (3040 + k, S16, (lambda k: lambda c: board(c, k / 6.0, True))(k)) for k in range(7)] + [
    (3047, S16, lambda c: vias(c, True)), (3048, S16, lambda c: vias(c, False)), (3049, S16, via_group),
    (3050, S16, cutout), (3051, S16, photo), (3052, S16, heat_sink),
    (3053, S16, lambda c: artwork(c, False)), (3054, S16, lambda c: artwork(c, True)), (3055, S16, cabinet),
]


def main():
    folder_path = os.path.join(ROOT, 'tree')
    os.makedirs(folder_path, exist_ok=True)
    for number, size, draw in ICONS:
        with open(os.path.join(folder_path, '%d.bmp' % number), 'wb') as f:
            f.write(picture(size, draw).bmp())


if __name__ == '__main__':
    main()
