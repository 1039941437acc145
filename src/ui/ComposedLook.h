#pragma once

#include <QByteArray>
#include <QGraphicsEffect>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <typeindex>

// A view whose subviews are drawn once into a picture that is kept between paints and drawn
// again only when what they show changes: a list row of many small labels and pictures then
// costs one picture per frame while the list scrolls, instead of setting up every subview's
// painting and drawing its text again.
//
// What the subviews show is read each paint from the kit's own views (a Label's or ImageView's
// changes, geometry, visibility, opacity, background); a subview of any other class that is
// shown, or any other effect, makes the view draw live, as without the look.
class ComposedLook : public QGraphicsEffect {
    Q_OBJECT
public:
    // Gives view the look. Classes in alsoDrawnAsTheirBase are subclasses of Label or ImageView
    // that paint as their base does (they only add touches or data). Classes are told apart by
    // their exact type, so a subclass that paints on its own is never taken for its base.
    static ComposedLook *apply(QWidget *view, const QList<std::type_index> &alsoDrawnAsTheirBase = {});

    // How many times the subviews were drawn into the kept picture (for tests).
    int compositions() const { return m_compositions; }
    // Whether the last paint drew the kept picture rather than the subviews live.
    bool lastPaintWasComposed() const { return m_lastComposed; }

protected:
    void draw(QPainter *painter) override;

private:
    ComposedLook(QWidget *view, const QList<std::type_index> &alsoDrawnAsTheirBase);
    bool readState(QByteArray &state, const QWidget *view) const;
    bool knownClass(const QWidget *view) const;

    QPointer<QWidget> m_view;
    QList<std::type_index> m_alsoDrawnAsTheirBase;
    QByteArray m_state;
    QByteArray m_reading;
    QPixmap m_picture;
    QPoint m_offset;
    int m_compositions = 0;
    bool m_lastComposed = false;
};
