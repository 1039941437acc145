/*
 * Implements a bottom tab bar of painted buttons and a container that shows one child screen at a
 * time above it. TabBar owns the buttons, spreads them evenly and emits tapped on press; the
 * controller answers by selecting that tab and re-emitting the index. The controller parents its
 * tabs to a transition widget sized by contentFrame and keeps only the selected one visible. While
 * on screen, it pairs begin and end appearance calls for the old and the new tab. layoutTabs
 * places the transition widget and the bar after size, height, bar and selection changes.
 */
#include "ui/TabBarController.h"

#include "ui/ImageExtensions.h"

#include <QPainter>
#include <QAbstractButton>
#include <cmath>

#include "platform/Fonts.h"
#include "ui/NavigationController.h"

// ---- TabBar ----

namespace {
// A tab: a small glyph over its title, pink while selected.
class TabButton : public QAbstractButton {
public:
    TabButton(const QString &title, int index, QWidget *parent) : QAbstractButton(parent), m_index(index) {
        setText(title);
    }
    void setSelected(bool selected) {
        m_selected = selected;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Pink for the selected tab, grey otherwise; used for the title and the drawn glyph.
        const QColor color = m_selected ? QColor(227, 16, 87) : QColor(106, 106, 106);
        // A 22-point square, centred horizontally and 5 points from the top, for the drawn glyph.
        const QRectF glyph(width() / 2.0 - 11, 5, 22, 22);
        // The shop's own tab pictures when the bundle has them, so every tab bar shows one set.
        static const char *const pictures[] = {"TabToday", "TabShop", "TabBrand", "TabCart", "TabUser"};
        // Tabs past the fifth reuse the pictures in turn, so index 6 takes TabShop; the selected
        // state adds the Selected suffix.
        const QString picture = QString::fromLatin1(pictures[m_index % 5]) + (m_selected ? "Selected" : "");
        if (const QPixmap icon = Bundle::imageNamed(picture); !icon.isNull()) {
            const QSizeF size = icon.deviceIndependentSize();
            // Drawn at its own logical size, centred, 2 points from the top.
            p.drawPixmap(QRectF(width() / 2.0 - size.width() / 2, 2, size.width(), size.height()), icon,
                         QRectF(icon.rect()));
            p.setPen(color);
            p.setFont(Fonts::boldSystem(10));
            p.drawText(QRect(0, height() - 18, width(), 16), Qt::AlignCenter, text());
            return;
        }
        // Without a bundle picture, a glyph is chosen by index and filled faintly pink while
        // selected.
        p.setPen(QPen(color, 2));
        p.setBrush(m_selected ? QColor(227, 16, 87, 40) : Qt::NoBrush);
        switch (m_index % 5) {
        case 0:
            // A circle with two hands from its centre.
            p.drawEllipse(glyph.adjusted(2, 2, -2, -2));
            p.drawLine(glyph.center(), glyph.center() + QPointF(0, -6));
            p.drawLine(glyph.center(), glyph.center() + QPointF(5, 0));
            break;
        case 1:
            p.drawRoundedRect(glyph.adjusted(3, 6, -3, -1), 3, 3);
            // Qt angles are in sixteenths of a degree, so 180 * 16 draws a half circle above the
            // rounded rectangle.
            p.drawArc(glyph.adjusted(7, 0, -7, -8), 0, 180 * 16);
            break;
        case 2: {
            QPolygonF star;
            for (int i = 0; i < 10; ++i) {
                // Ten points alternate an outer radius of 10.5 and an inner one of 4.5, 36 degrees
                // apart. The y term is negated because screen y grows downward, so i = 0 at 90
                // degrees lands 10.5 above the centre as the top tip.
                const double r = i % 2 ? 4.5 : 10.5;
                const double a = M_PI / 2 + i * M_PI / 5;
                star << glyph.center() + QPointF(r * std::cos(a), -r * std::sin(a));
            }
            p.drawPolygon(star);
            break;
        }
        case 3:
            p.drawLine(glyph.topLeft() + QPointF(0, 3), glyph.topLeft() + QPointF(4, 3));
            p.drawRoundedRect(QRectF(glyph.left() + 4, glyph.top() + 6, 16, 10), 2, 2);
            p.drawEllipse(QPointF(glyph.left() + 8, glyph.bottom() - 2), 2, 2);
            p.drawEllipse(QPointF(glyph.left() + 17, glyph.bottom() - 2), 2, 2);
            break;
        default:
            p.drawEllipse(QRectF(glyph.center().x() - 5, glyph.top() + 1, 10, 10));
            p.drawArc(glyph.adjusted(1, 12, -1, 10), 0, 180 * 16);
        }
        p.setPen(color);
        p.setFont(Fonts::boldSystem(10));
        // The title sits in the bottom 18 points of the button.
        p.drawText(QRect(0, height() - 18, width(), 16), Qt::AlignCenter, text());
    }

private:
    int m_index;
    bool m_selected = false;
};
}  // namespace

