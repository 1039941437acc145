/*
 * Caches a view's rendered look as a pixmap and redraws that pixmap while nothing that shapes the
 * look has changed. Each paint builds a byte key from the view and every visible subview:
 * pointers, geometry, enabled and hidden flags, fill colour, corner radius, transforms, opacity,
 * and label and image revisions. It compares this key with the key of the last composition. A
 * match redraws the kept pixmap, and a mismatch renders the source again. A subview of an unlisted
 * class, any effect other than a plain opacity, an animating image, or a painter transform beyond
 * a move makes it draw live and drop the cache.
 */
#include "ui/ComposedLook.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <typeinfo>

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewExtensions.h"

namespace {

template <typename T>
void appendValue(QByteArray &state, const T &value) {
    // Raw bytes, including pointers, so a key is only compared with another key built in the same
    // process.
    state.append(reinterpret_cast<const char *>(&value), sizeof value);
}

void appendLook(QByteArray &state, const QWidget *view) {
    // The pointer tells apart a view replaced by another at the same place. The fill colour and
    // the transform matrix are added only when they take part in drawing.
    appendValue(state, reinterpret_cast<quintptr>(view));
    appendValue(state, view->geometry());
    appendValue(state, view->isEnabled());
    const bool filled = view->autoFillBackground();
    appendValue(state, filled);
    if (filled) appendValue(state, view->palette().color(view->backgroundRole()).rgba64());
    appendValue(state, View::cornerRadius(view));
    const QTransform transform = View::transform(view);
    appendValue(state, transform.isIdentity());
    if (!transform.isIdentity()) {
        const qreal m[] = {transform.m11(), transform.m12(), transform.m21(), transform.m22(), transform.dx(),
                           transform.dy()};
        appendValue(state, m);
    }
}

}  // namespace

ComposedLook::ComposedLook(QWidget *view, const QList<std::type_index> &alsoDrawnAsTheirBase)
    : QGraphicsEffect(view), m_view(view), m_alsoDrawnAsTheirBase(alsoDrawnAsTheirBase) {}

ComposedLook *ComposedLook::apply(QWidget *view, const QList<std::type_index> &alsoDrawnAsTheirBase) {
    auto *look = new ComposedLook(view, alsoDrawnAsTheirBase);
    view->setGraphicsEffect(look);
    return look;
}

bool ComposedLook::knownClass(const QWidget *view) const {
    // Matches the exact dynamic type, so a subclass of Label or ImageView is accepted only when
    // listed.
    const std::type_index type(typeid(*view));
    return type == std::type_index(typeid(QWidget)) || type == std::type_index(typeid(Label)) ||
           type == std::type_index(typeid(ImageView)) || m_alsoDrawnAsTheirBase.contains(type);
}

// Appends what the subviews of view show; false when one of them cannot be read.
bool ComposedLook::readState(QByteArray &state, const QWidget *view) const {
    for (QObject *child : view->children()) {
        auto *subview = qobject_cast<QWidget *>(child);
        if (!subview || subview->isWindow()) continue;
        appendValue(state, reinterpret_cast<quintptr>(subview));
        // A hidden subview adds only its pointer and hidden flag, so showing it later changes the
        // key.
        appendValue(state, subview->isHidden());
        if (subview->isHidden()) continue;
        if (!knownClass(subview)) return false;
        if (QGraphicsEffect *effect = subview->graphicsEffect()) {
            auto *opacity = qobject_cast<QGraphicsOpacityEffect *>(effect);
            // Only an opacity effect without a mask can be described by one number.
            if (!opacity || opacity->opacityMask().style() != Qt::NoBrush) return false;
            appendValue(state, opacity->opacity());
        }
        appendLook(state, subview);
        if (auto *label = qobject_cast<const Label *>(subview)) {
            appendValue(state, label->lookRevision());
        } else if (auto *image = qobject_cast<const ImageView *>(subview)) {
            if (image->isAnimating()) return false;
            appendValue(state, image->lookRevision());
            appendValue(state, image->image().cacheKey());
        }
        if (!readState(state, subview)) return false;
    }
    return true;
}

void ComposedLook::draw(QPainter *painter) {
    // Read into a kept buffer: a paint of an unchanged view allocates nothing.
    QByteArray &state = m_reading;
    // resize(0) keeps the buffer's capacity for the next paint.
    state.resize(0);
    const QTransform &world = painter->worldTransform();
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    // Only a plain move keeps the kept picture sharp; anything else is drawn live.
    bool composable = m_view && knownClass(m_view) && world.type() <= QTransform::TxTranslate;
    if (composable) {
        // The ratio is part of the key, so moving to a screen of another pixel density renders
        // again.
        appendValue(state, ratio);
        appendLook(state, m_view);
        composable = readState(state, m_view);
    }
    m_lastComposed = composable;
    if (!composable) {
        m_state.clear();
        m_picture = QPixmap();
        drawSource(painter);
        return;
    }
    if (state != m_state || m_picture.isNull()) {
        m_picture = sourcePixmap(Qt::LogicalCoordinates, &m_offset, QGraphicsEffect::NoPad);
        // Swapping keeps both buffers allocated instead of copying the key.
        std::swap(m_state, m_reading);
        ++m_compositions;
    }
    // m_offset, set by sourcePixmap, places the kept pixmap where the source would have drawn.
    painter->drawPixmap(m_offset, m_picture);
}
