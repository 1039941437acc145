/*
 * Animates a view away from its current look. apply() captures that look as a pixmap, lays a
 * Snapshot child over the whole view, and lets an Animator move, fade or squeeze the snapshot
 * while the view beneath shows whatever it draws next. The snapshot is the Animator's context.
 * When the run ends, the snapshot is hidden, detached and deleted before the completion runs.
 */
#include "ui/Transition.h"

#include <QPainter>

#include "platform/Animations.h"

namespace {
// The old look, drawn with its own offset, opacity and horizontal squeeze.
class Snapshot : public QWidget {
public:
    Snapshot(const QPixmap &picture, QWidget *parent) : QWidget(parent), m_picture(picture) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setProperty("lanqi_fixed", true);
        setGeometry(parent->rect());
        raise();
        show();
    }
    QPointF offset;
    qreal opacity = 1;
    qreal squeeze = 1;

protected:
    // Scaling happens about the view's centre: at width 320 and squeeze 0.5 the picture spans x 80
    // to 240.
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setOpacity(opacity);
        p.translate(width() / 2.0 + offset.x(), height() / 2.0 + offset.y());
        p.scale(squeeze, 1);
        p.translate(-width() / 2.0, -height() / 2.0);
        p.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
};
// The old look of a view. One that fills no background of its own shows what lies behind it,
// so its picture is its own drawing on clear ground: the palette's colour would flash over the
// fade otherwise.
QPixmap oldLook(QWidget *view) {
    // These views paint their own ground, so a plain grab already matches what was on screen.
    if (view->isWindow() || view->autoFillBackground() || view->testAttribute(Qt::WA_StyledBackground) ||
        view->testAttribute(Qt::WA_OpaquePaintEvent))
        return view->grab();
    const qreal ratio = view->devicePixelRatioF();
    // The picture is sized in device pixels and tagged with the ratio, so a 320 by 480 view at
    // ratio 2 gets a sharp 640 by 960 picture.
    QPixmap picture(view->size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    // Only DrawChildren is passed, which leaves out the window background so the ground stays
    // transparent.
    view->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}
}  // namespace

namespace Transition {

void apply(QWidget *view, Type type, Subtype subtype, double duration,
           std::function<void()> completion, AnimationCurve curve) {
    // Without a view, with animations off or with no duration, nothing is drawn and the completion
    // runs synchronously.
    if (!view || !Animations::enabled() || duration <= 0) {
        if (completion) completion();
        return;
    }
    auto *snapshot = new Snapshot(oldLook(view), view);
    QPointer<Snapshot> guard(snapshot);
    QPointF away;
    switch (subtype) {
        case Subtype::FromRight:
            // The old look leaves opposite to the side the new one comes from; at t = 1 it is a
            // full width or height away.
            away = QPointF(-view->width(), 0);
            break;
        case Subtype::FromLeft:
            away = QPointF(view->width(), 0);
            break;
        case Subtype::FromTop:
            away = QPointF(0, view->height());
            break;
        case Subtype::FromBottom:
            away = QPointF(0, -view->height());
            break;
    }
    Animator::run(
        snapshot, duration,
        [guard, type, away, curve](qreal progress) {
            if (!guard) return;
            const qreal t = applyCurve(curve, progress);
            switch (type) {
                case Type::Fade:
                case Type::MoveIn:
                    guard->opacity = 1 - t;
                    break;
                case Type::Push:
                case Type::Reveal:
                    guard->offset = away * t;
                    break;
                case Type::FlipFromLeft:
                case Type::FlipFromRight:
                    // The flip only narrows the old look: t = 0.25 gives 0.5, and from t = 0.5 on
                    // it stays at zero width.
                    guard->squeeze = std::max(0.0, 1 - 2 * t);
                    break;
            }
            guard->update();
        },
        [guard, completion](bool) {
            if (guard) {
                guard->hide();
                guard->setParent(nullptr);
                guard->deleteLater();
            }
            if (completion) completion();
        });
}

}  // namespace Transition