TabBar::TabBar(QWidget *parent) : QWidget(parent) { setObjectName("tabBar"); }

void TabBar::setTitles(const QStringList &titles) {
    // All old buttons are deleted and rebuilt, so pointers from an earlier buttons() call no
    // longer refer to live buttons.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (int i = 0; i < titles.size(); ++i) {
        auto *button = new TabButton(titles[i], i, this);
        button->setObjectName(QStringLiteral("tab%1").arg(i));
        // Emitted on press, not on release; i is captured by value, so each button reports its own
        // index.
        connect(button, &QAbstractButton::pressed, this, [this, i] { emit tapped(i); });
        button->show();
        m_buttons.append(button);
    }
    // Reapplies the remembered index, so the selection carries over to the new titles.
    setSelectedIndex(m_selected);
    // Lays out the new buttons at once instead of waiting for a resize.
    resizeEvent(nullptr);
}

void TabBar::setSelectedIndex(int index) {
    // Stored without a range check; an index out of range marks no button and draws no indicator.
    m_selected = index;
    for (int i = 0; i < m_buttons.size(); ++i)
        static_cast<TabButton *>(m_buttons[i])->setSelected(i == index);
    update();
}

QList<QAbstractButton *> TabBar::buttons() const { return m_buttons; }

void TabBar::resizeEvent(QResizeEvent *) {
    if (m_buttons.isEmpty())
        return;
    // Integer division: a 322-point bar with 5 tabs gives 64 points each and leaves 2 unused at
    // the right.
    const int w = width() / int(m_buttons.size());
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setGeometry(i * w, 0, w, height());
}

void TabBar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(243, 238, 241));
    p.fillRect(rect(), g);
    p.fillRect(0, 0, width(), 1, QColor(220, 210, 215));
    if (m_selected >= 0 && m_selected < m_buttons.size()) {
        const QRect r = m_buttons[m_selected]->geometry();
        // A 3-point line at the top, inset 8 points from each side of the selected tab.
        p.fillRect(r.x() + 8, 0, r.width() - 16, 3, QColor(228, 56, 125));
    }
}

// ---- TabBarController ----

TabBarController::TabBarController(QWidget *parent) : ViewController(parent) {
    // Each tab's screen is parented here, so contentFrame sizes them all through one widget.
    m_transition = new QWidget(this);
    m_transition->setObjectName("tabTransitionView");
    auto *bar = new TabBar(this);
    connect(bar, &TabBar::tapped, this, [this](int index) {
        setSelectedIndex(index);
        emit tabTapped(index);
    });
    m_bar = bar;
}

QList<ViewController *> TabBarController::viewControllers() const {
    QList<ViewController *> out;
    for (const auto &c : m_tabs)
        if (c)
            out.append(c);
    return out;
}

