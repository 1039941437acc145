#!/usr/bin/env python3
"""Draws the bundle's pictures and sounds: simple shapes in the shop's pink and white.

Run from anywhere with the system python3 (it needs python3-pil, built with raqm for the icons named
by their ligature): /usr/bin/python3 resources/make_bundle.py. The bundle is committed; the build
only embeds it. Writes resources/bundle/. The icons come
from the Material Design Icons font (Debian fonts-material-design-icons-iconfont, Apache 2.0,
see resources/LICENSE-material-icons) and the rating card's text from WenQuanYi Micro Hei,
both rasterised with Pillow (python3-pil), each at its use size and again at @2x.
"""
import math
import os
import re
import struct
import wave
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ICON_FONT = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"
CJK_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
# The font's code points of the icons used.
GLYPHS = {
    "close": 0xE5CD, "arrow_upward": 0xE5D8, "arrow_downward": 0xE5DB, "local_offer": 0xE54E,
    "fiber_new": 0xE05E, "trending_up": 0xE8E5, "whatshot": 0xE80E, "sort": 0xE164,
    "qr_code": 0xEF6B, "qr_code_scanner": 0xF206, "auto_fix_high": 0xE663, "star": 0xE838,
    "star_border": 0xE83A, "shopping_cart": 0xE8CC, "check_box": 0xE834,
    "check_box_outline_blank": 0xE835, "radio_checked": 0xE837, "radio_unchecked": 0xE836,
    "chevron_right": 0xE5CC, "verified_user": 0xE8E8, "autorenew": 0xE863, "chevron_left": 0xE5CB, "search": 0xE8B6, "share": 0xE80D, "schedule": 0xE8B5,
    "filter_list": 0xE152, "check": 0xE5CA, "storefront": 0xEA12, "person": 0xE7FD, "refresh": 0xE5D5,
    "image": 0xE3F4, "touch_app": 0xE913,
}
OUT = os.path.join(HERE, "bundle")

PINK = (228, 56, 125)
PINK_DARK = (190, 30, 95)
PINK_LIGHT = (250, 214, 228)
WHITE = (255, 255, 255)
GREY = (160, 160, 160)
GREY_LIGHT = (236, 236, 236)
GREY_DARK = (110, 110, 110)
RED = (214, 40, 40)
GOLD = (245, 180, 40)

# File names the screens load, with their extension.
FILES = """
07bg_Top_black.png 30DaysRefund.png 7DaysRefund.png AmountOfUser.png Badge.png BrandAlarm.png
BrandBg.png BrandDiscount.png ButtonGreyMedium.png ButtonGreySmall.png ButtonRedLarge.png
ButtonRedMedium_buy.png ButtonRedSmall.png CheckBox.png CheckBoxChecked.png CornerLabelJingHua.png
Default-568h.png Default.png DisclosureIndicator.png GuaranteeZhengPin.png LQ_Front_Cover_down.png
NavButton.png NavButtonBack.png NavButtonMagicWand.png NavButtonShare.png NotificationBar.png
ProgressBar.png ProgressBarValue.png ProgressBarMemberLevel.png ProgressBarMemberLevelValue.png
QRCode.png QRCode_5.png QRCode_selected.png SectionBar.png
SegmentNavTri.png Separator3.png ShoppingCart.png ShoppingCartSelected.png ShowMoreButton.png
TabBarBg.png TabBarSelectBackground.png TabBrand.png TabBrandSelected.png TabCart.png
TabCartSelected.png TabShop.png TabShopSelected.png TabToday.png TabTodaySelected.png TabUser.png
TabUserSelected.png TimeLeftToBuy.png TypeBox.png TypeBoxSelected.png avatar.png back.png
bg_magicboxbublbe.png blueArrow.png branch_more.png btn_Top_right_normal.png
btn_Top_right_selected.png btn_big_normal.png btn_big_selected.png btn_off_normal.png
btn_off_selected.png btn_search_normal.png btn_search_selected.png btn_small_red_normal_2.png
btn_small_red_selected_2.png checkbox_noselect.png checkbox_not_ticked.png checkbox_select.png
checkbox_ticked.png class_cell_background.png class_cell_background_sel.png com_garyArrowhead.png
com_garyArrowhead_select.png com_load_100x100.png com_load_160x160.png com_load_200x125.png
com_load_290x387.png com_load_320x134.png com_load_388x192.png commentaryline_g.png
commentaryline_red.png detailapp100x100.png detailapp160x160.png detailapp200x125.png
detailapp290x387.png detailapp388x192.png filterTabSelected.png forward.png
home_topic_thumdefault.png ima_topnote.png ima_topnote_qrcode.png img_appEvaluateCenter.png
img_home_small_selected.png img_sharesuccess.png img_sharesuccess_select.png line_qrcode.png
logo.png magicBox_selected.png magic_buy_nomal.png magic_buy_select.png magic_deal_get.png
magic_deal_show_nomal.png magic_deal_show_select.png magic_get_successed.png magic_good_icon.png
magic_special_icon.png magic_ticket_icon.png magicbox_magictime_568.jpg magicbox_night_568.jpg
magicbox_normal_568.jpg mall_load_2.png nav_backimg.png navigationBackButton.png
navigationBackButton_SEL.png navigationRightButton.png navigationRightButton_SEL.png
public_nav_liftBtn_highlight.png public_nav_liftBtn_normal.png public_nav_rightBtn_bigNormal1.png
public_nav_rightBtn_bigNormal2.png public_nav_rightBtn_bigSelected1.png
public_nav_rightBtn_bigSelected2.png public_pageCount_bigHighlight.png public_pageCount_bigNormal.png
qrcode_jiong.png radio_button_off.png radio_button_on.png red_magicbox.png screening_select.png
searchHistory_off.png searchHistory_on.png shopCar_number.png special_barcode_icon.png
special_mohe_icon.png special_pop_bg.png special_pop_line.png star.png star1.png
star_highlighted.png start_qrcode.png tab_title_big.png weibo_sharedefault.jpg weixinshare.jpg
""".split()

# Pictures named by base name (type png).
BASE_NAMES = """
AliPayApp Alipay Arrow Arrow2 BillCancel BillFailed BillFailedSmall BillSuccessSmall BrandBg ButtonGreyMedium ButtonGreySmall ButtonRedLarge
ButtonRedMedium ButtonRedSmall BuyBar CartAnimationGoodsImage CheckBox CheckBoxChecked
DisclosureIndicator DisclosureIndicatorOrange Logout lanqilogo Questions SuggestionSoftware SuggestionTransport SuggestionGoods SuggestionExchange SuggestionOther SuggestionSelected Filter FilterDelete FilterTag ForgetKey
CellSpecial HuoDaoFuKuan Mydealcurve NavButton NavButtonBack NavButtonFavorite NavButtonFavoriteSelected
NavButtonFilter NavButtonOrder NavButtonSearch QRCode Rectangle Rectangle_more SearchInput
BFBFBF F0F0F0 F7F7F7 hover_2 SectionBar SegmentNav1 SegmentNav2 SegmentNavDou SegmentNavMid SegmentSelected ShowMore ShowMoreButton
SignUpQQ SignUpRenren SignUpWeibo SignUpZhifubao StarGrey SwitchBody SwitchKnob SwitchOff
SwitchOn TabBarBgshadow TableCellBottom TableCellMedium TableCellTop Transport1 Transport2
TransportNow avatar bg_luxurycell_1 bj bootTheme1 bootTheme2 bootTheme3 bootTheme4 bootTheme5
bootTheme6 bootTheme7 bootTheme8
btn_appEvaluate btn_appEvaluateCancel btn_nextRecommend btn_nextRecommend_single category
change_bind_phone_step1 change_bind_phone_step2 checkbox_noselect checkbox_select clear
clock-icon com_garyArrowhead curve com_load_100x100 com_load_320x134 com_load_320x46 detailapp100x100
detailapp290x387 filter_seleted_black filter_separate_line girlAnimation0001 i_icon
img_appEvaluateCenter img_home_small_selected jijiangxiaxian jinrishangxian luxury_icon
luxury_icon_down magicAbout_normal_l magicAbout_normal_r magicAbout_selected_l magicAbout_selected_r magicBox_bottom_bar
magic_get_successed magic_imageBJ magic_tag magic_tittle1 magic_zxing mall_load_3 myLike_sale
nav_backimg public_nav_liftBtn_highlight public_nav_liftBtn_normal
public_nav_liftBtn_smallNormal public_nav_liftBtn_smallSelected public_nav_rightBtn_bigNormal2
screening_done_normal screening_done_red_normal screening_done_select search search_clock search_line deal_Tag
search_off search_on segmentController_normal segmentController_normal_1
segmentController_select segmentController_select_1 shopCar_mall_detail shopCar_pop_detail
sort_popular_desc sort_price_asc sort_price_desc sort_sale_count_desc special_barcode_icon
special_mohe_icon star2 star3 star4 star5 starYe sort_dIscount submit_order sort_sale_start_desc
stepper_plus stepper_plus_pressed stepper_minus stepper_minus_pressed sortKeyArrow sortKeyArrow_select
""".split()

