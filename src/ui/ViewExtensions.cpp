/*
 * Gives plain widgets view-like traits such as tags, opacity, transforms, corner radius, borders
 * and background colour, kept as dynamic properties, graphics effects, masks or a child overlay.
 * View::frame and View::setFrame correct the geometry of children of a ScrollView, and every
 * LSAdditional position helper reads and writes through them. View::subviews leaves out windows
 * and the border overlay, so tag searches, subview removal and the loading helpers see only
 * content children. Both sets of loading helpers create ActivityIndicatorView spinners.
 * DeviceOrientation holds one global orientation value, starting at 1, that the orientation-aware
 * size helpers read.
 */
#include "ui/ViewExtensions.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTextLayout>
#include <QtMath>
#include <optional>

#include "platform/Animations.h"
#include "platform/Clock.h"
#include "ui/ScrollView.h"
#include "ui/ViewController.h"

namespace {
// Names of the dynamic properties each trait is stored under; reads go through ownViewProperty, so
// an unset trait reads as an empty QVariant (tag 0, identity transform, radius 0).
const char *kTag = "lanqi_tag";
const char *kTransform = "lanqi_transform";
const char *kCornerRadius = "lanqi_cornerRadius";

// A view's own (dynamic) property. Asked at every paint: asking by name walks the class's
// properties first, so look among the few dynamic ones (most views have none).
QVariant ownViewProperty(const QWidget *view, const char *name) {
    if (!view->dynamicPropertyNames().contains(name)) return {};
    return view->property(name);
}

// Draws a layer border over its parent; it follows the parent's size and lets touches through.
class BorderOverlay : public QWidget {
public:
    // The overlay watches its parent's events, matches the parent's rect at once and is shown at
    // once, because a border must be visible without any later layout pass.
    explicit BorderOverlay(QWidget *parent) : QWidget(parent) {
        setObjectName("lanqi_border");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        parent->installEventFilter(this);
        setGeometry(parent->rect());
        show();
    }
    qreal width = 0;
    QColor color;
    qreal radius = 0;

protected:
    // Returning false lets the parent still handle every event. Raising on ChildAdded keeps the
    // border above children added after it.
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (e->type() == QEvent::ChildAdded)
            raise();
        return false;
    }
    // A width of 0 or less draws nothing, which is how a border is switched off without deleting
    // the overlay.
    void paintEvent(QPaintEvent *) override {
        if (width <= 0) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(color, width));
        // Insetting by half the pen width keeps the whole stroke inside the widget; a 2-point
        // border is inset 1 point on each side.
        const qreal h = width / 2;
        p.drawRoundedRect(QRectF(rect()).adjusted(h, h, -h, -h), radius, radius);
    }
};

// There is at most one overlay per view, found by object name among direct children; pass create
// only when a border is actually needed.
BorderOverlay *borderOverlay(QWidget *view, bool create) {
    auto *overlay = view->findChild<BorderOverlay *>("lanqi_border", Qt::FindDirectChildrenOnly);
    if (!overlay && create) overlay = new BorderOverlay(view);
    return overlay;
}

// Sums line heights until the next line would push the total past 1000, then floors it. For
// example, three lines of 17.5 give 52.5, which returns 52; no text returns 0.
int heightWithWrap(const QFont &font, const std::optional<QString> &text, int width,
                   QTextOption::WrapMode wrap) {
    if (!text) return 0;
    QString laidOut = *text;
    laidOut.replace(QChar('\n'), QChar::LineSeparator);  // a line feed ends a line
    QTextLayout layout(laidOut, font);
    QTextOption option;
    option.setWrapMode(wrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        if (height + line.height() > 1000) break;
        height += line.height();
    }
    layout.endLayout();
    return int(std::floor(height));
}
}  // namespace

namespace View {

int tag(const QWidget *view) { return ownViewProperty(view, kTag).toInt(); }
void setTag(QWidget *view, int tag) {
    // Rows refilled as a list scrolls tag their views again, mostly with the same number.
    if (const QVariant old = ownViewProperty(view, kTag); old.isValid() && old.toInt() == tag) return;
    view->setProperty(kTag, tag);
}

// Depth-first search that checks the view itself first. Untagged views read as tag 0, so asking
// for 0 usually returns the view itself.
QWidget *viewWithTag(QWidget *view, int wanted) {
    if (!view) return nullptr;
    if (tag(view) == wanted) return view;
    for (QWidget *child : subviews(view)) {
        if (QWidget *found = viewWithTag(child, wanted)) return found;
    }
    return nullptr;
}

qreal alpha(const QWidget *view) {
    if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect()))
        return effect->opacity();
    return 1.0;
}

