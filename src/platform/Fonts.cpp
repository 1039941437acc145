/*
 * Maps every font request onto one fixed family list so text measures the same everywhere. Named
 * fonts keep only their size and a bold flag read from the name. install() registers the phone's
 * font names as substitutes and sets the application default.
 */
#include "platform/Fonts.h"

#include <QApplication>
#include <QStringList>

namespace Fonts {
namespace {
const QStringList kFamilies = {"Liberation Sans", "WenQuanYi Micro Hei"};

QFont make(qreal points, bool bold) {
    QFont font;
    font.setFamilies(kFamilies);
    // Sizes are rounded to whole pixels with a floor of 1: 13.5 points gives 14 px, and 0.3 gives
    // 1.
    font.setPixelSize(qMax(1, qRound(points)));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
}  // namespace

void install() {
    for (const char *name : {"Helvetica", "Helvetica Neue", "Helvetica-Bold", "HelveticaNeue",
                             "STHeitiSC-Medium", "STHeitiSC-Light", "Heiti SC", "Nobel", "Arial",
                             "system", ".SF UI Text", "Sans Serif"}) {
        QFont::insertSubstitutions(name, kFamilies);
    }
    // Only a QApplication has a default font to set; under a plain QCoreApplication this step is
    // skipped.
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        app->setFont(system(14));
}

QFont named(const QString &name, qreal points) {
    const QString lower = name.toLower();
    // "Medium" counts as bold, so STHeitiSC-Medium is bold while STHeitiSC-Light is regular.
    const bool bold = lower.contains("bold") || lower.contains("medium");
    return make(points, bold);
}

QFont system(qreal points) { return make(points, false); }
QFont boldSystem(qreal points) { return make(points, true); }

}  // namespace Fonts
