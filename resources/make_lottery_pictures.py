#!/usr/bin/env python3
"""Draws the magic box's and the scanner's pictures into resources/bundle/: the backgrounds of
the three moments, the gift box with its shadow and sparkles, the box on the claim screen's stage, the note panels, the bubble, the
ticker bar, the result cards' grounds, ribbons, buttons and marks, and the scanner's frame.

Run from anywhere: /usr/bin/python3 resources/make_lottery_pictures.py (needs python3-pil).
Each picture is drawn four times larger and scaled down, for smooth edges.
"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_bundle as mb  # noqa: E402

S = 4  # supersampling
PINK, PINK_DARK, PINK_LIGHT = (228, 56, 125), (190, 30, 95), (250, 214, 228)
GOLD, GOLD_LIGHT = (245, 180, 40), (255, 226, 140)
WHITE = (255, 255, 255)


def canvas(w, h, fill=(0, 0, 0, 0)):
    img = Image.new("RGBA", (w * S, h * S), fill)
    return img, ImageDraw.Draw(img)


def box(x0, y0, x1, y1):
    return [x0 * S, y0 * S, x1 * S, y1 * S]


def done(img, w, h):
    return img.resize((w, h), Image.LANCZOS)


def text(draw, words, cx, cy, size, color, bold=False):
    font = ImageFont.truetype(mb.CJK_FONT, int(size * S))
    if bold:
        draw.text((cx * S, cy * S), words, font=font, fill=color, anchor="mm", stroke_width=max(1, S // 3),
                  stroke_fill=color)
    else:
        draw.text((cx * S, cy * S), words, font=font, fill=color, anchor="mm")


def sparkle(draw, cx, cy, r, color):
    pts = []
    for i in range(8):
        a = math.pi / 4 * i
        rr = r if i % 2 == 0 else r * 0.28
        pts.append(((cx + rr * math.sin(a)) * S, (cy - rr * math.cos(a)) * S))
    draw.polygon(pts, fill=color)


def gradient(w, h, top, bottom):
    img = Image.new("RGBA", (w * S, h * S))
    draw = ImageDraw.Draw(img)
    for y in range(h * S):
        t = y / (h * S - 1)
        draw.line([(0, y), (w * S, y)], fill=tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,))
    return img, draw


def background(top, bottom, dots):
    img, draw = gradient(320, 568, top, bottom)
    for i in range(26):
        x, y = 18 + (i * 83) % 290, 30 + (i * 151) % 420
        sparkle(draw, x, y, 3 + i % 5, dots + (120 + (i * 37) % 120,))
    # the stage the box stands on, laid over the ground (drawn straight onto it, its translucent
    # white replaced the ground and showed as a bare white disc)
    stage, stage_draw = canvas(320, 568)
    stage_draw.ellipse(box(30, 470, 290, 560), fill=(255, 255, 255, 40))
    stage_draw.ellipse(box(60, 485, 260, 545), fill=(255, 255, 255, 45))
    img = Image.alpha_composite(img, stage)
    return done(img, 320, 568)


def gift_box(size=(205, 100)):
    img, draw = canvas(205, 100)
    draw.rounded_rectangle(box(38, 34, 167, 98), radius=8 * S, fill=(214, 32, 88))
    draw.rounded_rectangle(box(30, 22, 175, 42), radius=6 * S, fill=(238, 60, 120))
    draw.rectangle(box(92, 22, 113, 98), fill=GOLD)
    draw.rectangle(box(30, 30, 175, 35), fill=(255, 255, 255, 60))
    # the bow
    draw.ellipse(box(64, 2, 102, 26), outline=GOLD, width=6 * S)
    draw.ellipse(box(103, 2, 141, 26), outline=GOLD, width=6 * S)
    draw.ellipse(box(94, 12, 111, 28), fill=GOLD_LIGHT)
    draw.polygon([(30 * S, 42 * S), (175 * S, 42 * S), (167 * S, 50 * S), (38 * S, 50 * S)], fill=(150, 10, 60, 90))
    return done(img, *size)


def stage_gift():
    """The box as it waits on the claim screen's stage: smaller, with a soft shadow under it."""
    img, draw = canvas(128, 72)
    draw.ellipse(box(12, 56, 116, 70), fill=(90, 0, 40, 110))
    img = img.filter(ImageFilter.GaussianBlur(2 * S))
    img = done(img, 128, 72)
    img.alpha_composite(gift_box((118, 58)), (5, 4))
    return img