void TabBarController::setViewControllers(const QList<ViewController *> &controllers) {
    // The outgoing selection disappears at once, without animation, before the list changes.
    ViewController *old = selectedViewController();
    const bool visible = appearance() == Appearance::Appeared;
    if (old && visible) {
        old->beginAppearanceTransition(false, false);
        old->endAppearanceTransition();
    }
    // Controllers missing from the new list are released and deleted later; those kept are
    // re-parented below.
    for (ViewController *c : viewControllers())
        if (!controllers.contains(c)) {
            releaseChild(c);
            c->deleteLater();
        }
    m_tabs.clear();
    QStringList titles;
    for (ViewController *c : controllers) {
        c->setParent(m_transition);
        adoptChild(c);
        c->hide();
        m_tabs.append(c);
        QString title = c->title();
        // A navigation controller without a title takes its root screen's title.
        if (auto *nav = qobject_cast<NavigationController *>(c); nav && title.isEmpty() && nav->topViewController())
            title = nav->viewControllers().first()->title();
        titles.append(title);
    }
    if (auto *bar = qobject_cast<TabBar *>(m_bar))
        bar->setTitles(titles);
    // Reset so that setSelectedIndex(0) is not skipped as unchanged.
    m_selected = -1;
    if (!controllers.isEmpty())
        setSelectedIndex(0);
}

ViewController *TabBarController::selectedViewController() const {
    return m_selected >= 0 && m_selected < m_tabs.size() ? m_tabs[m_selected].data() : nullptr;
}

void TabBarController::setSelectedIndex(int index) {
    if (auto *bar = qobject_cast<TabBar *>(m_bar))
        bar->setSelectedIndex(index);
    // The bar shows the index even when the controller refuses it: unchanged, negative or past the
    // end.
    if (index == m_selected || index < 0 || index >= m_tabs.size())
        return;
    // Appearing counts too, so a switch during the container's own appearance still informs the
    // tabs.
    const bool visible = appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
    ViewController *old = selectedViewController();
    if (old && visible)
        old->beginAppearanceTransition(false, true);
    if (old && visible)
        old->endAppearanceTransition();
    m_selected = index;
    ViewController *now = selectedViewController();
    // Only the selected tab stays visible inside the transition widget.
    for (const auto &c : m_tabs)
        if (c)
            c->setVisible(c == now);
    layoutTabs();
    if (now && visible) {
        now->beginAppearanceTransition(true, true);
        now->endAppearanceTransition();
    }
    emit selectedIndexChanged(index);
}

void TabBarController::setTabBar(QWidget *bar) {
    if (!bar || bar == m_bar)
        return;
    // The previous bar is deleted; only a TabBar receives titles and selection from this
    // controller.
    delete m_bar;
    m_bar = bar;
    bar->setParent(this);
    bar->show();
    layoutTabs();
}

void TabBarController::setTabBarHeight(int height) {
    m_barHeight = height;
    layoutTabs();
}

QRect TabBarController::contentFrame() const {
    // When the bar is hidden, the content takes the full height. With the bar shown, a height of
    // 568 and a 49-point bar leave 519.
    return m_barHidden ? rect() : QRect(0, 0, width(), height() - m_barHeight);
}

void TabBarController::hidesTabBar(bool hide, bool animated) {
    // The bar's running slide ends first, so that its place below is read where it will stay.
    ContainerAnimation::finish(m_bar);
    m_barHidden = hide;
    // With height 568 and a 49-point bar, y is 519 when shown and 568, just below the edge, when
    // hidden.
    const int targetY = hide ? height() : height() - m_barHeight;
    // The bar is already in place and visible, so nothing moves.
    if (m_bar->y() == targetY && m_bar->isVisible() == true)
        return;
    // Content resizes at once, before the bar slides.
    m_transition->setGeometry(contentFrame());
    if (ViewController *now = selectedViewController())
        now->setGeometry(m_transition->rect());
    ContainerAnimation::moveTo(m_bar, QRect(0, targetY, width(), m_barHeight), animated ? 0.3 : 0);
}

QList<ViewController *> TabBarController::childrenForAppearance() const {
    if (ViewController *now = selectedViewController())
        return {now};
    return {};
}

void TabBarController::layoutTabs() {
    m_transition->setGeometry(contentFrame());
    // When hidden, the bar sits just below the bottom edge instead of being hidden as a widget.
    m_bar->setGeometry(0, m_barHidden ? height() : height() - m_barHeight, width(), m_barHeight);
    // Raised over the content.
    m_bar->raise();
    if (ViewController *now = selectedViewController())
        now->setGeometry(m_transition->rect());
}

void TabBarController::resizeEvent(QResizeEvent *event) {
    ViewController::resizeEvent(event);
    layoutTabs();
}
