#pragma once

#include <optional>

#include "ui/TableViewCell.h"

class Label;
class TextField;

// The input row of the account forms and the address editor: a title on a light-grey strip at the
// left (90 points) and the field at the right. The owning form sets the title, placeholder,
// keyboard, return key, secure entry, tag and delegate.
class LQLableAndTextFieldCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 45;
    explicit LQLableAndTextFieldCell(const QString &reuseIdentifier = QStringLiteral("LQLableAndTextFieldCell"),
                                     QWidget *parent = nullptr);

    Label *titleLable() const { return m_titleLable; }
    TextField *contentTextField() const { return m_contentTextField; }
    // A form that gives its field its own frame keeps it through every later layout; none puts the
    // field back to filling the row right of the title.
    void setContentFieldFrame(std::optional<QRectF> frame);
    std::optional<QRectF> contentFieldFrame() const { return m_contentFieldFrame; }
    // Adds nothing to the table cell's own selection.
    void setSelected(bool selected, bool animated = false) override;

protected:
    void layoutSubviews() override;
    void paintEvent(QPaintEvent *) override;

private:
    Label *m_titleLable = nullptr;
    TextField *m_contentTextField = nullptr;
    std::optional<QRectF> m_contentFieldFrame;
};