SOUNDS = {
    "addShopCarAudio": [(880, 0.07), (1320, 0.12)],
    "orderPay": [(784, 0.1), (1046, 0.1), (1568, 0.16)],
    "addmylike": [(660, 0.06), (990, 0.1)],
    "cancellike": [(990, 0.06), (660, 0.1)],
    "addlike": [(740, 0.06), (1110, 0.1)],
    "loginRegistAudio": [(1200, 0.05)],
    "shake_phone": [(300, 0.05), (360, 0.05), (300, 0.05), (360, 0.05)],
    "shake_good": [(523, 0.08), (659, 0.08), (784, 0.08), (1046, 0.16)],
    "shake_nogood": [(392, 0.12), (311, 0.18)],
}


class Canvas:
    """A small RGBA picture with antialiased filled shapes (4 x 4 samples a pixel)."""

    def __init__(self, w, h, fill=None):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0)] * w for _ in range(h)]
        if fill:
            self.rect(0, 0, w, h, fill)

    def blend(self, x, y, color, coverage):
        if coverage <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        r, g, b = color[:3]
        a = (color[3] / 255.0 if len(color) > 3 else 1.0) * coverage
        dr, dg, db, da = self.px[y][x]
        da /= 255.0
        oa = a + da * (1 - a)
        if oa <= 0:
            return
        mix = lambda s, d: int(round((s * a + d * da * (1 - a)) / oa))
        self.px[y][x] = (mix(r, dr), mix(g, dg), mix(b, db), int(round(oa * 255)))

    def shape(self, inside, color, box=None):
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)))):
            for x in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)))):
                hits = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
                self.blend(x, y, color, hits / 16.0)

    def rect(self, x, y, w, h, color, radius=0):
        def inside(px, py):
            if not (x <= px <= x + w and y <= py <= y + h):
                return False
            cx = min(max(px, x + radius), x + w - radius)
            cy = min(max(py, y + radius), y + h - radius)
            return (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius + 1e-9
        self.shape(inside, color, (x, y, x + w, y + h))

    def circle(self, cx, cy, r, color):
        self.shape(lambda px, py: (px - cx) ** 2 + (py - cy) ** 2 <= r * r, color, (cx - r, cy - r, cx + r, cy + r))

    def ring(self, cx, cy, r, width, color):
        self.shape(lambda px, py: (r - width) ** 2 <= (px - cx) ** 2 + (py - cy) ** 2 <= r * r, color,
                   (cx - r, cy - r, cx + r, cy + r))

    def line(self, x0, y0, x1, y1, width, color):
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy or 1

        def inside(px, py):
            t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / length2))
            return (px - x0 - t * dx) ** 2 + (py - y0 - t * dy) ** 2 <= (width / 2) ** 2
        pad = width
        self.shape(inside, color, (min(x0, x1) - pad, min(y0, y1) - pad, max(x0, x1) + pad, max(y0, y1) + pad))

    def polygon(self, points, color):
        def inside(px, py):
            c = False
            for i in range(len(points)):
                (ax, ay), (bx, by) = points[i], points[i - 1]
                if (ay > py) != (by > py) and px < (bx - ax) * (py - ay) / (by - ay) + ax:
                    c = not c
            return c
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.shape(inside, color, (min(xs), min(ys), max(xs) + 1, max(ys) + 1))

    def png(self):
        raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", *p) for p in row) for row in self.px)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_scaled(pictures, what):
    """Writes each {name: (w, h, paint(canvas, scale))} at 1x and @2x into OUT."""
    for base, (w, h, paint) in pictures.items():
        for scale, suffix in ((1, ""), (2, "@2x")):
            c = Canvas(int(w * scale), int(h * scale))
            paint(c, scale)
            with open(os.path.join(OUT, base + suffix + ".png"), "wb") as f:
                f.write(c.png())
    print(len(pictures), what, "pictures in", OUT)


def _blend_mask(c, mask, ox, oy, color):
    for y in range(mask.height):
        for x in range(mask.width):
            v = mask.getpixel((x, y))
            if v:
                c.blend(ox + x, oy + y, color, v / 255.0)


def glyph(c, name, cx, cy, size, color):
    """An icon of the font, size pixels to the em, centred on (cx, cy)."""
    from PIL import Image, ImageDraw, ImageFont
    if name in GLYPHS:
        font, mark = ImageFont.truetype(ICON_FONT, max(1, int(round(size)))), chr(GLYPHS[name])
    else:  # any other icon by its ligature name (needs Pillow built with raqm)
        font = ImageFont.truetype(ICON_FONT, max(1, int(round(size))), layout_engine=ImageFont.Layout.RAQM)
        mark = name
    box = int(size * 2)
    mask = Image.new("L", (box, box))
    ImageDraw.Draw(mask).text((box / 2, box / 2), mark, font=font, fill=255, anchor="mm")
    _blend_mask(c, mask, int(round(cx - box / 2)), int(round(cy - box / 2)), color)


def text(c, words, cx, cy, size, color):
    """Chinese text, size pixels high, centred on (cx, cy)."""
    from PIL import Image, ImageDraw, ImageFont
    font = ImageFont.truetype(CJK_FONT, max(1, int(round(size))))
    w, h = int(size * len(words) * 1.2) + 4, int(size * 2)
    mask = Image.new("L", (w, h))
    ImageDraw.Draw(mask).text((w / 2, h / 2), words, font=font, fill=255, anchor="mm")
    _blend_mask(c, mask, int(round(cx - w / 2)), int(round(cy - h / 2)), color)


def token(name, bg=PINK, fg=WHITE, size=30, glyph_size=20):
    """A round coloured token carrying an icon."""
    def paint(c, s):
        c.circle(size / 2 * s, size / 2 * s, (size / 2 - 0.5) * s, bg)
        glyph(c, name, size / 2 * s, size / 2 * s, glyph_size * s, fg)
    return (size, size, paint)


def sort_token(name, arrow=None, size=30):
    """A sort entry: the shop's pink token with its mark, and a small arrow for its direction."""
    def paint(c, s):
        c.circle(size / 2 * s, size / 2 * s, (size / 2 - 0.5) * s, PINK)
        if arrow:
            glyph(c, name, 12 * s, 15 * s, 17 * s, WHITE)
            glyph(c, arrow, 21.5 * s, 15 * s, 12 * s, WHITE)
        else:
            glyph(c, name, size / 2 * s, size / 2 * s, 19 * s, WHITE)
    return (size, size, paint)


def refresh_arrow(c, s):
    """The pull-to-refresh arrow: a long arrow pointing down (turned over when a release reloads)."""
    w, h, color = 23 * s, 60 * s, PINK
    c.line(w / 2, 6 * s, w / 2, h - 14 * s, 4 * s, color)
    c.polygon([(w / 2 - 9 * s, h - 20 * s), (w / 2 + 9 * s, h - 20 * s), (w / 2, h - 5 * s)], color)


def stepper(sign, pressed=False):
    """The quantity stepper's keys (the key's frame draws the border): a plus or a minus,
    white on the shop's pink while pressed."""
    def paint(c, s):
        if pressed:
            c.rect(1 * s, 1 * s, 26 * s, 25 * s, PINK)
        glyph(c, sign, 14 * s, 13.5 * s, 20 * s, WHITE if pressed else GREY_DARK)
    return (28, 27, paint)


def plain(name, w, h, color, glyph_size):
    return (w, h, lambda c, s: glyph(c, name, w / 2 * s, h / 2 * s, glyph_size * s, color))


