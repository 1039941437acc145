#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QTransform>
#include <QWidget>

// What every phone view has and QWidget does not: a tag, an alpha, a transform, layer
// corners and borders. Kept as properties of the widget so any QWidget can carry them.
namespace View {

int tag(const QWidget *view);
void setTag(QWidget *view, int tag);
// The view itself or its first descendant (depth first, in subview order) with the tag.
QWidget *viewWithTag(QWidget *view, int tag);

qreal alpha(const QWidget *view);
// 1 removes the effect; 0 keeps the view in place but invisible, as on the phone.
void setAlpha(QWidget *view, qreal alpha);

// A transform about the view's centre. The kit's own views (ImageView, Button, Label) paint
// with it; other widgets only keep it.
QTransform transform(const QWidget *view);
void setTransform(QWidget *view, const QTransform &transform);

// Layer look: corner radius (clips when masksToBounds), border width and colour.
void setCornerRadius(QWidget *view, qreal radius, bool masksToBounds = true);
qreal cornerRadius(const QWidget *view);
void setBorder(QWidget *view, qreal width, const QColor &color);

void setBackgroundColor(QWidget *view, const QColor &color);
QColor backgroundColor(const QWidget *view);

// Subviews in order (the direct QWidget children, back to front).
QList<QWidget *> subviews(const QWidget *view);
// The frame in the view's own coordinates: for a child of a ScrollView, content coordinates.
QRectF frame(const QWidget *view);
void setFrame(QWidget *view, const QRectF &frame);

// The view drawn into an image (the phone's render-in-context).
QPixmap renderToImage(QWidget *view);

}  // namespace View

// A delegate that is not owned: called only while the object behind it lives. The object
// behind an interface is found with a cross-cast to QObject; a plain C++ delegate is held raw.
template <class T>
class WeakDelegate {
public:
    WeakDelegate() = default;
    WeakDelegate(T *delegate) { *this = delegate; }
    WeakDelegate &operator=(T *delegate) {
        m_raw = delegate;
        m_object = delegate ? dynamic_cast<QObject *>(delegate) : nullptr;
        m_guarded = m_object != nullptr;
        return *this;
    }
    T *get() const {
        if (m_guarded && !m_object) return nullptr;
        return m_raw;
    }
    T *operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T *m_raw = nullptr;
    QPointer<QObject> m_object;
    bool m_guarded = false;
};

// UIView(LSAdditional): frame shorthands and screen positions.
namespace LSAdditional {
qreal left(const QWidget *view);
void setLeft(QWidget *view, qreal x);
qreal top(const QWidget *view);
void setTop(QWidget *view, qreal y);
qreal right(const QWidget *view);
void setRight(QWidget *view, qreal right);
qreal bottom(const QWidget *view);
void setBottom(QWidget *view, qreal bottom);
qreal width(const QWidget *view);
void setWidth(QWidget *view, qreal width);
qreal height(const QWidget *view);
void setHeight(QWidget *view, qreal height);
qreal centerX(const QWidget *view);
void setCenterX(QWidget *view, qreal x);
qreal centerY(const QWidget *view);
void setCenterY(QWidget *view, qreal y);
qreal screenX(const QWidget *view);
qreal screenY(const QWidget *view);
qreal screenViewX(const QWidget *view);
qreal screenViewY(const QWidget *view);
QRectF screenFrame(const QWidget *view);
QPointF offsetFromView(const QWidget *view, const QWidget *other);
qreal orientationWidth(const QWidget *view);
qreal orientationHeight(const QWidget *view);
QPointF centerOfFrame(const QWidget *view);
QPointF centerOfBounds(const QWidget *view);
QWidget *subViewWithTag(const QWidget *view, int tag);
void removeSubviews(QWidget *view);
// The key window's first subview, or the key window itself.
QWidget *keyView();
// Corner bits: 1 top left, 2 top right, 4 bottom left, 8 bottom right.
void setRoundedCorners(QWidget *view, int corners, qreal radius);
}  // namespace LSAdditional

// The device orientation that orientationWidth/Height read (3 and 4 are landscape).
namespace DeviceOrientation {
int current();
void setCurrent(int orientation);
}  // namespace DeviceOrientation

class ActivityIndicatorView;

// UIView(YK_UIViewAdditions)
namespace YK_UIViewAdditions {
constexpr int kLoadingTag = 534785438;
void startLoading(QWidget *view);
void stopLoading(QWidget *view);
}  // namespace YK_UIViewAdditions

// UIView(Public)
namespace Public {
void startLoadingByStyle(QWidget *view, int style);
void endLoading(QWidget *view);
}  // namespace Public

// NSObject(NSObjectExtend)
namespace NSObjectExtend {
constexpr int kAlertTag = 123456789;
QColor colorWithHexString(const QString &text);
void Alert(const QString &message);
// 0 for a missing text; otherwise the character-wrapped height within width, at most 1000.
int labelHeightWithNSString(const QFont &font, const std::optional<QString> &text, int width);
int textHeightWithNSString(const QFont &font, const std::optional<QString> &text, int width);
void roundedRectangleView(QWidget *view);
QString md5(const QString &text);
void showAvailableMemory();
}  // namespace NSObjectExtend

// The phone's spinning activity indicator: styles 0 white large, 1 white, 2 grey.
class ActivityIndicatorView : public QWidget {
    Q_OBJECT
public:
    explicit ActivityIndicatorView(int style = 2, QWidget *parent = nullptr);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    int style() const { return m_style; }
    void setHidesWhenStopped(bool hides);
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void tick();
    int m_style;
    bool m_animating = false;
    bool m_hidesWhenStopped = true;
    int m_step = 0;
    QColor m_color;
    QObject *m_timerContext = nullptr;
};
