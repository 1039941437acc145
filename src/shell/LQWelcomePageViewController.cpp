/*
 * Runs an eight-page welcome flow: a paging scroll view of page widgets sits over a wide
 * background strip that moves with a parallax offset. The picture helper loads a bundled image or,
 * if none is found, draws a page, background or button of the requested size. LQWelcomeEveryView
 * shows one page's picture, creates the buttons for the last two pages the first time they are
 * needed, and forwards taps through its std::function members, which the controller assigns. The
 * controller follows the current page from the scroll offset, moves the background, and finishes
 * through end(), which calls m_pushLimitBuy once.
 */
#include "shell/LQWelcomePageViewController.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include "platform/Clock.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/ProgressHUD.h"

namespace {

int screenHeight() { return VedUrEroVuzoziva::screenHeight(); }
// Centres the 440-high page in the screen height minus 20: a screen 568 high gives (568 − 460) / 2
// = 54, and one 480 high gives 10.
int originY() { return (screenHeight() - 20 - 440) / 2; }

// The bundle lacks some welcome pictures: a drawn page of the same size stands in.
QPixmap picture(const QString &name, const QString &type, const QSize &fallbackSize) {
    // PNG names go through imageNamed; other types are loaded by path with their extension and
    // fall back to imageNamed if that fails.
    QPixmap bundled = type == QLatin1String("png")
                          ? Bundle::imageNamed(name)
                          : QPixmap(Bundle::resourcePath(name + "." + type));
    if (bundled.isNull() && type != QLatin1String("png"))
        bundled = Bundle::imageNamed(name);
    if (!bundled.isNull())
        return bundled;
    // Twice the pixels with a device pixel ratio of 2, so the drawing is sharp but the pixmap
    // still measures fallbackSize in points.
    QPixmap drawn(fallbackSize * 2);
    drawn.setDevicePixelRatio(2);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(QPointF(0, 0), QSizeF(fallbackSize));
    if (name.startsWith(QLatin1String("bootFront"))) {
        // Each page a card with its line; the seventh and eighth leave room for their buttons.
        static const char *const captions[][2] = {
            {"今日团购", "每天精选 大牌美妆"},       {"正品保证", "品牌直供 放心购买"},
            {"名品特卖", "限时折扣 天天上新"},       {"美妆商城", "护肤彩妆 一站购齐"},
            {"货到付款", "支付宝与货到付款 随心选"}, {"摇一摇", "魔盒惊喜 好礼相送"},
            {"保持平庸", "还是活得漂亮？"},           {"我选择活得漂亮", "你呢？"},
        };
        // mid(9) skips "bootFront" and reads the page number; the result is clamped to 1 through
        // 8, then made zero-based. "bootFront3" gives 2, and a name with no number gives 0.
        const int page = qBound(1, name.mid(9).toInt(), 8) - 1;
        painter.setBrush(QColor(255, 255, 255, 235));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(area.adjusted(20, 20, -20, -20), 16, 16);
        // The page's theme drawn large, then its line; eight dots at the foot tell the page.
        const QString themeName = QStringLiteral("bootTheme") + QString::number(page + 1);
        const QPixmap theme = Bundle::imageNamed(themeName);
        QFont font(QStringLiteral("WenQuanYi Micro Hei"));
        font.setBold(true);
        if (!theme.isNull()) {
            // The theme picture is drawn at 180 × 180, centred, with its top at y 60; without one,
            // a filled circle of radius 80 centred at y 150 takes its place.
            painter.drawPixmap(QRectF(area.center().x() - 90, 60, 180, 180), theme, QRectF(theme.rect()));
        } else {
            painter.setBrush(QColor(228, 56, 125));
            painter.drawEllipse(QPointF(area.center().x(), 150), 80, 80);
        }
        for (int dot = 0; dot < 8; ++dot) {
            painter.setBrush(dot == page ? QColor(228, 56, 125) : QColor(228, 56, 125, 60));
            // The dots are 14 apart around the centre, so dot 0 sits 49 to the left and dot 7 sits
            // 49 to the right.
            painter.drawEllipse(QPointF(area.center().x() + (dot - 3.5) * 14, 404), 3.5, 3.5);
        }
        font.setPixelSize(26);
        painter.setFont(font);
        painter.setPen(QColor(228, 56, 125));
        painter.drawText(QRectF(20, 256, area.width() - 40, 36), Qt::AlignCenter,
                         QString::fromUtf8(captions[page][0]));
        font.setPixelSize(16);
        font.setBold(false);
        painter.setFont(font);
        painter.setPen(QColor(120, 120, 120));
        painter.drawText(QRectF(20, 296, area.width() - 40, 28), Qt::AlignCenter,
                         QString::fromUtf8(captions[page][1]));
    } else if (name.startsWith(QLatin1String("bootbg"))) {
        // A horizontal gradient from pale pink at the left to the brand pink at the right.
        QLinearGradient gradient(0, 0, area.width(), 0);
        gradient.setColorAt(0, QColor(250, 214, 228));
        gradient.setColorAt(1, QColor(228, 56, 125));
        painter.fillRect(area, gradient);
    } else if (name.startsWith(QLatin1String("boot"))) {
        // The pressed variants are recognised by their names and drawn in a darker pink.
        const bool pressed = name.contains("hover") || name.contains("click") || name.endsWith("_2");
        painter.setBrush(pressed ? QColor(190, 30, 95) : QColor(228, 56, 125));
        painter.setPen(Qt::NoPen);
        // The last two pages' keys differ in tap area (the enter one is taller and reaches the
        // card's edge; the seventh page's two span the card): all are drawn 100 wide on one
        // line, 12 in from the card's sides, so each pair sits evenly in the card.
        const QRectF key = name.startsWith(QLatin1String("bootpush"))    ? QRectF(0, 25, 100, 41)
                           : name.startsWith(QLatin1String("bootshare")) ? QRectF(10, 2, 100, 41)
                           : name.startsWith(QLatin1String("bootkeep"))  ? QRectF(11, 2, 100, 41)
                           : name.startsWith(QLatin1String("bootchange")) ? QRectF(19, 2, 100, 41)
                                                                          : area.adjusted(2, 2, -2, -2);
        painter.drawRoundedRect(key, 8, 8);
        painter.setPen(Qt::white);
        QFont font(QStringLiteral("WenQuanYi Micro Hei"));
        font.setPixelSize(16);
        painter.setFont(font);
        // The checks run in order, so a name with none of these words gets the enter label.
        const QString label = name.contains("keep")     ? QStringLiteral("保持平庸")
                              : name.contains("change") ? QStringLiteral("我要改变")
                              : name.contains("share")  ? QStringLiteral("分享")
                                                        : QStringLiteral("进入蓝琪");
        painter.drawText(key, Qt::AlignCenter, label);
    }
    return drawn;
}

}  // namespace