def rating_card(c, s):
    w, h = 295, 317
    c.rect(0, 0, w * s, h * s, WHITE, 14 * s)
    c.rect(0, 0, w * s, 150 * s, PINK, 14 * s)
    c.rect(0, 120 * s, w * s, 30 * s, PINK)
    for i in range(5):
        glyph(c, "star", (57 + i * 45) * s, 70 * s, 38 * s, GOLD)
    text(c, "喜欢蓝琪吗？", w / 2 * s, 122 * s, 17 * s, WHITE)
    text(c, "给我们打个分吧，您的鼓励很重要", w / 2 * s, 172 * s, 14 * s, GREY_DARK)


def shop_key(c, s, w, h):
    """The shop's plain key: a white face in a pink rim with a soft lip below, so the grey titles
    the screens give it read as something to press, not as a disabled key."""
    c.rect(0.5 * s, 1.5 * s, (w - 1) * s, (h - 1.5) * s, (0, 0, 0, 40), 6 * s)
    c.rect(0.5 * s, 0.5 * s, (w - 1) * s, (h - 1.5) * s, PINK, 6 * s)
    vertical_gradient(c, 1.5 * s, 1.5 * s, (w - 3) * s, (h - 3.5) * s, WHITE, (253, 236, 243), 5 * s)


def shop_mark(c, s):
    """The shop's star and name on a rounded pink tile, 96 points square."""
    c.rect(0, 0, 96 * s, 96 * s, PINK, 22 * s)
    c.polygon(star_points(48 * s, 38 * s, 24 * s, 10 * s), WHITE)
    text(c, "蓝琪", 48 * s, 76 * s, 20 * s, WHITE)


def segment_frame(c, s, w, h):
    c.rect(0, 0, w * s, (h - 2) * s, (255, 255, 255, 190), 6 * s)
    c.rect(1 * s, 1 * s, (w - 2) * s, (h - 4) * s, (232, 72, 138), 5 * s)


def segment_chosen(c, s, w, h, side):
    c.rect(0, 0, w * s, h * s, PINK_DARK, 5 * s)
    if side != "left":  # square towards the segment before
        c.rect(0, 0, 8 * s, h * s, PINK_DARK)
    if side != "right":  # and towards the one after
        c.rect((w - 8) * s, 0, 8 * s, h * s, PINK_DARK)


def pill(w, h, color):
    return (w, h, lambda c, s: c.rect(0, 0, w * s, h * s, color, h / 2 * s))


# Pictures drawn from the icon font, by base name: (width, height, painter(canvas, scale)).
ICONS = {
    # The member level's bar: stretched past a left cap of 2, so the corners stay within it.
    "ProgressBarMemberLevel": (12, 8, lambda c, s: c.rect(0, 0, 12 * s, 8 * s, GREY_LIGHT, 2 * s)),
    "ProgressBarMemberLevelValue": (12, 8, lambda c, s: c.rect(0, 0, 12 * s, 8 * s, PINK, 2 * s)),
    "btn_off_normal": (25, 25, lambda c, s: (c.circle(12.5 * s, 12.5 * s, 12 * s, (0, 0, 0, 110)),
                                             glyph(c, "close", 12.5 * s, 12.5 * s, 18 * s, WHITE))),
    "btn_off_selected": (25, 25, lambda c, s: (c.circle(12.5 * s, 12.5 * s, 12 * s, (0, 0, 0, 170)),
                                               glyph(c, "close", 12.5 * s, 12.5 * s, 18 * s, WHITE))),
    "sort_popular_desc": sort_token("whatshot"),
    "sort_price_asc": sort_token("currency_yen", "arrow_upward"),
    "sort_price_desc": sort_token("currency_yen", "arrow_downward"),
    "sort_sale_count_desc": sort_token("shopping_bag"),
    "sort_dIscount": sort_token("percent"),
    "sort_sale_start_desc": sort_token("fiber_new"),
    "blueArrow": (23, 60, refresh_arrow),
    "stepper_plus": stepper("add"),
    "stepper_plus_pressed": stepper("add", True),
    "stepper_minus": stepper("remove"),
    "stepper_minus_pressed": stepper("remove", True),
    "NavButtonOrder": plain("sort", 30, 30, WHITE, 26),
    "NavButtonMagicWand": plain("auto_fix_high", 30, 30, WHITE, 26),
    "NavButtonSearch": plain("search", 30, 30, WHITE, 27),
    # The search lists' rows: a history entry and a suggestion; the keyword screen's bar.
    "search_clock": plain("schedule", 20, 20, GREY, 18),
    "search_line": plain("search", 20, 20, GREY, 18),
    "search": (320, 45, lambda c, s: (c.rect(0, 0, 320 * s, 45 * s, GREY_LIGHT),
                                      c.rect(0, 44 * s, 320 * s, 1 * s, (210, 210, 210)))),
    # The keyword screen's tabs and its history footer's clear button.
    "search_on": (106, 45, lambda c, s: (c.rect(0, 0, 106 * s, 45 * s, WHITE),
                                         c.rect(0, 42 * s, 106 * s, 3 * s, PINK))),
    "search_off": (106, 45, lambda c, s: (c.rect(0, 0, 106 * s, 45 * s, (246, 246, 246)),
                                          c.rect(0, 44 * s, 106 * s, 1 * s, (220, 220, 220)))),
    "searchHistory_on": (302, 37, lambda c, s: (shop_key(c, s, 302, 37),
                                                text(c, "清空搜索记录", 151 * s, 18 * s, 14 * s, (138, 138, 138)))),
    "searchHistory_off": (302, 37, lambda c, s: (c.rect(0.5 * s, 0.5 * s, 301 * s, 35.5 * s, PINK, 6 * s),
                                                 c.rect(1.5 * s, 1.5 * s, 299 * s, 33.5 * s, (250, 218, 231), 5 * s),
                                                 text(c, "清空搜索记录", 151 * s, 18 * s, 14 * s, (110, 110, 110)))),
    # A deal's mark in the corner of a search card.
    "deal_Tag": (100, 100, lambda c, s: (c.rect(0, 0, 34 * s, 18 * s, PINK, 3 * s),
                                         text(c, "团购", 17 * s, 9 * s, 11 * s, WHITE))),
    "NavButtonShare": plain("share", 30, 30, WHITE, 24),
    "NavButtonFilter": plain("filter_list", 30, 30, WHITE, 26),
    "NavButtonFavorite": plain("star_border", 30, 30, WHITE, 26),
    "NavButtonFavoriteSelected": plain("star", 30, 30, GOLD, 26),
    "QRCode": plain("qr_code", 30, 30, GREY_DARK, 26),
    "QRCode_5": plain("qr_code", 30, 30, GREY_DARK, 26),
    "QRCode_selected": plain("qr_code", 30, 30, PINK, 26),
    "start_qrcode": plain("qr_code_scanner", 30, 30, PINK, 26),
    "ima_topnote_qrcode": plain("qr_code_scanner", 30, 30, WHITE, 26),
    "magic_zxing": plain("qr_code_scanner", 30, 30, PINK, 26),
    # The rating control's stars: five of them with their gaps fill its 161 points, big enough to tap.
    "star": plain("star", 21, 21, (210, 210, 210), 24),
    "StarGrey": plain("star", 12, 12, (210, 210, 210), 13),
    "star_highlighted": plain("star", 21, 21, GOLD, 24),
    "starYe": plain("star", 12, 12, GOLD, 13),
    "ShoppingCart": token("shopping_cart", PINK, WHITE, 36, 22),
    "ShoppingCartSelected": token("shopping_cart", PINK_DARK, WHITE, 36, 22),
    "TabCart": plain("shopping_cart", 30, 30, GREY, 26),
    "TabCartSelected": plain("shopping_cart", 30, 30, PINK, 26),
    "TabShop": plain("storefront", 30, 30, GREY, 26),
    "TabShopSelected": plain("storefront", 30, 30, PINK, 26),
    "TabUser": plain("person", 30, 30, GREY, 28),
    "TabUserSelected": plain("person", 30, 30, PINK, 28),
    "CheckBox": plain("check_box_outline_blank", 22, 22, GREY, 24),
    "CheckBoxChecked": plain("check_box", 22, 22, PINK, 24),
    "checkbox_noselect": plain("check_box_outline_blank", 22, 22, GREY, 24),
    "checkbox_not_ticked": plain("check_box_outline_blank", 22, 22, GREY, 24),
    "checkbox_select": plain("check_box", 22, 22, PINK, 24),
    "checkbox_ticked": plain("check_box", 22, 22, PINK, 24),
    "radio_button_off": plain("radio_unchecked", 22, 22, GREY, 24),
    "radio_button_on": plain("radio_checked", 22, 22, PINK, 24),
    "DisclosureIndicator": plain("chevron_right", 12, 16, GREY_DARK, 22),
    "DisclosureIndicatorOrange": plain("chevron_right", 12, 16, (230, 120, 40), 22),
    "Logout": plain("exit_to_app", 20, 20, PINK, 20),
    # The feedback types: a grey disc with the type's icon; the chosen one a pink disc and a tick.
    "SuggestionSoftware": (30, 30, lambda c, s: (c.circle(15 * s, 15 * s, 14 * s, GREY_LIGHT),
                                                 glyph(c, "phone_iphone", 15 * s, 15 * s, 18 * s, GREY_DARK))),
    "SuggestionTransport": (30, 30, lambda c, s: (c.circle(15 * s, 15 * s, 14 * s, GREY_LIGHT),
                                                  glyph(c, "local_shipping", 15 * s, 15 * s, 18 * s, GREY_DARK))),
    "SuggestionGoods": (30, 30, lambda c, s: (c.circle(15 * s, 15 * s, 14 * s, GREY_LIGHT),
                                              glyph(c, "shopping_bag", 15 * s, 15 * s, 18 * s, GREY_DARK))),
    "SuggestionExchange": (30, 30, lambda c, s: (c.circle(15 * s, 15 * s, 14 * s, GREY_LIGHT),
                                                 glyph(c, "autorenew", 15 * s, 15 * s, 18 * s, GREY_DARK))),
    "SuggestionOther": (30, 30, lambda c, s: (c.circle(15 * s, 15 * s, 14 * s, GREY_LIGHT),
                                              glyph(c, "more_horiz", 15 * s, 15 * s, 18 * s, GREY_DARK))),
    "SuggestionSelected": (30, 30, lambda c, s: (c.circle(15 * s, 15 * s, 14 * s, PINK),
                                                 glyph(c, "check", 15 * s, 15 * s, 20 * s, WHITE))),
    # The feedback screen's way to the questions page.
    "Questions": (60, 28, lambda c, s: (c.rect(0, 0, 60 * s, 28 * s, PINK_LIGHT, 14 * s),
                                        glyph(c, "help", 13 * s, 14 * s, 16 * s, PINK),
                                        text(c, "帮助", 38 * s, 14 * s, 13 * s, PINK))),
    # The help screen's header: the shop's star and name on a rounded pink tile.
    "lanqilogo": (96, 96, shop_mark),
    # The shop's own mark, as the help screen's tile: the about page shows it 96 wide and the
    # app-list rows 66, so it is drawn at the larger size rather than as a small token.
    "logo": (96, 96, shop_mark),
    "com_garyArrowhead": plain("chevron_right", 12, 16, GREY_DARK, 22),
    "forward": plain("chevron_right", 12, 16, GREY_DARK, 22),
    "back": plain("chevron_left", 12, 16, GREY_DARK, 22),
    "img_appEvaluateCenter": (295, 317, rating_card),
    "btn_appEvaluate": pill(172, 42, PINK),
    "btn_appEvaluateCancel": pill(172, 34, (190, 190, 190)),
    # The cart's promotion bar: a light orange band with an orange frame.
    "CellSpecial": (300, 44, lambda c, s: (c.rect(0, 0, 300 * s, 44 * s, (252, 159, 47), 6 * s),
                                           c.rect(1 * s, 1 * s, 298 * s, 42 * s, (255, 246, 233), 5 * s))),
    # The small grey key: a white face with a grey edge and a darker lip below, so the grey and
    # pink titles the screens put on it read as a button to press (stretched with caps of 14-16).
    "ButtonGreySmall": (31, 31, lambda c, s: shop_key(c, s, 31, 31)),
    "ButtonGreyMedium": (35, 35, lambda c, s: shop_key(c, s, 35, 35)),
    # The empty cart's notice strip: a band of the shop's pink across the screen, its white text
    # starting near the left edge.
    "NotificationBar": (320, 40, lambda c, s: (c.rect(0, 0, 320 * s, 40 * s, PINK),
                                               c.rect(0, 39 * s, 320 * s, 1 * s, PINK_DARK))),
    # The subscriptions list's head: a dark band, so its white and red words read on it.
    "07bg_Top_black": (31, 31, lambda c, s: (c.rect(0, 0, 31 * s, 31 * s, (58, 58, 58)),
                                             c.rect(0, 30 * s, 31 * s, 1 * s, (30, 30, 30)))),
    # The navigation bar's segmented titles: a light frame on the pink bar, the chosen segment a
    # deep pink under its white title (the first and last round on their outer side).
    "SegmentNavTri": (212, 29, lambda c, s: segment_frame(c, s, 212, 29)),
    "SegmentNavDou": (142, 29, lambda c, s: segment_frame(c, s, 142, 29)),
    "SegmentNav1": (70, 25, lambda c, s: segment_chosen(c, s, 70, 25, "left")),
    "SegmentNav2": (70, 25, lambda c, s: segment_chosen(c, s, 70, 25, "right")),
    "SegmentNavMid": (70, 25, lambda c, s: segment_chosen(c, s, 70, 25, "")),
    # The pay-button row's ground: grey with a lighter band under its top edge.
    "curve": (320, 64, lambda c, s: (c.rect(0, 0, 320 * s, 64 * s, GREY_LIGHT),
                                     c.rect(0, 0, 320 * s, 1 * s, (220, 220, 220)))),
}


