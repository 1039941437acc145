#!/usr/bin/env python3
"""Draws the three launch covers into resources/bundle/ (bg_theBootScreen_1/2/3_1136.jpg, 640 by
1136): the shop's name and saying over a lipstick, a flask and an open compact on a shelf, in the
morning's light pink, the day's pink and the evening's plum.

Run from anywhere: /usr/bin/python3 resources/make_cover_pictures.py (needs python3-pil).
"""
import os
import sys

from PIL import ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_lottery_pictures as lp  # noqa: E402

W, H = 640, 1136
PLUM = (120, 30, 70)
GOLD = (226, 190, 110)

# Top and bottom of each cover's ground, by the hours it is shown.
GROUNDS = {
    1: ((255, 232, 240), (240, 120, 170)),  # morning
    2: ((255, 214, 230), (228, 56, 125)),  # day
    3: ((150, 50, 110), (70, 20, 60)),  # evening and night
}


def cover(variant):
    top, bottom = GROUNDS[variant]
    img, _ = lp.gradient(W, H, top, bottom)
    img = img.convert("RGB")
    draw = ImageDraw.Draw(img, "RGBA")  # translucent shapes blend with the ground
    u = W / 100.0
    soft = (255, 255, 255, 55)
    for cx, cy, r in ((0.82 * W, 0.12 * H, 30 * u), (0.12 * W, 0.5 * H, 18 * u), (0.9 * W, 0.78 * H, 14 * u)):
        draw.ellipse(lp.box(cx - r, cy - r, cx + r, cy + r), fill=soft)
    base = 0.74 * H  # the three things stand on one shelf, below the name
    draw.rounded_rectangle(lp.box(12 * u, base, 88 * u, base + 3 * u), radius=1.5 * u * lp.S,
                           fill=(255, 255, 255, 120))
    # lipstick: a case, a gold sleeve and the slanted bullet
    draw.rounded_rectangle(lp.box(20 * u, base - 26 * u, 32 * u, base), radius=1.5 * u * lp.S, fill=PLUM)
    draw.rectangle(lp.box(21 * u, base - 33 * u, 31 * u, base - 26 * u), fill=GOLD)
    draw.polygon([(x * lp.S, y * lp.S) for x, y in ((22.5 * u, base - 33 * u), (29.5 * u, base - 33 * u),
                                                      (29.5 * u, base - 44 * u), (22.5 * u, base - 40 * u))],
                 fill=(214, 40, 100))
    # perfume flask with its gold neck and round stopper
    draw.rounded_rectangle(lp.box(39 * u, base - 30 * u, 63 * u, base), radius=4 * u * lp.S,
                           fill=(255, 255, 255, 190))
    draw.rounded_rectangle(lp.box(42 * u, base - 22 * u, 60 * u, base - 3 * u), radius=3 * u * lp.S,
                           fill=(246, 120, 168))
    draw.rectangle(lp.box(47.5 * u, base - 35 * u, 54.5 * u, base - 30 * u), fill=GOLD)
    draw.ellipse(lp.box(46 * u, base - 44 * u, 56 * u, base - 34 * u), fill=PLUM)
    # compact, open: the lid's mirror above the powder
    draw.ellipse(lp.box(68 * u, base - 30 * u, 88 * u, base - 16 * u), fill=PLUM)
    draw.ellipse(lp.box(70 * u, base - 28.5 * u, 86 * u, base - 17.5 * u), fill=(235, 240, 246))
    draw.ellipse(lp.box(67 * u, base - 14 * u, 89 * u, base), fill=PLUM)
    draw.ellipse(lp.box(70 * u, base - 12 * u, 86 * u, base - 2 * u), fill=(250, 196, 206))
    lp.text(draw, "蓝琪", W / 2, 0.3 * H, 16 * u, PLUM if variant != 3 else lp.WHITE, bold=True)
    lp.text(draw, "保持平庸，还是活得漂亮", W / 2, 0.385 * H, 5.5 * u, PLUM if variant != 3 else lp.WHITE)
    return lp.done(img, W, H)


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bundle")
    for variant in GROUNDS:
        name = "bg_theBootScreen_%d_1136.jpg" % variant
        cover(variant).save(os.path.join(out, name), "PNG")  # the .jpg names hold PNG data
    print(len(GROUNDS), "covers in", out)


if __name__ == "__main__":
    main()