LQWelcomeEveryView::LQWelcomeEveryView(QWidget *parent) : QWidget(parent) {
    m_welcomeImageView = new ImageView(this);
    // Mouse events pass through the picture to this widget, and mouseReleaseEvent tests them
    // against the picture's rectangle.
    m_welcomeImageView->setGeometry(0, originY(), 320, 440);
    m_welcomeImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
}

Button *LQWelcomeEveryView::makeButton(const QRect &frame, const QString &normal,
                                       const QString &highlighted, std::function<void()> *action) {
    auto *button = new Button(this);
    button->setGeometry(frame);
    button->setBackgroundImage(picture(normal, "png", frame.size()));
    if (!highlighted.isEmpty())
        button->setBackgroundImage(picture(highlighted, "png", frame.size()),
                                   ControlState::Highlighted);
    // The lambda captures the address of the std::function member rather than a copy. So the
    // handler the controller assigns after showPage has created the button is the one that runs.
    button->addTarget(this, ControlEvent::TouchUpInside, [action](Control *, const TouchEvent &) {
        // An unassigned handler is skipped.
        if (*action)
            (*action)();
    });
    return button;
}

void LQWelcomeEveryView::setAllButtonsHide() {
    // The null checks cover buttons that have not been created yet.
    for (Button *button : {m_keepButton, m_changeButton, m_weixinShareButton, m_clickPushButton})
        if (button)
            button->hide();
}