def switch_body(c, s):
    """The switch's body is clear: the switch draws its pill from the sliding strip itself, so the
    list's ground shows round the pill whatever its colour."""


def segment(selected):
    def paint(c, s):
        w, h = 107 * s, 44 * s
        if selected:  # white with the shop's pink underline: the pink title reads on it
            c.rect(0, 0, w, h, WHITE)
            c.rect(0, h - 3 * s, w, 3 * s, PINK)
        else:  # light grey: the grey title reads on it
            c.rect(0, 0, w, h, (242, 242, 242))
            c.rect(0, h - 1 * s, w, 1 * s, (218, 218, 218))
            c.rect(w - 1 * s, 8 * s, 1 * s, h - 16 * s, (218, 218, 218))
    return (107, 44, paint)


ICONS.update({
    "SwitchBody": (77, 27, switch_body),
    "SwitchOn": plain("check", 14, 14, WHITE, 15),
    "SwitchOff": plain("close", 14, 14, WHITE, 15),
    "segmentController_select": segment(True),
    "segmentController_select_1": segment(True),
    "segmentController_normal": segment(False),
    "segmentController_normal_1": segment(False),
})


def bill_mark(size, color, ok):
    """A round status mark: a tick for a paid order, a cross for a failed one."""
    def paint(c, s):
        r = size / 2 * s
        c.circle(r, r, r - 0.5 * s, color)
        w = max(1.6, size / 10) * s
        if ok:
            c.line(size * 0.27 * s, size * 0.52 * s, size * 0.44 * s, size * 0.68 * s, w, WHITE)
            c.line(size * 0.44 * s, size * 0.68 * s, size * 0.74 * s, size * 0.34 * s, w, WHITE)
        else:
            c.line(size * 0.32 * s, size * 0.32 * s, size * 0.68 * s, size * 0.68 * s, w, WHITE)
            c.line(size * 0.68 * s, size * 0.32 * s, size * 0.32 * s, size * 0.68 * s, w, WHITE)
    return (size, size, paint)


def bill_failed(c, s):
    """A failed payment: a receipt in the shop's pink with a dark pink cross badge on its corner."""
    c.rect(14 * s, 6 * s, 46 * s, 62 * s, (244, 200, 218), 5 * s)
    c.rect(15 * s, 7 * s, 44 * s, 60 * s, WHITE, 4 * s)
    for i, w in enumerate((30, 24, 32, 18)):
        c.rect(22 * s, (17 + i * 11) * s, w * s, 4 * s, (246, 208, 223) if i else PINK, 2 * s)
    c.circle(58 * s, 56 * s, 19 * s, WHITE)
    bill_mark(34, PINK_DARK, False)[2](_Offset(c, 41 * s, 39 * s), s)