def shadow():
    img, draw = canvas(201, 100)
    draw.ellipse(box(30, 70, 171, 92), fill=(60, 0, 30, 90))
    return done(img.filter(ImageFilter.GaussianBlur(4 * S)), 201, 100)


def stars(w, h, spots):
    img, draw = canvas(w, h)
    for x, y, r in spots:
        sparkle(draw, x, y, r, GOLD_LIGHT + (235,))
        draw.ellipse(box(x - r * 0.18, y - r * 0.18, x + r * 0.18, y + r * 0.18), fill=WHITE)
    return done(img, w, h)


def panel(w, h, fill, edge, radius=12):
    img, draw = canvas(w, h)
    draw.rounded_rectangle(box(1, 1, w - 1, h - 1), radius=radius * S, fill=fill, outline=edge, width=2 * S)
    return img, draw


def bubble():
    img, draw = canvas(180, 130)
    draw.rounded_rectangle(box(4, 4, 176, 108), radius=24 * S, fill=WHITE, outline=PINK, width=3 * S)
    draw.polygon([(80 * S, 106 * S), (100 * S, 106 * S), (88 * S, 126 * S)], fill=WHITE, outline=PINK)
    draw.line([(81 * S, 106 * S), (99 * S, 106 * S)], fill=WHITE, width=4 * S)
    return done(img, 180, 130)


def ticker_bar():
    img, draw = canvas(320, 60)
    draw.rounded_rectangle(box(8, 4, 312, 58), radius=14 * S, fill=(255, 255, 255, 225), outline=PINK_LIGHT, width=2 * S)
    sparkle(draw, 20, 31, 6, GOLD + (255,))
    sparkle(draw, 300, 31, 6, GOLD + (255,))
    return done(img, 320, 60)


def card_ground(top_cap):
    """A one-column ground for the cards: a pink band on top, a light one, white body, a pink rule
    below. White from row 10 down, so any top cap from 10 to top_cap stretches white."""
    h = top_cap + 12
    img = Image.new("RGBA", (1, h))
    for y in range(h):
        if y < 4:
            color = PINK + (255,)
        elif y < 10:
            color = PINK_LIGHT + (255,)
        elif y < h - 3:
            color = WHITE + (255,)
        else:
            color = PINK + (255,)
        img.putpixel((0, y), color)
    return img


def ribbon():
    img, draw = canvas(247, 41)
    draw.polygon([(0, 8 * S), (14 * S, 8 * S), (14 * S, 34 * S), (0, 34 * S), (7 * S, 21 * S)], fill=PINK_DARK)
    draw.polygon([(247 * S, 8 * S), (233 * S, 8 * S), (233 * S, 34 * S), (247 * S, 34 * S), (240 * S, 21 * S)], fill=PINK_DARK)
    draw.rounded_rectangle(box(10, 4, 237, 37), radius=8 * S, fill=PINK_LIGHT, outline=PINK, width=2 * S)
    return done(img, 247, 41)


def frame_picture():
    img, draw = panel(200, 121, (248, 248, 248), (225, 225, 225), 8)
    return done(img, 200, 121)


def button(fill, edge, w=31, h=31, radius=8):
    img, draw = canvas(w, h)
    draw.rounded_rectangle(box(0.5, 0.5, w - 0.5, h - 0.5), radius=radius * S, fill=edge)
    draw.rounded_rectangle(box(1.5, 1.5, w - 1.5, h - 2), radius=(radius - 1) * S, fill=fill)
    return done(img, w, h)


