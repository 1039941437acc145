#pragma once

#include <QFont>
#include <QString>

// The phone's fonts do not exist here, and layouts depend on measured text widths. Every
// named font maps to Liberation Sans (metric-compatible with Helvetica) with WenQuanYi Micro
// Hei for Chinese, so text measures the same on every machine and in every test.
namespace Fonts {

// Registers the substitutions and the application font. Call once after QApplication.
void install();

// A font by the phone's name ("Helvetica", "Helvetica-Bold", "STHeitiSC-Medium", "Nobel", ...)
// and size in points (1 point = 1 logical pixel).
QFont named(const QString &name, qreal points);
QFont system(qreal points);
QFont boldSystem(qreal points);

}  // namespace Fonts
