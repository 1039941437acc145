#pragma once

#include <QString>

#include "models/LQPopDiscountItemData.h"
#include "ui/TableViewCell.h"

class Button;
class ImageView;
class Label;

// One brand sale on the brand-sale lists: a white card with the sale's big picture, the
// discount ribbon, the new/ending badge, the name, the brand logo and the time left.
class LQPopDiscountCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LQPopDiscountCell(Style style = Style::Value1, const QString &reuseIdentifier = {},
                               QWidget *parent = nullptr);

    void setCellData(const LQPopDiscountItemData &sale);
    void prepareForReuse() override;

    // The time left until the end (seconds since 1970, as text), without "还剩".
    static QString getTimeString(const QString &endTime);
    static QString getIntervalDaySinceNow(double seconds);
    static QString getIntervalHourSinceNow(double seconds);
    static QString getIntervalMinuteSinceNow(double seconds);
    static QString discountText(const QString &minDiscount, const QString &maxDiscount);

    Label *nameLabel() const { return m_name; }
    Label *timeLabel() const { return m_time; }
    Label *discountLabel() const { return m_discount; }
    ImageView *discountImageView() const { return m_ribbon; }
    ImageView *clockImageView() const { return m_clock; }
    ImageView *tagImageView() const { return m_tag; }
    ImageView *bigImage() const { return m_big; }
    Button *m_downpicBtn() const { return m_downpic; }
    ImageView *smallImage() const { return m_small; }
    // Which badge shows: "jinrishangxian", "jijiangxiaxian" or empty when hidden.
    QString badgeName() const { return m_badgeName; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews() override;

    QWidget *m_card = nullptr;
    Label *m_name = nullptr;
    Label *m_time = nullptr;
    Label *m_discount = nullptr;
    ImageView *m_ribbon = nullptr;
    ImageView *m_clock = nullptr;
    ImageView *m_tag = nullptr;
    ImageView *m_big = nullptr;
    Button *m_downpic = nullptr;
    ImageView *m_small = nullptr;
    QString m_badgeName;
};