class _Offset:
    """A canvas seen from (dx, dy): paints of small pictures reused inside a larger one."""

    def __init__(self, canvas, dx, dy):
        self.c, self.dx, self.dy = canvas, dx, dy

    def circle(self, cx, cy, r, color):
        self.c.circle(cx + self.dx, cy + self.dy, r, color)

    def line(self, x0, y0, x1, y1, width, color):
        self.c.line(x0 + self.dx, y0 + self.dy, x1 + self.dx, y1 + self.dy, width, color)


def table_cell(kind):
    """A row of a grouped list, 200 x 20, drawn to be stretched: rounded at the top of the first
    row and the bottom of the last, a light line at the top of every other row."""
    def paint(c, s):
        w, h, r = 200 * s, 20 * s, 6 * s
        y0 = 0 if kind == "top" else -2 * r
        y1 = h if kind == "bottom" else h + 2 * r
        c.rect(0, y0, w, y1 - y0, (214, 214, 214), r)
        c.rect(1 * s, y0 + 1 * s, w - 2 * s, y1 - y0 - 2 * s, WHITE, r - 1 * s)
        if kind != "top":  # the line under the row above
            c.rect(1 * s, 0, w - 2 * s, 1 * s, (226, 226, 226))
    return (200, 20, paint)


def bind_phone_step(active):
    """The two steps of a change of the bound phone, the current one in the shop's pink."""
    def paint(c, s):
        w, h = 320 * s, 44 * s
        c.rect(0, 0, w, h, (246, 246, 246))
        c.rect(0, h - 1 * s, w, 1 * s, (226, 226, 226))
        x0 = 0 if active == 1 else w / 2
        c.polygon([(x0, 0), (x0 + w / 2 - (0 if active == 2 else 0), 0), (x0 + w / 2 + (12 * s if active == 1 else 0), h / 2),
                   (x0 + w / 2, h), (x0, h)] if active == 1 else
                  [(x0, 0), (w, 0), (w, h), (x0, h), (x0 + 12 * s, h / 2)], PINK)
        for step, words in ((1, "1 验证老手机"), (2, "2 绑定新手机")):
            cx = (w / 4) if step == 1 else (3 * w / 4)
            text(c, words, cx, h / 2, 15 * s, WHITE if step == active else GREY_DARK)
    return (320, 44, paint)


def section_bar(c, s):
    """A section's title strip: a white band with the shop's pink mark before the title and a light
    rule at its foot, so the black titles and the grey subtitles the screens put on it read."""
    w, h = 300 * s, 30 * s
    c.rect(0, 0, w, h, WHITE, 3 * s)
    c.rect(0, 7 * s, 3 * s, 16 * s, PINK, 1.5 * s)
    c.rect(0, h - 1 * s, w, 1 * s, (228, 228, 228))


def guarantee_badge(words, glyph_name):
    """The detail's guarantee and return-policy badges: a pink-edged card, a round mark, the promise."""
    def paint(c, s):
        w, h = 145 * s, 40 * s
        c.rect(0.5 * s, 0.5 * s, w - 1 * s, h - 1 * s, PINK, 8 * s)
        c.rect(1.5 * s, 1.5 * s, w - 3 * s, h - 3 * s, WHITE, 7 * s)
        c.circle(24 * s, h / 2, 13 * s, PINK)
        glyph(c, glyph_name, 24 * s, h / 2, 18 * s, WHITE)
        text(c, words, 89 * s, h / 2, 15 * s, PINK_DARK)
    return (145, 40, paint)


ICONS.update({
    "GuaranteeZhengPin": guarantee_badge("正品保证", "verified_user"),
    "30DaysRefund": guarantee_badge("30天退货", "autorenew"),
    "7DaysRefund": guarantee_badge("7天退货", "autorenew"),
    "SectionBar": (300, 30, section_bar),
    # The rating distribution's rows: n gold stars of five, 12 points each, 1 apart.
    **{"star%d" % n: (64, 12, (lambda n: lambda c, s: [
        glyph(c, "star", (6 + 13 * i) * s, 6 * s, 13 * s, GOLD if i < n else (210, 210, 210))
        for i in range(5)])(n)) for n in range(1, 6)},
    # The distribution's grey track and red bar, stretched from their 2-point caps.
    "commentaryline_g": (6, 12, lambda c, s: c.rect(0, 2 * s, 6 * s, 8 * s, (232, 232, 232), 2 * s)),
    "commentaryline_red": (6, 12, lambda c, s: c.rect(0, 2 * s, 6 * s, 8 * s, (216, 56, 76), 2 * s)),
    # A featured report's corner: a pink flag that says 精华.
    "CornerLabelJingHua": (28, 28, lambda c, s: (c.polygon([(0, 0), (28 * s, 0), (28 * s, 28 * s)], PINK),
                                                 text(c, "精华", 19 * s, 8.5 * s, 8 * s, WHITE))),
    # The pressed look of the review block's button to every report: its own light grey.
    "F0F0F0": (10, 10, lambda c, s: c.rect(0, 0, 10 * s, 10 * s, (240, 240, 240))),
    # A pressed or chosen button's mid grey.
    "BFBFBF": (10, 10, lambda c, s: c.rect(0, 0, 10 * s, 10 * s, (191, 191, 191))),
    # The filter pages' pressed row: a lighter grey.
    "F7F7F7": (10, 10, lambda c, s: c.rect(0, 0, 10 * s, 10 * s, (247, 247, 247))),
    # A pressed picture of the similar-products strip: a pink veil with a pink edge.
    "hover_2": (64, 64, lambda c, s: (c.rect(0, 0, 64 * s, 64 * s, PINK + (200,), 6 * s),
                                      c.rect(2 * s, 2 * s, 60 * s, 60 * s, PINK + (70,), 5 * s))),
    "BillSuccessSmall": bill_mark(20, PINK, True),
    "BillFailedSmall": bill_mark(20, RED, False),
    "BillFailed": (80, 80, bill_failed),
    "change_bind_phone_step1": bind_phone_step(1),
    "change_bind_phone_step2": bind_phone_step(2),
    "TableCellTop": table_cell("top"),
    "TableCellMedium": table_cell("medium"),
    "TableCellBottom": table_cell("bottom"),
})


def track_stop(latest):
    """A stop on the parcel's track: the latest a pink token with a truck, earlier ones grey dots."""
    def paint(c, s):
        if latest:
            c.circle(9 * s, 9 * s, 8.5 * s, PINK)
            glyph(c, "local_shipping", 9 * s, 9 * s, 12 * s, WHITE)
        else:
            c.circle(9 * s, 9 * s, 5 * s, (200, 200, 200))
            c.circle(9 * s, 9 * s, 2.5 * s, WHITE)
    return (18, 18, paint)


# Marks that say what a row does: how an order is paid, which partner account signs in, the track.
ICONS.update({
    "AliPayApp": token("smartphone", glyph_size=19),
    "Alipay": token("language", glyph_size=19),
    "HuoDaoFuKuan": token("local_shipping", glyph_size=18),
    "SignUpWeibo": token("campaign", glyph_size=18),
    "SignUpQQ": token("chat_bubble", glyph_size=17),
    "SignUpRenren": token("people", glyph_size=19),
    "SignUpZhifubao": token("account_balance_wallet", glyph_size=18),
    # The home menu's rows: the magic box and the code scanner.
    "special_mohe_icon": token("card_giftcard", size=21, glyph_size=14),
    "special_barcode_icon": token("qr_code_scanner", size=21, glyph_size=14),
    # The order's cancel key: a pink pill with a cross before its title.
    "BillCancel": (80, 30, lambda c, s: (c.rect(0, 0, 80 * s, 30 * s, PINK, 15 * s),
                                         glyph(c, "close", 14 * s, 15 * s, 15 * s, WHITE))),
    # A liked product that is on sale now.
    "myLike_sale": (36, 16, lambda c, s: (c.rect(0, 0, 36 * s, 16 * s, PINK, 3 * s),
                                          text(c, "在售", 18 * s, 8 * s, 11 * s, WHITE))),
    "Transport1": track_stop(False),
    "Transport2": track_stop(False),
    "TransportNow": track_stop(True),
})