void LQWelcomeEveryView::showPage(int index, const QString &pictureName) {
    m_index = index;
    m_welcomeImageView->setImage(picture(pictureName, "png", QSize(320, 440)));
    setAllButtonsHide();
    const int y0 = originY();
    // Zero-based: index 6 is the seventh page (keep and change) and 7 the eighth (share and
    // enter); each button is made once and reused afterwards.
    if (index == 6) {
        if (!m_keepButton)
            m_keepButton = makeButton(QRect(21, y0 + 340, 130, 45), "bootkeep", {}, &onKeep);
        if (!m_changeButton)
            m_changeButton = makeButton(QRect(169, y0 + 340, 130, 45), "bootchange_1",
                                        "bootchange_2", &onChange);
        m_keepButton->show();
        m_changeButton->show();
    } else if (index == 7) {
        if (!m_weixinShareButton)
            m_weixinShareButton = makeButton(QRect(22, y0 + 338, 143, 45), "bootsharebutton",
                                             "bootsharebuttonhover", &onShare);
        if (!m_clickPushButton)
            m_clickPushButton = makeButton(QRect(188, y0 + 315, 112, 92), "bootpush",
                                           "bootpushclick", &onEnter);
        m_weixinShareButton->show();
        m_clickPushButton->show();
    }
}

void LQWelcomeEveryView::mouseReleaseEvent(QMouseEvent *event) {
    QWidget::mouseReleaseEvent(event);
    // Only a release inside the picture counts, and it reports the page's index, not a position.
    if (m_welcomeImageView->geometry().contains(event->position().toPoint()) && onPictureTap)
        onPictureTap(m_index);
}

LQWelcomePageViewController::LQWelcomePageViewController(QWidget *parent)
    : BaseViewController(parent) {}

LQWelcomePageViewController::~LQWelcomePageViewController() = default;

void LQWelcomePageViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_offsetx = 0;
    createSinaClients();
    for (int i = 1; i <= 8; ++i)
        m_contentImages << QStringLiteral("bootFront%1").arg(i);
    // Every page and background part is 20 less than the screen height, matching originY.
    const int height = screenHeight() - 20;

    m_bgView = new QWidget(this);
    // The strip's parts span x 0 to 1520 and are moved as one by animationBgView.
    m_bgView->setGeometry(0, 0, 1760, height);
    m_bgView->setAttribute(Qt::WA_TransparentForMouseEvents);
    const struct {
        const char *name;
        const char *type;
        int x, width;
    } strip[] = {{"bootbg1", "png", 0, 400},
                 {"bootbg2", "png", 400, 400},
                 {"bootbg3", "png", 800, 400},
                 {"bootbg4", "jpg", 1200, 320}};
    for (const auto &part : strip) {
        auto *view = new ImageView(picture(part.name, part.type, QSize(part.width, height)),
                                   m_bgView);
        view->setGeometry(part.x, 0, part.width, height);
    }

    m_contentScrollView = new ScrollView(this);
    m_contentScrollView->setGeometry(0, 0, 320, height);
    m_contentScrollView->setPagingEnabled(true);
    m_contentScrollView->setAlwaysBounceHorizontal(true);
    m_contentScrollView->setShowsHorizontalScrollIndicator(false);
    m_contentScrollView->setDelegate(this);
    // The loop reads m_contentImages[i], so pageNumber() must not exceed the eight names added
    // above.
    m_contentScrollView->setContentSize(QSizeF(320.0 * pageNumber(), height));
    for (int i = 0; i < pageNumber(); ++i) {
        auto *page = new LQWelcomeEveryView;
        page->resize(320, height);
        // showPage runs before the handlers are assigned; the buttons still call them because
        // makeButton keeps the members' addresses.
        page->showPage(i, m_contentImages[i]);
        page->onPictureTap = [this](int index) { clickImageScrollNextPageDelegateEvent(index); };
        page->onChange = [this] { changeButtonDelegateEvent(); };
        page->onKeep = [this] { keepButtonDelegateEvent(); };
        page->onEnter = [this] { pushlimteBuyDelegateEvent(); };
        page->onShare = [this] { shareButtonDelegateEvent(); };
        // Page i is placed at x 320 × i in the content.
        m_contentScrollView->addSubview(page, QRectF(320.0 * i, 0, 320, height));
        m_pages << page;
    }
}

