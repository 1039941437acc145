/*
 * Supplies the shell's bar and tab pictures. picture first asks the bundle: names ending in ".png"
 * go through the no-cache loader, and others through Bundle::imageNamed. When that comes back
 * null, drawn maps the base name to one of the painter routines here. It returns a null pixmap for
 * names it does not know. inBundle makes the same lookup without the drawing step. Every drawn
 * picture is measured in points on a double-density canvas.
 */
#include "shell/views/ShellArt.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/ImageExtensions.h"

namespace {

const QColor kShellArtPink(227, 16, 87);
const QColor kGrey(106, 106, 106);

QPixmap canvas(int w, int h) {
    // The pixmap holds twice the pixels, and its device ratio of 2 lets callers measure it in
    // points: canvas(30, 30) is 60 by 60 pixels and 30 by 30 points.
    QPixmap pixmap(w * 2, h * 2);
    pixmap.setDevicePixelRatio(2.0);
    // Each picture starts fully transparent, so areas left unpainted show what lies behind.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// Tab icons, 30 x 30 points, outlined in the tab's colour.
QPixmap tabIcon(int tab, bool selected) {
    QPixmap pixmap = canvas(30, 30);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Selected icons take the pink and unselected ones the grey. The same colour later tints the
    // fill.
    const QColor colour = selected ? kShellArtPink : kGrey;
    p.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    switch (tab) {
    case 0:  // a tag with a clock face: today's deals
        // The clock's circle is drawn straight with the pen and is not part of the path, so only
        // the hands go into the shared path.
        p.drawEllipse(QPointF(15, 15), 10, 10);
        path.moveTo(15, 9);
        path.lineTo(15, 15);
        path.lineTo(20, 18);
        break;
    case 1:  // a shopping bag: the mall
        path.addRoundedRect(QRectF(6, 11, 18, 14), 2, 2);
        path.moveTo(11, 11);
        path.cubicTo(11, 4, 19, 4, 19, 11);
        break;
    case 2:  // a price tag: brand sales
        path.moveTo(5, 15);
        path.lineTo(15, 5);
        path.lineTo(25, 5);
        path.lineTo(25, 15);
        path.lineTo(15, 25);
        path.closeSubpath();
        path.addEllipse(QPointF(20.5, 9.5), 1.8, 1.8);
        break;
    case 3:  // a cart
        path.moveTo(3, 6);
        path.lineTo(7, 6);
        path.lineTo(10, 19);
        path.lineTo(23, 19);
        path.lineTo(26, 10);
        path.lineTo(8.5, 10);
        path.addEllipse(QPointF(11.5, 23.5), 1.8, 1.8);
        path.addEllipse(QPointF(21.5, 23.5), 1.8, 1.8);
        break;
    default:  // a person: the user centre
        path.addEllipse(QPointF(15, 10), 5, 5);
        path.moveTo(5, 26);
        path.cubicTo(5, 17, 25, 17, 25, 26);
        break;
    }
    // Selected icons get a fill of their own colour at alpha 60 under the outline. Tab 0 is left
    // out, so its open clock hands are never filled.
    if (selected && tab != 0)
        p.fillPath(path, QColor(colour.red(), colour.green(), colour.blue(), 60));
    // The outline is drawn after the fill, so the stroke stays on top at full strength.
    p.drawPath(path);
    return pixmap;
}

QPixmap tabBarBackground() {
    QPixmap pixmap = canvas(320, 49);
    QPainter p(&pixmap);
    QLinearGradient g(0, 0, 0, 49);
    g.setColorAt(0, QColor(252, 252, 252));
    g.setColorAt(1, QColor(236, 236, 236));
    p.fillRect(QRectF(0, 0, 320, 49), g);
    p.setPen(QPen(QColor(210, 210, 210), 0.5));
    // The half-point line sits at y 0.25, so it falls within the top pixel row of the
    // double-density canvas.
    p.drawLine(QPointF(0, 0.25), QPointF(320, 0.25));
    return pixmap;
}

QPixmap tabBarArrow() {
    // A pink strip under the selected tab, as wide as the tab plus the x offset.
    QPixmap pixmap = canvas(72, 3);
    QPainter p(&pixmap);
    // The strip runs from x 8 to 64, which leaves 8 transparent points on each side of the
    // 72-point picture.
    p.fillRect(QRectF(8, 0, 56, 3), kShellArtPink);
    return pixmap;
}

QPixmap tabBarShadow() {
    QPixmap pixmap = canvas(3, 3);
    QPainter p(&pixmap);
    QLinearGradient g(0, 0, 0, 3);
    g.setColorAt(0, QColor(0, 0, 0, 0));
    // The picture fades from clear at the top to black at alpha 40 at the bottom, 3 points tall.
    g.setColorAt(1, QColor(0, 0, 0, 40));
    p.fillRect(QRectF(0, 0, 3, 3), g);
    return pixmap;
}

QPixmap navBackground() {
    QPixmap pixmap = canvas(320, 44);
    QPainter p(&pixmap);
    QLinearGradient g(0, 0, 0, 44);
    g.setColorAt(0, QColor(240, 52, 118));
    g.setColorAt(1, kShellArtPink);
    p.fillRect(QRectF(0, 0, 320, 44), g);
    return pixmap;
}

QPixmap navBack() {
    QPixmap pixmap = canvas(30, 30);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    path.moveTo(18, 7);
    path.lineTo(10, 15);
    path.lineTo(18, 23);
    p.drawPath(path);
    return pixmap;
}

QPixmap navButton() {
    QPixmap pixmap = canvas(50, 30);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    p.setBrush(QColor(255, 255, 255, 40));
    // The half-point inset keeps the one-point pen inside the 50 by 30 picture, so its rounded
    // edge is not clipped.
    p.drawRoundedRect(QRectF(0.5, 0.5, 49, 29), 5, 5);
    return pixmap;
}

QPixmap drawn(const QString &base) {
    static const QStringList tabs = {"TabToday", "TabShop", "TabBrand", "TabCart", "TabUser"};
    QString name = base;
    // A "Selected" suffix turns on the selected drawing. "TabShopSelected" is cut to "TabShop",
    // found at index 1, and drawn as the filled pink bag.
    const bool selected = name.endsWith("Selected");
    if (selected)
        name.chop(int(qstrlen("Selected")));
    if (const int tab = int(tabs.indexOf(name)); tab >= 0)
        return tabIcon(tab, selected);
    if (base == "TabBarBg")
        return tabBarBackground();
    if (base == "TabBarSelectBackground")
        return tabBarArrow();
    if (base == "TabBarBgshadow")
        return tabBarShadow();
    if (base == "nav_backimg")
        return navBackground();
    if (base == "NavButtonBack")
        return navBack();
    if (base == "NavButton")
        return navButton();
    // An unknown base name gives a null pixmap, so picture then returns null as well.
    return {};
}

}  // namespace

namespace ShellArt {

bool inBundle(const QString &name) {
    // This makes the same lookup as picture but never draws, so it is false for names that only
    // drawn knows.
    return name.endsWith(".png") ? !Extend::noCacheImageNamed(name).isNull()
                                 : !Bundle::imageNamed(name).isNull();
}

QPixmap picture(const QString &name) {
    QPixmap found = name.endsWith(".png") ? Extend::noCacheImageNamed(name)
                                          : Bundle::imageNamed(name);
    if (!found.isNull())
        return found;
    QString base = name;
    if (base.endsWith(".png"))
        base.chop(4);
    return drawn(base);
}

}  // namespace ShellArt
