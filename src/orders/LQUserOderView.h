#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "api/LQURLTypes.h"
#include "models/LQ_OrderItemData.h"
#include "orders/OrderStatus.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

class Button;
class ImageView;
class Label;
class OrderCardLayer;

// The orders of one tab with the paging state of their list.
struct LQOrderList {
    QList<LQ_OrderItemData> orders;
    int currentPage = 1;
    int totalGoodsPages = 0;
};

// What the rows of one order card show, worked out once per answer rather than for every row
// that scrolls into view.
struct LQOrderCardTexts {
    struct Line {
        QString title;
        QString price;
        LQURLRequest picture;
    };
    OrderStatus::Look look;
    QString orderLabel;  // empty when the order has no creation time
    QString total;
    QList<Line> lines;
};

// The head of an order card: the status badge, the order number and the time.
class LQOrderHeadTableCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LQOrderHeadTableCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    Label *titleLabelView() const { return m_titleLabelView; }
    Label *orderIdAndTimelLabel() const { return m_orderIdAndTimelLabel; }
    // The badge text; the badge is as wide as the text plus 13 points.
    void setLabelContent(const QString &text);
    // The badge's colour, painted under its text.
    QColor badgeColor() const;
    void setBadgeColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    OrderCardLayer *m_card;
    Label *m_titleLabelView;
    Label *m_orderIdAndTimelLabel;
};

// A product line of an order; framed on three sides when ifHaveBound (the order detail).
class LQOrderTableCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LQOrderTableCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    ImageView *goodsImageView() const { return m_goodsImageView; }
    Label *titleLabel() const { return m_titleLabel; }
    Label *priceLabel() const { return m_priceLabel; }
    bool ifHaveBound() const;
    void setIfHaveBound(bool on);
    void prepareForReuse() override;
    // "12.5元 * 2", with " 色号 01" when a shade was chosen.
    static QString priceLine(const LQ_OrderItemProductData &line, bool withShade);
    static LQOrderCardTexts::Line texts(const LQ_OrderItemProductData &line, bool withShade);
    void fill(const LQ_OrderItemProductData &line, bool withShade);
    void fill(const LQOrderCardTexts::Line &line);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    OrderCardLayer *m_card;
    ImageView *m_goodsImageView;
    Label *m_titleLabel;
    Label *m_priceLabel;
};

// The foot of an order card: the total and the buttons the order's state allows.
class LQOrderFootTableCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr int kPayTag = 0;
    static constexpr int kConfirmTag = 1;

    explicit LQOrderFootTableCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    Label *totalPriceLabel() const { return m_totalPriceLabel; }
    Button *logisticsButton() const { return m_logisticsButton; }
    Button *payAndComfireButton() const { return m_payAndComfireButton; }
    ImageView *footImageView() const { return m_footImageView; }
    void setOrderStatus(const LQ_OrderItemData &order);
    void showConfirmGoodsButton();
    static bool judgeOrderEvaluate(const LQ_OrderItemData &order);
    // Who the button notices name as their poster.
    void setPoster(QObject *poster) { m_poster = poster; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void logisticsButtonEvent();
    void payAndComfireButtonEvent();
    void post(const QString &name);

    OrderCardLayer *m_card;
    Label *m_totalPriceLabel;
    Button *m_logisticsButton;
    Button *m_payAndComfireButton;
    ImageView *m_footImageView;
    QPointer<QObject> m_poster;
};

class LQUserOderViewDelegate {
public:
    virtual ~LQUserOderViewDelegate() = default;
    virtual void requestUserOderListAction(int page) = 0;
    virtual void pushUserOderDetailView(const LQ_OrderItemData &order) = 0;
};

// One page of my orders: a grouped table with one card per order (head, product lines, foot),
// further pages asked for while the reader drags down.
class LQUserOderView : public QWidget, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    // Row notices carry the order's index as object and this view under this key.
    static inline const QString kPosterKey = QStringLiteral("orderListView");

    explicit LQUserOderView(const QRectF &frame, QWidget *parent = nullptr);

    TableView *orderTableView() const { return m_orderTableView; }
    QWidget *tableFootView() const { return m_tableFootView; }
    const LQOrderList &ordersArray() const { return m_ordersArray; }
    void setCurrentPage(int page) { m_ordersArray.currentPage = page; }
    LQUserOderViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(LQUserOderViewDelegate *delegate) { m_delegate = delegate; }
    bool requeseType() const { return m_requeseType; }
    void setRequeseType(bool on) { m_requeseType = on; }
    int orderStatus() const { return m_orderStatus; }
    void setOrderStatus(int status) { m_orderStatus = status; }
    bool ifFirstRequest() const { return m_ifFirstRequest; }
    void setIfFirstRequest(bool on) { m_ifFirstRequest = on; }
    int currentRowIndex() const { return m_currentRowIndex; }
    void setCurrentRowIndex(int index) { m_currentRowIndex = index; }

    void setOrderListArray(const LQOrderList &list);
    void reloadOrderTableView(int count);
    static QWidget *createTableViewFoot();
    void createTableLoadingFootView();
    // Reloads the table keeping where the reader is.
    void reloadKeepingOffset();

    int numberOfSectionsInTableView(TableView *) override;
    int numberOfRowsInSection(TableView *, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void scrollViewDidScroll(ScrollView *scrollView) override;

private:
    QString createdText(const QString &created);

    TableView *m_orderTableView;
    QList<LQOrderCardTexts> m_cards;  // of each order in m_ordersArray
    QHash<QString, QString> m_createdTexts;
    QPointer<QWidget> m_tableFootView;
    LQOrderList m_ordersArray;
    WeakDelegate<LQUserOderViewDelegate> m_delegate;
    bool m_requeseType = false;
    int m_orderStatus = 0;
    bool m_ifFirstRequest = true;
    int m_currentRowIndex = 0;
};