def close_mark():
    img, draw = canvas(27, 27)
    draw.ellipse(box(1, 1, 26, 26), fill=(70, 70, 70, 230), outline=WHITE, width=2 * S)
    draw.line([(9 * S, 9 * S), (18 * S, 18 * S)], fill=WHITE, width=int(2.4 * S))
    draw.line([(18 * S, 9 * S), (9 * S, 18 * S)], fill=WHITE, width=int(2.4 * S))
    return done(img, 27, 27)


def free_stamp():
    img, draw = canvas(55, 55)
    draw.ellipse(box(2, 2, 53, 53), outline=(222, 44, 97), width=3 * S)
    draw.ellipse(box(7, 7, 48, 48), outline=(222, 44, 97), width=1 * S)
    text(draw, "免费", 27.5, 27.5, 14, (222, 44, 97), bold=True)
    return done(img.rotate(-15, resample=Image.BICUBIC), 55, 55)


def icon(w, h, name, color=PINK):
    img, draw = canvas(w, h)
    pic = mb.Canvas(w * S, h * S)
    mb.glyph(pic, name, w * S / 2, h * S / 2, min(w, h) * S * 1.05, color)
    raw = Image.frombytes("RGBA", (w * S, h * S), b"".join(bytes(p) for row in pic.px for p in row))
    img.alpha_composite(raw)
    return done(img, w, h)


def scan_background(h):
    img, draw = gradient(320, h, (38, 36, 48), (18, 18, 24))
    return done(img, 320, h)


def scan_frame():
    w, h = 320, 513
    img, draw = canvas(w, h, (0, 0, 0, 140))
    x0, y0, x1, y1 = 48, 112, 272, 368
    draw.rectangle(box(x0, y0, x1, y1), fill=(0, 0, 0, 0))
    draw.rectangle(box(x0, y0, x1, y1), outline=(255, 255, 255, 90), width=1 * S)
    arm, width = 22, 4
    for cx, cy, dx, dy in ((x0, y0, 1, 1), (x1, y0, -1, 1), (x0, y1, 1, -1), (x1, y1, -1, -1)):
        draw.rectangle(box(min(cx, cx + dx * arm), min(cy, cy + dy * width), max(cx, cx + dx * arm), max(cy, cy + dy * width)),
                       fill=PINK)
        draw.rectangle(box(min(cx, cx + dx * width), min(cy, cy + dy * arm), max(cx, cx + dx * width), max(cy, cy + dy * arm)),
                       fill=PINK)
    text(draw, "将二维码或条码放入框内，即可自动扫描", 160, 400, 13, (235, 235, 235))
    return done(img, w, h)


def scan_line():
    img, draw = canvas(205, 13)
    for i in range(6):
        a = 40 + i * 35
        draw.rounded_rectangle(box(i * 4, 6 - i * 0.6, 205 - i * 4, 7 + i * 0.6), radius=3 * S, fill=PINK + (a,))
    draw.line([(10 * S, 6.5 * S), (195 * S, 6.5 * S)], fill=(255, 200, 225, 255), width=2 * S)
    return done(img, 205, 13)


def sad_face():
    img, draw = canvas(152, 147)
    draw.ellipse(box(14, 8, 138, 132), fill=PINK_LIGHT, outline=PINK, width=4 * S)
    draw.line([(44 * S, 62 * S), (64 * S, 54 * S)], fill=PINK_DARK, width=5 * S)
    draw.line([(108 * S, 62 * S), (88 * S, 54 * S)], fill=PINK_DARK, width=5 * S)
    draw.ellipse(box(50, 70, 60, 80), fill=PINK_DARK)
    draw.ellipse(box(92, 70, 102, 80), fill=PINK_DARK)
    draw.arc(box(48, 88, 104, 122), start=200, end=340, fill=PINK_DARK, width=5 * S)
    return done(img, 152, 147)