def magic_share_picture():
    """The magic box's Weibo picture (shown 200 x 125, posted as it is): a gift with a gold
    ribbon on the shop's pink, the box's name and what it offers."""
    w, h = 400, 250
    c = Canvas(w, h)
    for y in range(h):  # lighter pink at the top into the darker one below
        t = y / (h - 1)
        c.rect(0, y, w, 1, tuple(round(a + (b - a) * t) for a, b in zip((242, 96, 154), PINK_DARK)))
    for x, y, r in ((30, 40, 7), (200, 30, 5), (370, 40, 8), (36, 215, 5), (372, 222, 6), (196, 226, 4)):
        c.polygon(star_points(x, y, r, r * 0.4), (255, 255, 255, 170))
    c.circle(125, 222, 80, (255, 255, 255, 40))
    # The gift: body, lid, ribbon and bow.
    c.rect(68, 132, 114, 82, (255, 240, 246), 6)
    c.rect(60, 108, 130, 30, WHITE, 6)
    c.rect(116, 108, 18, 106, GOLD)
    c.rect(60, 136, 130, 3, (235, 200, 215))
    c.ring(108, 94, 15, 7, GOLD)
    c.ring(142, 94, 15, 7, GOLD)
    c.circle(125, 104, 8, GOLD)
    text(c, "蓝琪魔盒", 295, 92, 42, WHITE)
    text(c, "摇一摇 好礼送不停", 295, 142, 20, WHITE)
    c.rect(232, 170, 126, 34, GOLD, 17)
    text(c, "快来试手气", 295, 187, 18, WHITE)
    return c


def welcome_theme(glyph_name, accent):
    """A welcome page's picture of its theme: the theme's mark on a pink disc, a ring of small
    dots round it and a gold accent."""
    def paint(c, s):
        c.circle(56 * s, 56 * s, 55 * s, PINK_LIGHT)
        c.circle(56 * s, 56 * s, 42 * s, PINK)
        for i in range(12):
            a = i * math.pi / 6
            c.circle((56 + 49 * math.cos(a)) * s, (56 + 49 * math.sin(a)) * s, 1.8 * s, WHITE)
        glyph(c, glyph_name, 56 * s, 56 * s, 46 * s, WHITE)
        c.circle(88 * s, 24 * s, 11 * s, GOLD)
        glyph(c, accent, 88 * s, 24 * s, 15 * s, WHITE)
    return (112, 112, paint)


# The eight welcome pages' themes: today's deals, genuine goods, brand sales, the mall, cash on
# delivery, the shake for prizes, the choice to live beautifully, and its answer.
ICONS.update({
    "bootTheme1": welcome_theme("schedule", "local_offer"),
    "bootTheme2": welcome_theme("verified_user", "check"),
    "bootTheme3": welcome_theme("diamond", "star"),
    "bootTheme4": welcome_theme("storefront", "shopping_cart"),
    "bootTheme5": welcome_theme("local_shipping", "payments"),
    "bootTheme6": welcome_theme("vibration", "card_giftcard"),
    "bootTheme7": welcome_theme("face", "help"),
    "bootTheme8": welcome_theme("favorite", "auto_awesome"),
})


def ellipse(c, cx, cy, rx, ry, color):
    c.shape(lambda px, py: ((px - cx) / rx) ** 2 + ((py - cy) / ry) ** 2 <= 1, color,
            (cx - rx, cy - ry, cx + rx, cy + ry))


def blooming_girl(c, s):
    """The pull-to-refresh figure: a girl with a flower opening in her hair, on a soft pink disc,
    for "美丽绽放中"."""
    skin, hair, cheek = (252, 226, 206), (92, 58, 48), (246, 170, 190)
    c.circle(32.5 * s, 32.5 * s, 32 * s, PINK_LIGHT)
    ellipse(c, 32.5 * s, 58 * s, 20 * s, 13 * s, PINK)  # shoulders in the shop's pink
    c.rect(28 * s, 38 * s, 9 * s, 10 * s, skin)  # neck
    ellipse(c, 32.5 * s, 27 * s, 17 * s, 18 * s, hair)
    c.rect(15.5 * s, 27 * s, 34 * s, 17 * s, hair, 6 * s)  # hair falling to the shoulders
    ellipse(c, 32.5 * s, 30 * s, 11.5 * s, 13 * s, skin)
    c.shape(lambda px, py: ((px - 32.5 * s) / (13 * s)) ** 2 + ((py - 21 * s) / (9 * s)) ** 2 <= 1
            and py <= 23 * s, hair, (19 * s, 12 * s, 46 * s, 24 * s))  # the fringe
    c.circle(28 * s, 30 * s, 1.3 * s, hair)
    c.circle(37 * s, 30 * s, 1.3 * s, hair)
    c.circle(25.5 * s, 34 * s, 2 * s, cheek)
    c.circle(39.5 * s, 34 * s, 2 * s, cheek)
    c.line(30 * s, 36.5 * s, 32.5 * s, 37.8 * s, 1.2 * s, PINK_DARK)
    c.line(32.5 * s, 37.8 * s, 35 * s, 36.5 * s, 1.2 * s, PINK_DARK)
    for i in range(5):  # the flower above her ear
        a = -math.pi / 2 + i * 2 * math.pi / 5
        c.circle((47 + 4.2 * math.cos(a)) * s, (15 + 4.2 * math.sin(a)) * s, 3.4 * s, WHITE)
    c.circle(47 * s, 15 * s, 2.6 * s, GOLD)


ICONS.update({
    "girlAnimation0001": (65, 65, blooming_girl),
    # The "more" chevron lies on the module heads' orange key and on the detail's light grey link
    # bars: white with a soft dark rim, so it reads on both.
    "ShowMoreButton": (30, 30, lambda c, s: (c.line(12 * s, 8 * s, 19 * s, 15 * s, 5.5 * s, (0, 0, 0, 80)),
                                             c.line(19 * s, 15 * s, 12 * s, 22 * s, 5.5 * s, (0, 0, 0, 80)),
                                             c.line(12 * s, 8 * s, 19 * s, 15 * s, 3 * s, WHITE),
                                             c.line(19 * s, 15 * s, 12 * s, 22 * s, 3 * s, WHITE))),
})


def vertical_gradient(c, x, y, w, h, top, bottom, radius=0):
    """A rounded box shading from top to bottom, one pixel row at a time inside its outline (rows
    aligned to the pixels, so the inside is covered whole and only the outline is smoothed)."""
    r = radius
    first, last = int(math.floor(y)), int(math.ceil(y + h))
    for py in range(first, last):
        t = (py - first) / max(1, last - first - 1)
        color = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
        c.shape(lambda px, qy, py=py: py <= qy < py + 1 and x <= px <= x + w and y <= qy <= y + h and
                (min(max(px, x + r), x + w - r) - px) ** 2 + (min(max(qy, y + r), y + h - r) - qy) ** 2 <= r * r,
                color, (x, py, x + w, py + 1))


def down_chevron(color, w, h, stroke):
    """An arrow head pointing down, filling w by h: the open category, and a sort key's direction
    (the sort bar turns it over for the other direction)."""
    def paint(c, s):
        m = stroke / 2 + 0.3
        c.line(m * s, m * s, w / 2 * s, (h - m) * s, stroke * s, color)
        c.line(w / 2 * s, (h - m) * s, (w - m) * s, m * s, stroke * s, color)
    return (w, h, paint)


def cart_flight_mark(c, s):
    """Laid over the product picture that flies to the cart: clear, so the product shows, with the
    cart's mark in its lower right corner."""
    c.circle(82 * s, 82 * s, 15 * s, WHITE)
    c.circle(82 * s, 82 * s, 13.5 * s, PINK)
    glyph(c, "shopping_cart", 82 * s, 82.5 * s, 17 * s, WHITE)


def next_recommend_bar(c, s):
    """The next-category button below the picks: an orange bar with a forward arrow at its end."""
    vertical_gradient(c, 0, 0, 300 * s, 50 * s, (246, 112, 52), (226, 72, 14), 6 * s)
    c.rect(0, 0, 300 * s, 1 * s, (255, 255, 255, 60))
    glyph(c, "autorenew", 268 * s, 25 * s, 22 * s, WHITE)