// The value is clamped to 0..1. Fully opaque views carry no effect at all (1.5 removes it), while
// 0 keeps an effect at opacity 0.
void setAlpha(QWidget *view, qreal value) {
    value = std::clamp(value, 0.0, 1.0);
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
    if (value >= 1.0) {
        if (effect) view->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(value);
}

QTransform transform(const QWidget *view) { return ownViewProperty(view, kTransform).value<QTransform>(); }
void setTransform(QWidget *view, const QTransform &t) {
    view->setProperty(kTransform, QVariant::fromValue(t));
    view->update();
}

// The mask is built from the view's size at the time of this call. An existing border overlay
// takes the new radius so that its stroke follows the rounded edge.
void setCornerRadius(QWidget *view, qreal radius, bool masksToBounds) {
    view->setProperty(kCornerRadius, radius);
    if (auto *overlay = borderOverlay(view, false)) {
        overlay->radius = radius;
        overlay->update();
    }
    if (masksToBounds && radius > 0) {
        QPainterPath path;
        path.addRoundedRect(QRectF(view->rect()), radius, radius);
        view->setMask(QRegion(path.toFillPolygon().toPolygon()));
    } else {
        view->clearMask();
    }
    view->update();
}

qreal cornerRadius(const QWidget *view) { return ownViewProperty(view, kCornerRadius).toReal(); }

// A width above 0 creates the overlay if needed. A width of 0 or less with no overlay does
// nothing, and with an overlay it stores the width so painting stops.
void setBorder(QWidget *view, qreal width, const QColor &color) {
    auto *overlay = borderOverlay(view, width > 0);
    if (!overlay) return;
    overlay->width = width;
    overlay->color = color;
    overlay->radius = cornerRadius(view);
    overlay->raise();
    overlay->update();
}

// Auto-fill is turned on only for a colour with some alpha, so a transparent colour leaves the
// parent showing through. The colour is also stored so that backgroundColor returns exactly what
// was set, or transparent black when nothing was.
void setBackgroundColor(QWidget *view, const QColor &color) {
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
    view->setAutoFillBackground(color.alpha() > 0);
    view->setProperty("lanqi_backgroundColor", color);
}

QColor backgroundColor(const QWidget *view) {
    const QVariant v = ownViewProperty(view, "lanqi_backgroundColor");
    return v.isValid() ? v.value<QColor>() : QColor(0, 0, 0, 0);
}

// Returns a copy, so callers may reparent or delete children while looping over it.
QList<QWidget *> subviews(const QWidget *view) {
    QList<QWidget *> list;
    list.reserve(view->children().size());
    for (QObject *child : view->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (w && !w->isWindow() && w->objectName() != QLatin1String("lanqi_border")) list.append(w);
    }
    return list;
}

// Children of a ScrollView are reported with the scroll view's childOffset added, and setFrame
// subtracts it again, so reading a frame and writing it back leaves the geometry unchanged. For
// example, geometry y 50 with a childOffset y of 30 reads as 80.
QRectF frame(const QWidget *view) {
    QRectF r(view->geometry());
    if (auto *scroll = qobject_cast<ScrollView *>(view->parentWidget());
        scroll && !view->isWindow())
        r.translate(QPointF(scroll->childOffset()));
    return r;
}

void setFrame(QWidget *view, const QRectF &f) {
    QRectF r = f;
    if (auto *scroll = qobject_cast<ScrollView *>(view->parentWidget());
        scroll && !view->isWindow())
        r.translate(-QPointF(scroll->childOffset()));
    // The frame is rounded to whole pixels here.
    view->setGeometry(r.toRect());
}

QPixmap renderToImage(QWidget *view) { return view->grab(); }

}  // namespace View

namespace DeviceOrientation {
namespace {
int orientation = 1;
}
int current() { return orientation; }
void setCurrent(int value) { orientation = value; }
}  // namespace DeviceOrientation

