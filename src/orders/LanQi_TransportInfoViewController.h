/*
 * Declares the parcel-tracking screen and its two views. The head view shows the carrier, the
 * tracking number and an optional telephone row with a call button, and the cell shows one
 * tracking event on a timeline. The controller is the table's data source and delegate and the
 * logistics request's delegate. It keeps the last answer, its event list and their count, which
 * the table rows and the call button read.
 */
#pragma once

#include <QPointer>
#include <optional>

#include "api/requests/order/OrderRequests.h"
#include "shell/BaseViewController.h"
#include "ui/TableView.h"

class Button;
class ImageView;
class Label;
class TextView;

// The carrier, tracking number and telephone above the parcel's timeline.
class LQOrderLogisticsHeadView : public QWidget {
    Q_OBJECT
public:
    explicit LQOrderLogisticsHeadView(const QRectF &frame, QWidget *parent = nullptr);
    Label *logisticsLabel() const { return m_logisticsLabel; }
    TextView *logisticsTextView() const { return m_logisticsTextView; }
    Label *logisticsPhoneLabel() const { return m_logisticsPhoneLabel; }
    Button *phoneButton() const { return m_phoneButton; }
    bool viewType() const { return m_viewType; }
    void setViewType(bool on);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Label *m_logisticsLabel;
    TextView *m_logisticsTextView;
    Label *m_logisticsPhoneLabel;
    Button *m_phoneButton;
    // True while the telephone row shows; paintEvent then draws the second separator.
    bool m_viewType = false;
};

// One tracking event on the timeline: 2 the newest, 1 between, 0 the oldest.
class LQOrderLogisticsCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LQOrderLogisticsCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    int localType() const { return m_localType; }
    ImageView *localTypeImageView() const { return m_localTypeImageView; }
    Label *logisticsLabel() const { return m_logisticsLabel; }
    Label *logisticsTimeLabel() const { return m_logisticsTimeLabel; }
    void setImageViewAndType(int type);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    // Stays -1 until setImageViewAndType runs, and paintEvent draws no timeline for it.
    int m_localType = -1;
    ImageView *m_localTypeImageView;
    Label *m_logisticsLabel;
    Label *m_logisticsTimeLabel;
};

// "查看物流": where an order's parcel is, newest event first, with a call to the carrier.
class LanQi_TransportInfoViewController : public BaseViewController,
                                          public TableViewDataSource,
                                          public TableViewDelegate,
                                          public LanqiLogisticsActionDelegate {
    Q_OBJECT
public:
    explicit LanQi_TransportInfoViewController(QWidget *parent = nullptr);
    ~LanQi_TransportInfoViewController() override;

    QString orderId() const { return m_orderId; }
    // Must be set before the view loads, since viewDidLoad sends the request with it.
    void setOrderId(const QString &id) { m_orderId = id; }
    // Empty until the first successful answer.
    const std::optional<LQ_LogisticsData> &logisticsData() const { return m_logisticsData; }
    int dataCount() const { return m_dataCount; }
    LQOrderLogisticsHeadView *orderLogisticsHeadView() const { return m_orderLogisticsHeadView; }
    TableView *transportTableView() const { return m_transportTableView; }
    // The address a telephone text dials: its first number, digits and "+" only; none when
    // the text holds no number.
    static std::optional<QString> dialAddress(const QString &phone);
    // These are static and shared by cellForRowAtIndexPath and heightForRowAtIndexPath, so the row
    // height and the cell's layout use the same numbers.
    static QString eventText(const LQ_LogisticsItemData &item);
    static qreal eventTextHeight(const QString &text);

    void sendlogisticsAction();
    void onLogisticsActionSuccessWithData(const LQ_LogisticsData &data) override;
    void onRequestError(const Error &error) override;
    void callPhoneButtonEvent();

    // Any section reports the same count, which is 0 until an answer has been stored.
    int numberOfRowsInSection(TableView *, int) override { return m_dataCount; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // Maps a row to m_events in reverse, so the newest event comes first.
    LQ_LogisticsItemData eventAtRow(int row) const;

    QString m_orderId;
    // A guarded pointer that reads null once the action is deleted, so the destructor can pass it
    // in either case.
    QPointer<LanqiLogisticsAction> m_logisticsAction;
    std::optional<LQ_LogisticsData> m_logisticsData;
    QList<LQ_LogisticsItemData> m_events;
    // Equals m_events.size() after each answer.
    int m_dataCount = 0;
    LQOrderLogisticsHeadView *m_orderLogisticsHeadView = nullptr;
    TableView *m_transportTableView = nullptr;
};