def note(fill, edge):
    img, draw = panel(300, 90, fill, edge, 14)
    return done(img, 300, 90)


def info_mark():
    img, draw = canvas(22, 22)
    draw.ellipse(box(1, 1, 21, 21), outline=WHITE, width=2 * S)
    draw.ellipse(box(10, 5, 12.5, 7.5), fill=WHITE)
    draw.rounded_rectangle(box(9.8, 9, 12.2, 17), radius=1 * S, fill=WHITE)
    return done(img, 22, 22)


def main():
    out = mb.OUT
    pictures = {
        # A pale sky over the pink: the claim's deep red title (#bb013f) sits in its upper half.
        "magicbox_normal_568.jpg": background((255, 228, 240), (206, 46, 116), PINK),
        "magicbox_night_568.jpg": background((52, 30, 92), (120, 30, 90), GOLD_LIGHT),
        "magicbox_magictime_568.jpg": background((255, 170, 90), (220, 50, 120), WHITE),
        "red_magicbox.png": gift_box(),
        "magicbox_stage_gift.png": stage_gift(),
        "magicbox_shadow.png": shadow(),
        "magicbox_star.png": stars(275, 214, [(30, 40, 14), (250, 30, 10), (240, 170, 16), (20, 190, 9), (140, 12, 8)]),
        "magicbox_star2.png": stars(76, 80, [(38, 40, 20)]),
        "magicbox_star3.png": stars(164, 116, [(140, 30, 16), (30, 90, 10)]),
        # Deep ink, so that the white first line and the #1185ac second line both read on it.
        "ima_topnote.png": note((22, 18, 44, 240), PINK_LIGHT),
        "bg_magicboxbublbe.png": bubble(),
        "magicBox_bottom_bar.png": ticker_bar(),
        "magic_get_successed.png": card_ground(20),
        "magic_deal_get.png": card_ground(10),
        "magic_tittle1.png": ribbon(),
        "magic_imageBJ.png": frame_picture(),
        "btn_big_normal.png": button(PINK, PINK_DARK),
        "btn_big_selected.png": button(PINK_DARK, (150, 20, 70)),
        "magic_buy_nomal.png": button(PINK, PINK_DARK),
        "magic_buy_select.png": button(PINK_DARK, (150, 20, 70)),
        # The card's second key (商品介绍): white in the shop's pink rim, a key to press beside 购买.
        "magic_deal_show_nomal.png": button(WHITE, PINK),
        "magic_deal_show_select.png": button(PINK_LIGHT, PINK_DARK),
        "img_sharesuccess.png": button((250, 150, 40), (220, 120, 20)),
        "img_sharesuccess_select.png": button((220, 120, 20), (190, 100, 10)),
        "close.png": close_mark(),
        "get_free.png": free_stamp(),
        "magic_good_icon.png": icon(16, 24, "card_giftcard"),
        "magic_special_icon.png": icon(16, 16, "local_offer"),
        "magic_ticket_icon.png": icon(26, 16, "confirmation_number"),
        "clock-icon.png": icon(12, 13, "schedule", WHITE),
        "QRCode_5.png": scan_background(504),
        "QRCode.png": scan_background(416),
        "start_qrcode.png": scan_frame(),
        "line_qrcode.png": scan_line(),
        "ima_topnote_qrcode.png": note((255, 255, 255, 245), PINK),
        "qrcode_jiong.png": sad_face(),
        "info.png": info_mark(),
    }
    for name, img in pictures.items():
        path = os.path.join(out, name)
        img.save(path, "PNG")  # the .jpg names hold PNG data: Qt reads by content
        # no @2x twin for these: a stale one would win on a two-times screen
        twin = os.path.join(out, name.rsplit(".", 1)[0] + "@2x.png")
        if os.path.exists(twin):
            os.remove(twin)
    print(len(pictures), "lottery pictures in", out)


if __name__ == "__main__":
    main()
