#pragma once

#include "ui/TableViewCell.h"

class Button;
class ImageView;
class Label;

#include "ui/Label.h"

// A wrapped label that keeps the blanks leading its first line (the name's indent).
class LQIndentedNameLabel : public Label {
    Q_OBJECT
public:
    using Label::Label;

protected:
    void paintEvent(QPaintEvent *) override;
};

// The product page's first row: the name and, over its first line, the discount title.
class LanQi_ProductDetailImageTableCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LanQi_ProductDetailImageTableCell(const QString &reuseIdentifier,
                                               QWidget *parent = nullptr);
    Label *m_label_name() const { return m_name; }
    Label *m_label_name_title() const { return m_title; }

private:
    Label *m_name = nullptr;
    Label *m_title = nullptr;
};

// A row with a buy button, a background picture and a remaining-time label, all set by the
// row's user.
class LanQi_ProductDetailImageHeadTableCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LanQi_ProductDetailImageHeadTableCell(const QString &reuseIdentifier,
                                                   QWidget *parent = nullptr);
    Button *m_btn_buy = nullptr;
    ImageView *m_image_back = nullptr;
    Label *m_label_leftTime = nullptr;
};