namespace LSAdditional {
// Positions come from View::frame, so they include the scroll offset correction, while sizes come
// straight from the widget.
qreal left(const QWidget *v) { return View::frame(v).x(); }
qreal top(const QWidget *v) { return View::frame(v).y(); }
qreal width(const QWidget *v) { return v->width(); }
qreal height(const QWidget *v) { return v->height(); }
qreal right(const QWidget *v) { return left(v) + width(v); }
qreal bottom(const QWidget *v) { return top(v) + height(v); }
qreal centerX(const QWidget *v) { return left(v) + width(v) / 2; }
qreal centerY(const QWidget *v) { return top(v) + height(v) / 2; }

// Moves the view and keeps its size. For example, setRight(v, 300) on a view 100 wide puts its
// left edge at 200.
static void setFrameOrigin(QWidget *v, qreal x, qreal y) {
    View::setFrame(v, QRectF(x, y, v->width(), v->height()));
}
void setLeft(QWidget *v, qreal x) { setFrameOrigin(v, x, top(v)); }
void setTop(QWidget *v, qreal y) { setFrameOrigin(v, left(v), y); }
void setRight(QWidget *v, qreal r) { setFrameOrigin(v, r - width(v), top(v)); }
void setBottom(QWidget *v, qreal b) { setFrameOrigin(v, left(v), b - height(v)); }
void setWidth(QWidget *v, qreal w) { View::setFrame(v, QRectF(left(v), top(v), w, height(v))); }
void setHeight(QWidget *v, qreal h) { View::setFrame(v, QRectF(left(v), top(v), width(v), h)); }
void setCenterX(QWidget *v, qreal x) { setFrameOrigin(v, x - width(v) / 2, top(v)); }
void setCenterY(QWidget *v, qreal y) { setFrameOrigin(v, left(v), y - height(v) / 2); }

// Adds up the frame origin of each ancestor up to and including the top-level window, whose own
// position is added last.
qreal screenX(const QWidget *v) {
    qreal x = 0;
    for (const QWidget *w = v; w; w = w->isWindow() ? nullptr : w->parentWidget())
        x += w->isWindow() ? w->x() : left(w);
    return x;
}
qreal screenY(const QWidget *v) {
    qreal y = 0;
    for (const QWidget *w = v; w; w = w->isWindow() ? nullptr : w->parentWidget())
        y += w->isWindow() ? w->y() : top(w);
    return y;
}
// Adds the contentOffset of every ScrollView on the chain, the view itself included; screenViewX
// and screenViewY subtract this total to give where the view is actually drawn.
static QPointF offsetsOnChain(const QWidget *v) {
    QPointF sum;
    for (const QWidget *w = v; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (auto *scroll = qobject_cast<const ScrollView *>(w)) sum += scroll->contentOffset();
    }
    return sum;
}
qreal screenViewX(const QWidget *v) { return screenX(v) - offsetsOnChain(v).x(); }
qreal screenViewY(const QWidget *v) { return screenY(v) - offsetsOnChain(v).y(); }
QRectF screenFrame(const QWidget *v) {
    return QRectF(screenViewX(v), screenViewY(v), width(v), height(v));
}

// Stops before other, so the result is v's origin in other's coordinates; if other is not an
// ancestor, the sum runs up to the window.
QPointF offsetFromView(const QWidget *v, const QWidget *other) {
    QPointF sum;
    for (const QWidget *w = v; w && w != other; w = w->isWindow() ? nullptr : w->parentWidget())
        sum += QPointF(left(w), top(w));
    return sum;
}

// Orientation values 3 and 4 count as landscape, and for those the orientation-aware width and
// height swap.
static bool landscape() {
    const int o = DeviceOrientation::current();
    return o == 3 || o == 4;
}
qreal orientationWidth(const QWidget *v) { return landscape() ? height(v) : width(v); }
qreal orientationHeight(const QWidget *v) { return landscape() ? width(v) : height(v); }
QPointF centerOfFrame(const QWidget *v) { return View::frame(v).center(); }
QPointF centerOfBounds(const QWidget *v) { return QPointF(width(v) / 2, height(v) / 2); }

// Searches direct children only, unlike View::viewWithTag, and never matches the view itself.
QWidget *subViewWithTag(const QWidget *view, int tag) {
    for (QWidget *child : View::subviews(view)) {
        if (View::tag(child) == tag) return child;
    }
    return nullptr;
}

// The list is re-read after each removal because reparenting takes the child off at once, while
// deleteLater defers the actual deletion.
void removeSubviews(QWidget *view) {
    for (QList<QWidget *> list = View::subviews(view); !list.isEmpty();
         list = View::subviews(view)) {
        QWidget *last = list.last();
        last->hide();
        last->setParent(nullptr);
        last->deleteLater();
    }
}

// Looks for a window in this order: the key Window, the active window, then the first visible
// top-level widget that is not a menu. It returns that window's first subview, or the window
// itself when it has none.
QWidget *keyView() {
    QWidget *window = Window::keyWindow();
    if (!window) window = QApplication::activeWindow();
    if (!window) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->isWindow() && !w->inherits("QMenu")) {
                window = w;
                break;
            }
        }
    }
    if (!window) return nullptr;
    const QList<QWidget *> children = View::subviews(window);
    return children.isEmpty() ? window : children.first();
}