LQWelcomeEveryView *LQWelcomePageViewController::pageView(int index) const {
    return index >= 0 && index < m_pages.size() ? m_pages[index].data() : nullptr;
}

float LQWelcomePageViewController::parallaxOffset(float x, float last) {
    // Within a quarter-speed span the background moves 1 point for every 4 scrolled; in the spans
    // between, it moves 1 for 1. x 480 gives 240, and the pieces join up: x 320 gives 80 from both
    // formulas.
    if (x > 0 && x <= 320)
        return x / 4;
    if (x > 320 && x <= 640)
        return x + 80 - 320;
    if (x > 640 && x <= 960)
        return 400 + (x - 640) / 4;
    if (x > 960 && x <= 1280)
        return x + 480 - 960;
    if (x > 1280 && x <= 1600)
        return 800 + (x - 1280) / 4;
    if (x > 1600 && x <= 1920)
        return x + 880 - 1600;
    // An offset of 0 or less, or beyond 1920, keeps the previous value, so bouncing at either end
    // does not move the background.
    return last;
}

void LQWelcomePageViewController::animationBgView(float x) {
    m_offsetx = parallaxOffset(x, m_offsetx);
    if (m_bgView)
        m_bgView->setGeometry(int(-m_offsetx), 0, 1760, screenHeight() - 20);
}

void LQWelcomePageViewController::scrollViewDidScroll(ScrollView *scrollView) {
    const float width = float(scrollView->width());
    const float x = float(scrollView->contentOffset().x());
    animationBgView(x);
    // With eight pages the last one starts at 2240, so dragging more than 40 past it ends the
    // flow.
    if (x > 2280) {
        end();
        return;
    }
    // Rounds to the nearest page: with width 320, x 500 gives 660 / 320, which is page 2.
    const int page = int((x + width / 2) / width);
    if (page != m_currentPageIndex)
        m_currentPageIndex = page;
}

void LQWelcomePageViewController::clickImageScrollNextPageDelegateEvent(int) {
    // A tap on the last page's picture ends the flow; on any other page it animates to the next
    // one.
    if (m_currentPageIndex == pageNumber() - 1) {
        end();
        return;
    }
    if (m_contentScrollView)
        m_contentScrollView->setContentOffset(QPointF(320.0 * (m_currentPageIndex + 1), 0), true);
}

void LQWelcomePageViewController::changeButtonDelegateEvent() {
    // Moves to the next page without checking for the end; this button exists only on page index
    // 6.
    if (m_contentScrollView)
        m_contentScrollView->setContentOffset(QPointF(320.0 * (m_currentPageIndex + 1), 0), true);
}

void LQWelcomePageViewController::keepButtonDelegateEvent() {
    QWidget *page = pageView(m_currentPageIndex);
    if (!page)
        return;
    // Words only: the loading indicator would show a bare spinner here.
    ProgressHUD *hud = ProgressHUD::showHUDAddedTo(page, true, QStringLiteral("你真的甘愿平庸嘛?"));
    if (!hud)
        return;
    hud->setMode(ProgressHUD::Text);
    hud->setMargin(10);
    hud->setYOffset(150);
    hud->hide(true, 2);
}

// The enter button finishes the flow.
void LQWelcomePageViewController::pushlimteBuyDelegateEvent() { end(); }

void LQWelcomePageViewController::end() {
    // Taps and scrolls go on arriving during the fade-out; the flow ends once.
    if (m_ended)
        return;
    // Set before the callback, so a tap or scroll arriving while the callback runs returns at
    // once.
    m_ended = true;
    // An unset callback is skipped, but the flow still counts as ended.
    if (m_pushLimitBuy)
        m_pushLimitBuy();
}
