#!/usr/bin/env python3
"""Draws the settings pictures the bundle lacked into resources/bundle/ with the bundle's drawing
kit: the empty subscriptions list's reminder picture "RSS", at 1x and @2x.

Run from anywhere: /usr/bin/python3 resources/make_settings_pictures.py (needs python3-pil).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_bundle as mb  # noqa: E402

mb.GLYPHS.update({"notifications_active": 0xE7F7, "sms": 0xE625})


def reminder(c, s):
    """A bell over a message: the SMS reminder of a sale, 90 x 90."""
    c.circle(45 * s, 45 * s, 44 * s, mb.GREY_LIGHT)
    mb.glyph(c, "notifications_active", 45 * s, 43 * s, 52 * s, mb.GREY)
    c.circle(68 * s, 68 * s, 15 * s, mb.PINK_LIGHT)
    mb.glyph(c, "sms", 68 * s, 68 * s, 18 * s, mb.PINK)


PICTURES = {
    "RSS": (90, 90, reminder),
}


def main():
    mb.write_scaled(PICTURES, "settings")


if __name__ == "__main__":
    main()
