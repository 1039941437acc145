/*
 * Checks that ComposedLook, once applied to a row's content widget, draws from a kept picture yet
 * looks the same as live drawing. Each test builds a ComposedRow, applies the look, renders the
 * whole row into an image with picture_(), and then compares pixels, counts paints, or reads the
 * look's compositions() and lastPaintWasComposed(). The first test applies the same cumulative
 * changes to a composed row and a live row and compares them. The second counts how often the name
 * label repaints. The third adds a widget that paints itself and a running frame animation, and
 * shows the look drawing live while they are present.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <functional>

#include "platform/Fonts.h"
#include "ui/Color.h"
#include "ui/ComposedLook.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewExtensions.h"

namespace {

// A row of a name, a price and a picture over a white band, as list rows are made.
struct ComposedRow {
    QWidget row;
    QWidget *content = nullptr;
    Label *name = nullptr;
    Label *price = nullptr;
    ImageView *picture = nullptr;

    ComposedRow() {
        // Both rows of a comparison get this same 320x90 size, so their rendered images match in
        // size and can be compared pixel for pixel.
        row.resize(320, 90);
        View::setBackgroundColor(&row, Color::whiteColor());
        content = new QWidget(&row);
        content->setGeometry(0, 0, 320, 90);
        picture = new ImageView(content);
        picture->setGeometry(10, 7, 85, 76);
        name = new Label(QStringLiteral("水润修护面膜 10片装 补水保湿 限时特惠"), content);
        name->setGeometry(106, 15, 170, 35);
        name->setFont(Fonts::system(14));
        name->setNumberOfLines(0);
        price = new Label(QStringLiteral("99.00元"), content);
        price->setGeometry(106, 56, 100, 20);
        price->setFont(Fonts::system(18));
        price->setTextColor(QColor(236, 2, 84));
        price->setBackgroundColor(Color::whiteColor());
        // The blue picture is set last, after the labels are placed; the "picture" step swaps it
        // for red, so a composed row that kept its old picture would no longer match the live row.
        picture->setImage(filled(Qt::blue));
    }
    static QPixmap filled(const QColor &color) {
        QPixmap pixmap(60, 60);
        pixmap.fill(color);
        return pixmap;
    }
    QImage picture_() {
        // The image is filled white before the row renders into it, so any pixel the row leaves
        // untouched is equal in both rows.
        QImage image(row.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        row.render(&image);
        return image;
    }
};

// Counts the paints a view receives.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override {
        // Returning false lets the paint go on to the label; the filter only counts it.
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Whatever changes, a composed row draws exactly what the same row drawn live draws.
TEST(ComposedLookTest, AComposedRowDrawsEachNewStateAsALiveOneDoes) {
    ComposedRow composed, live;
    ComposedLook *look = ComposedLook::apply(composed.content);
    struct Step {
        const char *name;
        std::function<void(ComposedRow &)> change;
    };
    const Step steps[] = {
        {"nothing", [](ComposedRow &) {}},
        {"text", [](ComposedRow &r) { r.name->setText(QStringLiteral("玫瑰精华水 150ml")); }},
        {"colour", [](ComposedRow &r) { r.price->setTextColor(Qt::black); }},
        {"picture", [](ComposedRow &r) { r.picture->setImage(ComposedRow::filled(Qt::red)); }},
        {"faded", [](ComposedRow &r) { View::setAlpha(r.picture, 0.4); }},
        {"opaque", [](ComposedRow &r) { View::setAlpha(r.picture, 1.0); }},
        {"hidden", [](ComposedRow &r) { r.price->hide(); }},
        {"moved", [](ComposedRow &r) { r.name->setGeometry(120, 10, 150, 40); }},
        {"shown", [](ComposedRow &r) { r.price->show(); }},
        {"background", [](ComposedRow &r) { View::setBackgroundColor(r.price, QColor(245, 245, 245)); }},
        {"disabled", [](ComposedRow &r) { r.content->setEnabled(false); }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        // Changes accumulate: each stays applied on both rows, so "opaque" undoes the 0.4 alpha of
        // "faded" and "shown" undoes "hidden".
        step.change(composed);
        step.change(live);
        EXPECT_EQ(composed.picture_(), live.picture_());
        // Every step, the disabled content included, must still be drawn from a composition and
        // not fall back to live drawing.
        EXPECT_TRUE(look->lastPaintWasComposed());
    }
}

// An unchanged row is drawn from its kept picture: its labels are not painted again.
TEST(ComposedLookTest, AnUnchangedRowPaintsNoSubviewAgain) {
    ComposedRow composed;
    ComposedLook *look = ComposedLook::apply(composed.content);
    PaintCounter counter;
    composed.name->installEventFilter(&counter);
    const QImage first = composed.picture_();
    // The first render composes the row, which paints the name label once.
    EXPECT_EQ(counter.paints, 1);
    // Three more renders of the unchanged row give identical images without painting the label
    // again, so both the paint count and the composition count stay at 1.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(composed.picture_(), first);
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(look->compositions(), 1);
    // A text change makes the next render compose again: one more label paint, and the composition
    // count goes to 2.
    composed.name->setText(QStringLiteral("新品"));
    EXPECT_NE(composed.picture_(), first);
    EXPECT_EQ(counter.paints, 2);
    EXPECT_EQ(look->compositions(), 2);
}

// A subview the look cannot read (here an unknown class, or a running frame animation) is drawn
// live at every paint.
TEST(ComposedLookTest, SubviewsItCannotReadAreDrawnLive) {
    struct OwnPainting : QWidget {
        using QWidget::QWidget;
        int paints = 0;
        void paintEvent(QPaintEvent *) override {
            ++paints;
            QPainter(this).fillRect(rect(), QColor(0, 160, 0));
        }
    };
    ComposedRow composed;
    ComposedLook *look = ComposedLook::apply(composed.content);
    auto *own = new OwnPainting(composed.content);
    own->setGeometry(280, 60, 20, 20);
    composed.picture_();
    composed.picture_();
    // Both renders reach the unknown widget's paintEvent, so it paints twice and the look reports
    // a live paint.
    EXPECT_EQ(own->paints, 2);
    EXPECT_FALSE(look->lastPaintWasComposed());

    // With the unreadable widget gone, the next render is composed again.
    delete own;
    composed.picture_();
    EXPECT_TRUE(look->lastPaintWasComposed());
    composed.picture->setAnimationImages({ComposedRow::filled(Qt::red), ComposedRow::filled(Qt::green)});
    // While the picture runs its two-frame animation, the row is drawn live.
    composed.picture->startAnimating();
    composed.picture_();
    EXPECT_FALSE(look->lastPaintWasComposed());
}

}  // namespace