// The corner bits are 1 for top-left, 2 for top-right, 4 for bottom-left and 8 for bottom-right.
// The path starts at the middle of the left edge and runs clockwise, so each corner's in point
// lies on the edge it arrives from.
void setRoundedCorners(QWidget *view, int corners, qreal radius) {
    const QRectF r(view->rect());
    auto radiusFor = [&](int bit) { return (corners & bit) ? radius : 0.0; };
    QPainterPath path;
    path.moveTo(r.left(), r.center().y());
    auto corner = [&](QPointF at, QPointF toward, qreal rad) {
        // A rounded corner is a quadratic that stays within the radius of the corner point.
        if (rad <= 0) {
            path.lineTo(at);
            return;
        }
        const QPointF from = path.currentPosition();
        // Dividing by at least 1 avoids dividing by zero when the current point already sits on
        // the corner.
        const QPointF in = at + (from - at) / std::max(1.0, QLineF(from, at).length()) * rad;
        const QPointF out = at + (toward - at) / std::max(1.0, QLineF(toward, at).length()) * rad;
        path.lineTo(in);
        path.quadTo(at, out);
    };
    corner(r.topLeft(), QPointF(r.center().x(), r.top()), radiusFor(1));
    corner(r.topRight(), QPointF(r.right(), r.center().y()), radiusFor(2));
    corner(r.bottomRight(), QPointF(r.center().x(), r.bottom()), radiusFor(8));
    corner(r.bottomLeft(), QPointF(r.left(), r.center().y()), radiusFor(4));
    path.closeSubpath();
    view->setMask(QRegion(path.toFillPolygon().toPolygon()));
}
}  // namespace LSAdditional

namespace YK_UIViewAdditions {
// Style 2 spinner centred in the view and tagged kLoadingTag. Nothing stops a second call from
// adding another spinner.
void startLoading(QWidget *view) {
    auto *indicator = new ActivityIndicatorView(2, view);
    indicator->move(view->width() / 2 - indicator->width() / 2,
                    view->height() / 2 - indicator->height() / 2);
    View::setTag(indicator, kLoadingTag);
    indicator->show();
    indicator->startAnimating();
}

// Finds the first kLoadingTag view depth-first. When that is the view itself, it is only stopped
// if it is a spinner and is never removed.
void stopLoading(QWidget *view) {
    QWidget *found = View::viewWithTag(view, kLoadingTag);
    if (auto *indicator = qobject_cast<ActivityIndicatorView *>(found)) indicator->stopAnimating();
    if (found && found != view) {
        found->hide();
        found->setParent(nullptr);
        found->deleteLater();
    }
}
}  // namespace YK_UIViewAdditions

namespace Public {
// Does nothing if any direct child is already a spinner, so this path adds at most one spinner.
void startLoadingByStyle(QWidget *view, int style) {
    for (QWidget *child : View::subviews(view)) {
        if (qobject_cast<ActivityIndicatorView *>(child)) return;
    }
    auto *indicator = new ActivityIndicatorView(style, view);
    indicator->move(view->width() / 2 - indicator->width() / 2,
                    view->height() / 2 - indicator->height() / 2);
    indicator->startAnimating();
    indicator->show();
}

// Removes every direct spinner child, including any added by startLoading.
void endLoading(QWidget *view) {
    for (QWidget *child : View::subviews(view)) {
        if (qobject_cast<ActivityIndicatorView *>(child)) {
            child->hide();
            child->setParent(nullptr);
            child->deleteLater();
        }
    }
}
}  // namespace Public