def next_recommend_tile(c, s):
    """The next-category tile beside the last pick: a pink tile with the turn-over mark above the
    title, which the button centres."""
    vertical_gradient(c, 0, 0, 145 * s, 145 * s, (240, 96, 152), PINK_DARK, 8 * s)
    c.ring(72.5 * s, 42 * s, 22 * s, 1.5 * s, (255, 255, 255, 150))
    glyph(c, "autorenew", 72.5 * s, 42 * s, 28 * s, WHITE)
    c.rect(52 * s, 96 * s, 41 * s, 2 * s, (255, 255, 255, 150), 1 * s)


def order_card(c, s):
    """A submitted order: a receipt and a parcel on the shop's pale card, with no outcome mark, so it
    stands beside a paid, a partly paid and a failed title alike."""
    c.rect(1 * s, 1 * s, 266 * s, 96 * s, (244, 200, 218), 10 * s)
    c.rect(2 * s, 2 * s, 264 * s, 94 * s, (253, 241, 246), 9 * s)
    # The parcel: a box with its lid and ribbon.
    c.rect(30 * s, 36 * s, 62 * s, 46 * s, (240, 150, 188), 4 * s)
    c.rect(26 * s, 26 * s, 70 * s, 14 * s, PINK, 3 * s)
    c.rect(57 * s, 26 * s, 8 * s, 56 * s, WHITE)
    c.ring(54 * s, 21 * s, 5 * s, 2 * s, PINK_DARK)
    c.ring(68 * s, 21 * s, 5 * s, 2 * s, PINK_DARK)
    # The receipt: a white slip with the order's lines.
    c.rect(128 * s, 18 * s, 112 * s, 62 * s, (244, 200, 218), 4 * s)
    c.rect(129 * s, 19 * s, 110 * s, 60 * s, WHITE, 3 * s)
    for i, w in enumerate((80, 64, 88, 48)):
        c.rect(142 * s, (30 + i * 12) * s, w * s, 4 * s, (246, 208, 223) if i else PINK, 2 * s)


ICONS.update({
    # The rank badges of the hot lists and the store list, at the 25 by 75 the rows show them:
    # the first three filled pink, the later ones a pink-rimmed light tile for a pink number.
    "Rectangle": (25, 75, lambda c, s: vertical_gradient(c, 0, 0, 25 * s, 75 * s, (240, 90, 150), PINK_DARK, 5 * s)),
    "Rectangle_more": (25, 75, lambda c, s: (c.rect(0.5 * s, 0.5 * s, 24 * s, 74 * s, PINK, 5 * s),
                                             c.rect(2 * s, 2 * s, 21 * s, 71 * s, (253, 238, 244), 3.5 * s))),
    # The navigation bar's left key of the partner's login page (取消), as its right keys: a deep
    # pink face in a light rim, so its white title reads on the pink bar.
    "public_nav_rightBtn_bigNormal1": (31, 31, lambda c, s: (c.rect(0, 0, 31 * s, 31 * s, (255, 190, 215), 5 * s),
                                                            c.rect(1 * s, 1 * s, 29 * s, 29 * s, (196, 28, 96), 4.5 * s))),
    "public_nav_rightBtn_bigSelected1": (31, 31, lambda c, s: (c.rect(0, 0, 31 * s, 31 * s, (230, 150, 185), 5 * s),
                                                               c.rect(1 * s, 1 * s, 29 * s, 29 * s, (150, 16, 70), 4.5 * s))),
    "com_garyArrowhead_select": down_chevron(PINK, 14, 8, 2),
    "sortKeyArrow": down_chevron(GREY_DARK, 10, 11, 2),
    "sortKeyArrow_select": down_chevron(PINK, 10, 11, 2),
    "CartAnimationGoodsImage": (100, 100, cart_flight_mark),
    "btn_nextRecommend": (300, 50, next_recommend_bar),
    "btn_nextRecommend_single": (145, 145, next_recommend_tile),
    "submit_order": (268, 98, order_card),
})


def draw_icon(base, scale):
    w, h, paint = ICONS[base]
    c = Canvas(int(w * scale), int(h * scale))
    paint(c, scale)
    return c


def star_points(cx, cy, outer, inner):
    pts = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def chevron(c, x, y, size, color, direction=1):
    c.line(x - size / 2 * direction, y - size, x + size / 2 * direction, y, 2.2, color)
    c.line(x + size / 2 * direction, y, x - size / 2 * direction, y + size, 2.2, color)


def nav_glyph(kind):
    """White marks for the pink navigation bar; the plain bar button is a frosted frame."""
    c = Canvas(30, 30)
    if kind == "":
        c = Canvas(50, 30)
        c.rect(0, 0, 50, 30, (255, 255, 255, 150), 5)
        c.rect(1, 1, 48, 28, (232, 80, 140), 4.5)
        return c
    if kind == "back":
        chevron(c, 14, 15, 8, WHITE, -1)
    elif kind == "magicwand":
        c.line(7, 24, 19, 12, 2.6, WHITE)
        c.polygon(star_points(21, 9, 6.5, 2.8), WHITE)
    elif kind == "order":
        for y in (9, 15, 21):
            c.circle(8, y, 1.6, WHITE)
            c.line(12, y, 23, y, 2.2, WHITE)
    elif kind == "search":
        c.ring(13, 13, 7, 2.4, WHITE)
        c.line(18, 18, 24, 24, 3, WHITE)
    elif kind == "share":
        c.line(15, 6, 15, 18, 2.2, WHITE)
        c.line(15, 6, 10.5, 10.5, 2.2, WHITE)
        c.line(15, 6, 19.5, 10.5, 2.2, WHITE)
        c.line(8, 15, 8, 24, 2.2, WHITE)
        c.line(8, 24, 22, 24, 2.2, WHITE)
        c.line(22, 24, 22, 15, 2.2, WHITE)
    elif kind.startswith("favorite"):
        c.polygon(star_points(15, 15.5, 10, 4.3), GOLD if "selected" in kind else WHITE)
    elif kind == "filter":
        c.polygon([(6, 8), (24, 8), (17, 16), (17, 23), (13, 25), (13, 16)], WHITE)
    else:
        c.circle(15, 15, 8, WHITE)
    return c


def selected_name(name):
    low = name.lower()
    return any(k in low for k in ("selected", "_sel", "highlight", "checked", "_on", "select", "_red",
                                  "ticked", "down")) and "not_ticked" not in low and "noselect" not in low


