#!/usr/bin/env python3
"""Draws the user centre's own pictures into resources/bundle/ with the bundle's drawing kit:
the four member badges, the guest face, the three icons of the first row and the coupon's
time-limit mark, each at 1x and @2x.

Run from anywhere: /usr/bin/python3 resources/make_usercentre_pictures.py (needs python3-pil).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_bundle as mb  # noqa: E402

mb.GLYPHS.update({"assignment": 0xE85D, "card_giftcard": 0xE8F6, "favorite": 0xE87D,
                  "account_circle": 0xE853, "alarm": 0xE855})


def badge(title, fill, edge):
    """A rounded member badge, 78 x 18, with its group name."""
    def paint(c, s):
        c.rect(0, 0, 78 * s, 18 * s, edge, 9 * s)
        c.rect(1 * s, 1 * s, 76 * s, 16 * s, fill, 8 * s)
        mb.glyph(c, "star", 11 * s, 9 * s, 12 * s, mb.WHITE)
        mb.text(c, title, 45 * s, 9 * s, 11 * s, mb.WHITE)
    return (78, 18, paint)


def row_icon(name):
    def paint(c, s):
        c.circle(17 * s, 17 * s, 16.5 * s, mb.PINK_LIGHT)
        mb.glyph(c, name, 17 * s, 17 * s, 22 * s, mb.PINK)
    return (34, 34, paint)


def guest(c, s):
    c.circle(15 * s, 15 * s, 14.5 * s, mb.GREY_LIGHT)
    mb.glyph(c, "account_circle", 15 * s, 15 * s, 28 * s, mb.GREY)


def expiry_mark(c, s):
    """Points at the coupon's time limit without judging it: the mark also stands on coupons
    whose limit is still far off, and on ones whose limit passed up to three days ago."""
    c.rect(0, 0, 36 * s, 16 * s, (238, 35, 102), 3 * s)
    mb.glyph(c, "alarm", 8 * s, 8 * s, 12 * s, mb.WHITE)
    mb.text(c, "期限", 24 * s, 8 * s, 10 * s, mb.WHITE)


PICTURES = {
    "putongmember": badge("普通会员", (150, 160, 175), (120, 130, 145)),
    "huangjinmember": badge("黄金会员", (232, 170, 40), (200, 140, 20)),
    "baijinmember": badge("白金会员", (120, 150, 190), (90, 120, 160)),
    "zuanshimember": badge("钻石会员", (170, 90, 210), (140, 60, 180)),
    "nologin": (30, 30, guest),
    "more_order": row_icon("assignment"),
    "more_ticket": row_icon("card_giftcard"),
    "more_favorite": row_icon("favorite"),
    "cashcoupon_expiring": (36, 16, expiry_mark),
}


def main():
    mb.write_scaled(PICTURES, "user-centre")


if __name__ == "__main__":
    main()