namespace NSObjectExtend {
// Input is trimmed and uppercased, and a 0X or # prefix is dropped; anything other than six
// remaining characters gives red. For example, "#ff8000" becomes FF, 80 and 00, which is (255,
// 128, 0), while "0x12" is shorter than 6 and gives red.
QColor colorWithHexString(const QString &input) {
    QString text = input.trimmed().toUpper();
    const QColor red(255, 0, 0);
    if (text.size() < 6) return red;
    if (text.startsWith("0X")) text = text.mid(2);
    if (text.startsWith('#')) text = text.mid(1);
    if (text.size() != 6) return red;
    // A pair reads as far as its leading characters are hexadecimal digits.
    auto pair = [&](int at) {
        int value = 0;
        for (int i = at; i < at + 2; ++i) {
            const int digit = (text[i] >= '0' && text[i] <= '9')   ? text[i].unicode() - '0'
                              : (text[i] >= 'A' && text[i] <= 'F') ? text[i].unicode() - 'A' + 10
                                                                   : -1;
            // Reading stops at the first non-hex character, so "G1" reads 0 and "1G" reads 1.
            if (digit < 0) break;
            value = value * 16 + digit;
        }
        return value;
    };
    return QColor::fromRgbF(pair(0) / 255.0f, pair(2) / 255.0f, pair(4) / 255.0f, 1.0f);
}

// Breaks lines at any character. textHeightWithNSString below prefers word boundaries and falls
// back to any character.
int labelHeightWithNSString(const QFont &font, const std::optional<QString> &text, int width) {
    return heightWithWrap(font, text, width, QTextOption::WrapAnywhere);
}

int textHeightWithNSString(const QFont &font, const std::optional<QString> &text, int width) {
    return heightWithWrap(font, text, width, QTextOption::WrapAtWordBoundaryOrAnywhere);
}

// The radius is set before the border so that setBorder copies radius 5 into the overlay.
void roundedRectangleView(QWidget *view) {
    View::setCornerRadius(view, 5);
    View::setBorder(view, 1, QColor(211, 211, 211));
}

// Returns the lowercase hex digest of the UTF-8 bytes, always 32 characters.
QString md5(const QString &text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

void showAvailableMemory() {}
}  // namespace NSObjectExtend

// Style 2 is grey and every other style is white; style 0 is 37 points square and the others are
// 20. The spinner starts hidden and lets touches through.
ActivityIndicatorView::ActivityIndicatorView(int style, QWidget *parent)
    : QWidget(parent), m_style(style), m_color(style == 2 ? QColor(128, 128, 128) : Qt::white) {
    const int side = style == 0 ? 37 : 20;
    resize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

// A repeated call is ignored. The ticks run against m_timerContext, which stopAnimating deletes;
// with animations off the spinner shows a still frame.
void ActivityIndicatorView::startAnimating() {
    if (m_animating) return;
    m_animating = true;
    show();
    if (Animations::enabled()) {
        m_timerContext = new QObject(this);
        Timer::scheduled(1.0 / 12, true, m_timerContext, [this] { tick(); });
    }
}

void ActivityIndicatorView::stopAnimating() {
    m_animating = false;
    delete m_timerContext;
    m_timerContext = nullptr;
    if (m_hidesWhenStopped) hide();
}

// Visibility changes here only while the spinner is stopped; a running spinner stays shown until
// it stops.
void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    m_hidesWhenStopped = hides;
    if (!m_animating) setVisible(!hides);
}

void ActivityIndicatorView::setColor(const QColor &color) {
    m_color = color;
    update();
}

// Twelve steps at 1/12 second each make one full turn per second.
void ActivityIndicatorView::tick() {
    m_step = (m_step + 1) % 12;
    update();
}

void ActivityIndicatorView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    const qreal outer = width() / 2.0;
    for (int i = 0; i < 12; ++i) {
        QColor c = m_color;
        // The alpha steps from 0.25 up to 1.0 around the ring; at step 0, spoke 0 is the faintest
        // and spoke 11 the most opaque.
        c.setAlphaF(float(0.25 + 0.75 * ((i + 12 - m_step) % 12) / 11.0));
        // The pen is a quarter of the radius but at least 2: 4.625 for the 37-point style and 2.5
        // for the 20-point ones.
        p.setPen(QPen(c, std::max(2.0, outer / 4), Qt::SolidLine, Qt::RoundCap));
        p.save();
        p.rotate(i * 30.0);
        p.drawLine(QPointF(0, -outer * 0.45), QPointF(0, -outer * 0.85));
        p.restore();
    }
}

#include "ui/AlertView.h"

namespace NSObjectExtend {
// Shows a one-button alert with a fixed title and tags it kAlertTag after it is shown.
void Alert(const QString &message) {
    auto *alert = new AlertView(QStringLiteral("小琪提示"), message, nullptr, QString(),
                                {QStringLiteral("确定")});
    alert->show();
    alert->setTag(kAlertTag);
}
}  // namespace NSObjectExtend
