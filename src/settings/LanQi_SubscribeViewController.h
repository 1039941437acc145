/*
 * Declares the subscription screen and its helper views. A view controller serves as data source
 * and delegate of its table, and as delegate of a touch image view and of the list and cancel
 * requests. `m_subscribeArray` holds the items that decide the row count, and `m_currentPage` and
 * `m_totalGoodsPages` keep the paging state. Each row is an `LQSubscribeViewCell` with a cancel
 * button, and an `LQSubscribeHeadView` shows a tip through `LQSubscribeRichTextView`. That view
 * renders a small tag markup into a `QTextDocument`, using named character formats.
 */
#pragma once

#include <QList>
#include <QMap>
#include <QPointer>
#include <QTextCharFormat>
#include <QTextDocument>

#include "api/requests/subscription/SubscriptionRequests.h"
#include "shell/BaseViewController.h"
#include "ui/Button.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "views/SmallViews.h"

class ImageView;
class Label;

// Rich text from a light markup: "<name>…</name>" draws its text in the style of that name,
// the rest in the default style.
class LQSubscribeRichTextView : public QWidget {
    Q_OBJECT
public:
    explicit LQSubscribeRichTextView(const QRectF &frame, QWidget *parent = nullptr);
    void setDefaultStyle(const QTextCharFormat &format, Qt::Alignment alignment);
    void addStyle(const QString &name, const QTextCharFormat &format) { m_styles.insert(name, format); }
    // `text()` returns this markup as given, while `plainText()` returns the rendered document's
    // text, so positions given to `formatAt` count characters of the rendered text with the tags
    // removed.
    void setText(const QString &markup);
    QString text() const { return m_markup; }
    QString plainText() const { return m_document.toPlainText(); }
    // The format of the character at a plain-text position.
    QTextCharFormat formatAt(int position) const;
    void fitHeight();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();

    // The markup exactly as last passed to `setText`, tags included.
    QString m_markup;
    // The rendered result; `plainText()` reads from it.
    QTextDocument m_document;
    QTextCharFormat m_default;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    // Formats keyed by tag name; because `QMap::insert` replaces, calling `addStyle` twice with
    // one name keeps only the later format.
    QMap<QString, QTextCharFormat> m_styles;
};

// The line over the subscriptions: the member group and how many products it may subscribe.
class LQSubscribeHeadView : public QWidget {
    Q_OBJECT
public:
    explicit LQSubscribeHeadView(const QRectF &frame, QWidget *parent = nullptr);
    ImageView *bgImageView() const { return m_bgImageView; }
    LQSubscribeRichTextView *tipLabel() const { return m_tipLabel; }
    // Returns a map of the same name-to-format shape that `m_styles` holds.
    static QMap<QString, QTextCharFormat> coreTextStyle();
    // Only the first text counts.
    void setText(const QString &markup);

private:
    ImageView *m_bgImageView = nullptr;
    LQSubscribeRichTextView *m_tipLabel = nullptr;
};

// A subscribed product: picture, name, the date and the cancel button.
class LQSubscribeViewCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LQSubscribeViewCell(const QString &reuseIdentifier);
    LQTouchImageView *goodImageView() const { return m_goodImageView; }
    Label *goodTitleLabel() const { return m_goodTitleLabel; }
    Label *userMoblieLabel() const { return m_userMoblieLabel; }
    Label *subscribeTimeLabel() const { return m_subscribeTimeLabel; }
    Button *cancelButton() const { return m_cancelButton; }

private:
    LQTouchImageView *m_goodImageView;
    Label *m_goodTitleLabel;
    Label *m_userMoblieLabel;
    Label *m_subscribeTimeLabel;
    Button *m_cancelButton;
};

// "我的订阅": the products the shopper will be told of by SMS when their sale starts.
class LanQi_SubscribeViewController : public BaseViewController,
                                      public TableViewDataSource,
                                      public TableViewDelegate,
                                      public LQTouchImageViewDelegate,
                                      public LanqiSubscribeListActionDelegate,
                                      public LanqiSubscribeCancelActionDelegate {
    Q_OBJECT
public:
    // A fixed tag value the controller exposes for an alert.
    static constexpr int kCancelResultAlertTag = 999999;
    // The height `heightForRowAtIndexPath` returns for every row, whatever the index path.
    static constexpr qreal kRowHeight = 121;

    explicit LanQi_SubscribeViewController(QWidget *parent = nullptr);
    ~LanQi_SubscribeViewController() override;

    TableView *subscribeTableView() const { return m_table; }
    LQSubscribeHeadView *subscribeHeadView() const { return m_headView; }
    QWidget *noGoodstableFootView() const { return m_noGoodsFootView; }
    QWidget *tableFootView() const { return m_tableFootView; }
    Button *setButton() const { return m_setButton; }
    const QList<LQ_SubscribeItemData> &subscribeArray() const { return m_subscribeArray; }
    int currentPage() const { return m_currentPage; }
    int totalGoodsPages() const { return m_totalGoodsPages; }
    bool requeseType() const { return m_requeseType; }

    void sendSubscribeListAction();
    void sendSubscribeCancelAction(const QString &productID);
    void refreshCurrentView();
    void setButtonPress();
    void setCancelSubscribeButton(int row);
    void goBrowseButtonEvent();
    void createTableFootView();
    void createNoGoodstableFootViewIfNo();
    void backsNextControllerEvent() override;

    void onSubscribeListActionSuccessWithData(const LQ_SubscribeListData &data) override;
    void onSubscribeCancelActionSuccessWithData(const QString &message) override;
    void onRequestError(const Error &error) override;
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) override;
    void imageViewStoppedTracking(LQTouchImageView *view) override;

    // Every section reports the full item count, so an empty list gives zero rows.
    int numberOfRowsInSection(TableView *, int) override { return int(m_subscribeArray.size()); }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return kRowHeight; }
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void scrollViewDidScroll(ScrollView *scrollView) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    LQSubscribeHeadView *m_headView = nullptr;
    // The `QPointer` members become null when their object is destroyed, so they must be checked
    // before use.
    QPointer<QWidget> m_noGoodsFootView;
    // Starts at -1, which is not a valid row index.
    int m_cancelSubscribeRow = -1;
    QString m_cancelProductID;
    QPointer<LanqiSubscribeCancelAction> m_cancelAction;
    QPointer<LanqiSubscribeListAction> m_listAction;
    int m_currentRowIndex = 0;
    QList<LQ_SubscribeItemData> m_subscribeArray;
    // Paging starts at page 1 with a total of 0 pages.
    int m_currentPage = 1;
    int m_totalGoodsPages = 0;
    QPointer<QWidget> m_tableFootView;
    bool m_requeseType = false;
    bool m_ifFirstRequest = true;
    // Stays null until the controller assigns a table, and `subscribeTableView()` returns it as it
    // is.
    TableView *m_table = nullptr;
    QPointer<Button> m_setButton;
};
