#pragma once

#include <QColor>

#include "ui/Label.h"

// A label that strikes its text through: a 1-point line at half its height, as long as the
// drawn text, or only the first lineWidth points of it when that is shorter.
class LQLineLabel : public Label {
    Q_OBJECT
public:
    using Label::Label;

    QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor &color) { m_lineColor = color; }
    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal width) { m_lineWidth = width; }

    // The length of the line: the text's width within the label, shortened to lineWidth.
    qreal struckWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_lineColor;       // none until the first drawing takes the text colour
    qreal m_lineWidth = -99;  // below 0: no width set
};
