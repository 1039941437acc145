#pragma once

#include <QPointer>
#include <QWidget>

class Button;
class Label;
class YKCustomMiddleLineLable;

class LQDetailProductBuyButtonViewDelegate {
public:
    virtual ~LQDetailProductBuyButtonViewDelegate() = default;
    virtual void buyButtonClicked() = 0;
};

// The product page's buy bar: the sale price, the struck reference price and one action
// button. One bar belongs to each page; the review screens borrow it and become its delegate.
class LQDetailProductBuyButtonView : public QWidget {
    Q_OBJECT
public:
    explicit LQDetailProductBuyButtonView(const QRectF &frame, QWidget *parent = nullptr);

    // Prices missing or the bare "元" leave their label; the reference shows only above the sale.
    void setDetailDataWithSellPrice(const QString &sellPrice, const QString &mallPrice,
                                    const QString &buttonTitle, bool canSelected);
    // The button's tap: sound, then the delegate.
    void buyButtonClicked();

    LQDetailProductBuyButtonViewDelegate *delegate() const;
    void setDelegate(LQDetailProductBuyButtonViewDelegate *delegate);
    Button *buyButton() const { return m_buyButton; }
    Label *sellPriceLabel() const;
    YKCustomMiddleLineLable *mallPriceLabel() const { return m_mallPriceLabel; }

private:
    Label *m_sellPriceLabel = nullptr;
    YKCustomMiddleLineLable *m_mallPriceLabel = nullptr;
    Button *m_buyButton = nullptr;
    QPointer<QObject> m_delegateObject;
    LQDetailProductBuyButtonViewDelegate *m_delegate = nullptr;
};