def draw(name):
    base = name.rsplit(".", 1)[0]
    if base in ICONS:
        return draw_icon(base, 1)
    low = base.lower()
    on = selected_name(base)
    main = PINK_DARK if on else PINK
    size = re.search(r"(\d+)x(\d+)", base)
    if size and "detailapp" in low:
        # Pictures off: a picture's outline, and a finger that says a touch fetches it.
        w, h = int(size.group(1)), int(size.group(2))
        c = Canvas(w, h, GREY_LIGHT)
        r = min(w, h)
        glyph(c, "image", w / 2, h / 2 - r * 0.06, r * 0.46, GREY)
        glyph(c, "touch_app", w / 2 + r * 0.2, h / 2 + r * 0.18, r * 0.26, PINK)
        return c
    if size and "load" in low:
        w, h = int(size.group(1)), int(size.group(2))
        c = Canvas(w, h, GREY_LIGHT)
        r = min(w, h) / 5
        c.circle(w / 2, h / 2, r, PINK_LIGHT)
        c.polygon(star_points(w / 2, h / 2, r * 0.7, r * 0.3), WHITE)
        return c
    if low == "weibo_sharedefault":
        return magic_share_picture()
    if low.startswith("default"):
        h = 568 if "568" in low else 480
        c = Canvas(320, h, PINK)
        c.circle(160, h / 2 - 30, 46, WHITE)
        c.polygon(star_points(160, h / 2 - 30, 30, 13), PINK)
        return c
    if low == "nav_backimg":
        c = Canvas(320, 44)
        for y in range(44):  # a light top fading into the shop's pink
            t = y / 43
            c.rect(0, y, 320, 1, tuple(round(a + (b - a) * t) for a, b in zip((240, 52, 118), PINK)))
        c.rect(0, 43, 320, 1, PINK_DARK)
        return c
    if low.startswith("navbutton"):
        return nav_glyph(low[len("navbutton"):])
    if low.startswith("shoppingcart"):
        c = Canvas(36, 36)
        c.circle(18, 18, 17, PINK_DARK if on else PINK)
        c.line(8, 11, 11, 11, 2, WHITE)
        c.polygon([(11, 11), (27, 13), (25, 21), (13, 21)], WHITE)
        c.circle(14.5, 25, 2, WHITE)
        c.circle(23.5, 25, 2, WHITE)
        return c
    if low in ("category", "clear"):
        c = Canvas(31, 21)
        if low == "category":
            c.rect(0, 0, 31, 21, PINK, 10)
        return c
    if low in ("arrow", "arrow2"):
        c = Canvas(31, 32)  # the category button: a bordered pill with its arrow at the right
        c.rect(0, 1, 31, 30, (255, 255, 255, 70), 6)
        base, tip = (13, 20) if low == "arrow" else (20, 13)  # down while closed, up while open
        c.polygon([(17, base), (27, base), (22, tip)], WHITE)
        return c
    if "magicbox" in low and "568" in low:
        c = Canvas(320, 568, PINK_DARK if "night" in low else PINK)
        for i in range(12):
            c.circle(30 + (i * 73) % 280, 40 + (i * 131) % 500, 3 + i % 4, PINK_LIGHT)
        c.rect(90, 220, 140, 120, WHITE, 14)
        c.rect(90, 260, 140, 8, GOLD)
        return c
    if low.endswith("share") or "sharedefault" in low:
        c = Canvas(100, 100, PINK)
        c.circle(50, 50, 30, WHITE)
        c.polygon(star_points(50, 50, 20, 9), PINK)
        return c
    if low.startswith("tabbarbg"):
        c = Canvas(320, 49, WHITE)
        c.rect(0, 0, 320, 1, PINK_LIGHT)
        return c
    if "tabbarselect" in low:
        c = Canvas(64, 49, PINK_LIGHT + (160,))
        c.rect(0, 46, 64, 3, PINK)
        return c
    if low.startswith("tab") and base[3:4].isupper():
        c = Canvas(30, 30)
        color = PINK if "selected" in low else GREY
        if "cart" in low:
            c.rect(5, 9, 20, 13, color, 3)
            c.circle(10, 25, 2.5, color)
            c.circle(21, 25, 2.5, color)
        elif "user" in low:
            c.circle(15, 10, 6, color)
            c.rect(5, 18, 20, 10, color, 5)
        elif "brand" in low:
            c.polygon(star_points(15, 15, 13, 6), color)
        elif "shop" in low:
            c.rect(5, 12, 20, 14, color, 2)
            c.ring(15, 12, 6, 2, color)
        else:
            c.ring(15, 15, 12, 3, color)
            c.line(15, 15, 15, 8, 2.5, color)
            c.line(15, 15, 20, 15, 2.5, color)
        return c
    if "star" in low and "start" not in low:
        c = Canvas(12, 12)
        lit = not ("grey" in low or low == "star")
        c.polygon(star_points(6, 6.3, 6, 2.6), GOLD if lit else (210, 210, 210))
        return c
    if low.startswith("typebox"):
        # A size chip, stretched with caps of 10: a pink outline, or filled pink once chosen.
        c = Canvas(22, 22)
        c.rect(0.5, 0.5, 21, 21, PINK, 5)
        c.rect(1.5, 1.5, 19, 19, PINK if on else WHITE, 4)
        return c
    if "checkbox" in low or "radio" in low:
        c = Canvas(22, 22)
        if "radio" in low:
            c.ring(11, 11, 10, 1.5, PINK if on else GREY)
            if on:
                c.circle(11, 11, 5, PINK)
        else:
            c.rect(1, 1, 20, 20, PINK if on else GREY, 4)
            c.rect(2.5, 2.5, 17, 17, PINK if on else WHITE, 3)
            if on:
                c.line(6, 11, 10, 15, 2.4, WHITE)
                c.line(10, 15, 16, 7, 2.4, WHITE)
        return c
    if low.startswith("switch"):
        if "knob" in low:
            c = Canvas(27, 27)
            c.circle(13.5, 13.5, 13, (200, 200, 200))
            c.circle(13.5, 13.5, 12, WHITE)
            return c
        c = Canvas(77, 27)
        c.rect(0, 0, 77, 27, PINK if "on" in low or "body" in low else GREY_LIGHT, 13.5)
        return c
    if any(k in low for k in ("arrow", "disclosure", "forward", "showmore", "more")) or low in ("back",):
        c = Canvas(12, 16)
        color = (230, 120, 40) if "orange" in low else (70, 120, 200) if "blue" in low else \
            PINK if on else GREY_DARK
        chevron(c, 6, 8, 5, color, -1 if low.startswith("back") else 1)
        return c
    if any(k in low for k in ("line", "separator")):
        c = Canvas(2, 2, PINK if "red" in low else (220, 220, 220))
        return c
    if low.startswith("buttongrey"):
        # A raised key: a firm grey edge, white fading to light grey and a soft shadow below,
        # so a grey title on it still reads as something to press.
        c = Canvas(31, 31)
        c.rect(0.5, 1.5, 30, 29.5, (0, 0, 0, 50), 6)
        c.rect(0.5, 0.5, 30, 29.5, (168, 168, 168), 6)
        for row in range(1, 29):
            shade = round(255 - 27 * (row - 1) / 27)
            c.shape(lambda px, py, row=row: row <= py < row + 1 and
                    (min(max(px, 7.0), 24.0) - px) ** 2 + (min(max(py, 7.0), 24.0) - py) ** 2 <= 30.25,
                    (shade, shade, shade), (1, row, 30, row + 1))
        return c
    if any(k in low for k in ("button", "btn", "nav", "segment", "bar", "bg", "background", "input",
                              "tablecell", "rectangle", "box", "pop", "cancel", "failed", "key",
                              "screening", "filter", "tag", "number", "badge", "progress")):
        grey = "grey" in low or "normal" in low and "red" not in low or "off" in low or "input" in low \
            or "tablecell" in low or "class_cell" in low or "bg" in low and "magic" not in low
        fill = (PINK_DARK if on else PINK) if not grey or "red" in low else (GREY_LIGHT if not on else PINK_LIGHT)
        if "input" in low or "tablecell" in low or "class_cell" in low:
            fill = WHITE if not on else PINK_LIGHT
        c = Canvas(31, 31)
        c.rect(0.5, 0.5, 30, 30, (0, 0, 0, 40), 6)
        c.rect(1, 1, 29, 28.5, fill, 5.5)
        if "badge" in low or "number" in low:
            c = Canvas(20, 20)
            c.circle(10, 10, 9.5, WHITE)
            c.circle(10, 10, 8, RED)
        return c
    # Everything else: a round pink token with a white mark.
    c = Canvas(30, 30)
    c.circle(15, 15, 14, main)
    c.polygon(star_points(15, 15.5, 9, 4), WHITE)
    return c


def tone_file(path, notes):
    rate = 22050
    frames = bytearray()
    for freq, seconds in notes:
        n = int(rate * seconds)
        for i in range(n):
            env = min(1.0, i / (0.01 * rate)) * max(0.0, 1 - i / n) ** 1.5
            sample = int(12000 * env * math.sin(2 * math.pi * freq * i / rate))
            frames += struct.pack("<h", sample)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def main():
    """Draws the whole bundle, or only the files named on the command line (e.g. submit_order.png)."""
    import sys
    os.makedirs(OUT, exist_ok=True)
    names = sorted(set(FILES) | {n + ".png" for n in BASE_NAMES})
    if len(sys.argv) > 1:
        for name in sys.argv[1:]:
            with open(os.path.join(OUT, name), "wb") as f:
                f.write(draw(name).png())
            base = name.rsplit(".", 1)[0]
            if base in ICONS:
                with open(os.path.join(OUT, base + "@2x.png"), "wb") as f:
                    f.write(draw_icon(base, 2).png())
        return
    for name in names:
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(draw(name).png())  # the .jpg names hold PNG data: Qt reads by content
    for base in ICONS:  # the same icons, crisp on a two-times screen
        with open(os.path.join(OUT, base + "@2x.png"), "wb") as f:
            f.write(draw_icon(base, 2).png())
    for name, notes in SOUNDS.items():
        tone_file(os.path.join(OUT, name + ".wav"), notes)
    print(len(names), "pictures,", len(SOUNDS), "sounds in", OUT)


if __name__ == "__main__":
    main()
