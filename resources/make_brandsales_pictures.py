#!/usr/bin/env python3
"""Draws the brand sales' own pictures into resources/bundle/ with the bundle's drawing kit, over
the plain tokens make_bundle.py leaves under these names: the sale card's "new today" and "ending
soon" badges, its clock before the time left and its discount mark; the luxury list's sort arrows
(also the category title button's arrow, so they read on the grey sort bar and on the pink bar);
and the dark price band of a luxury tile, on which the gold prices read. Each at 1x and @2x.

Run after make_bundle.py, from anywhere: /usr/bin/python3 resources/make_brandsales_pictures.py
(needs python3-pil).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_bundle as mb  # noqa: E402

mb.GLYPHS.update({"alarm": 0xE855})

ORANGE = (242, 110, 34)
ORANGE_DARK = (206, 80, 16)
ARROW_GREY = (96, 96, 96)
ARROW_PINK = (237, 20, 91)  # the selected sort tab's title colour


def sale_badge(top, bottom, fill, edge):
    """A card's corner badge, 30 x 30 (shown at 35): two lines of white words on a rounded tile."""
    def paint(c, s):
        c.rect(0, 0, 30 * s, 30 * s, edge, 6 * s)
        c.rect(1 * s, 1 * s, 28 * s, 28 * s, fill, 5 * s)
        mb.text(c, top, 15 * s, 9.5 * s, 10.5 * s, mb.WHITE)
        mb.text(c, bottom, 15 * s, 20.5 * s, 10.5 * s, mb.WHITE)
    return (30, 30, paint)


def alarm_clock(c, s):
    """The clock before a sale's time left (shown at 16 x 16)."""
    mb.glyph(c, "alarm", 15 * s, 15 * s, 31 * s, mb.PINK)


def discount_mark(c, s):
    """The discount mark on the sale's picture beside its pink discount strip (shown at 24 x 24):
    a white-edged pink disc carrying a percent sign."""
    c.circle(15 * s, 15 * s, 14.5 * s, mb.WHITE)
    c.circle(15 * s, 15 * s, 12.5 * s, mb.PINK)
    c.ring(10.2 * s, 10.2 * s, 3.6 * s, 2.2 * s, mb.WHITE)
    c.ring(19.8 * s, 19.8 * s, 3.6 * s, 2.2 * s, mb.WHITE)
    c.line(20.5 * s, 8.5 * s, 9.5 * s, 21.5 * s, 2.4 * s, mb.WHITE)


def sort_arrow(color):
    """A sort direction, 31 x 32: a solid triangle pointing down on the category button's frosted
    pill. The sort bar shows it at 11 x 11 and turns it to show the direction, so the triangle is
    large and dark; the title button stretches the pill's left column, so the triangle stays at
    the right, clear of the title."""
    def paint(c, s):
        c.rect(0, 1 * s, 31 * s, 30 * s, (255, 255, 255, 70), 6 * s)
        c.polygon([(13.5 * s, 10 * s), (29 * s, 10 * s), (21.25 * s, 21.5 * s)], color)
    return (31, 32, paint)


def luxury_band(c, s):
    """A luxury tile's price band, 31 x 31 stretched to 145 x 23: a dark ground, a shade lighter at
    the top under a thin gold rule, so the gold prices and the grey original price read on it."""
    w, h = 31 * s, 31 * s
    top, bottom = (64, 56, 62), (34, 30, 34)
    for y in range(int(h)):
        t = y / max(1, h - 1)
        c.rect(0, y, w, 1, tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)))
    c.rect(0, 0, w, 2 * s, (196, 156, 72))


PICTURES = {
    "jinrishangxian": sale_badge("今日", "上线", mb.PINK, mb.PINK_DARK),
    "jijiangxiaxian": sale_badge("即将", "下线", ORANGE, ORANGE_DARK),
    "BrandAlarm": (30, 30, alarm_clock),
    "BrandDiscount": (30, 30, discount_mark),
    "Arrow": sort_arrow(ARROW_GREY),
    "Arrow2": sort_arrow(ARROW_PINK),
    "bg_luxurycell_1": (31, 31, luxury_band),
}


def main():
    mb.write_scaled(PICTURES, "brand-sale")


if __name__ == "__main__":
    main()
