/*
 * Declares the confirm-receipt screen, the LQComment it edits and sends for each product, and the
 * LQGoodCellView product head. The opener sets the product list with setDataList, and optionally a
 * target and callback with setTargetAndAction, before the view loads. The controller is its own
 * table data source and delegate, text and gesture delegate, rating delegate and comment-request
 * delegate. The inline size methods here fix the layout at two sections per product.
 */
#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "api/requests/order/OrderRequests.h"
#include "shell/BaseViewController.h"
#include "ui/Gestures.h"
#include "ui/TableView.h"
#include "ui/TextView.h"
#include "views/Controls.h"

class Button;
class ImageView;
class Label;
class LQPlaceHolderTextView;

// What is sent for one product: its ids, four ratings and the comment.
struct LQComment {
    QString orderId;
    QString hashId;
    // Every rating starts at 5, so a product whose stars are never touched is sent as "5" in all
    // four.
    float totalComment = 5;
    float productComment = 5;
    float carrigeComment = 5;
    float serverComment = 5;
    QString productId;
    QString productShortName;
    std::optional<QString> commentText;  // none until the comment box is first edited
};

// The head of a product's block: its picture and short name.
class LQGoodCellView : public QWidget {
    Q_OBJECT
public:
    explicit LQGoodCellView(const LQ_OrderItemProductData &product, QWidget *parent = nullptr);
    ImageView *gooodsImageView() const { return m_gooodsImageView; }
    Label *titleLabel() const { return m_titleLabel; }

private:
    ImageView *m_gooodsImageView;
    Label *m_titleLabel;
};

// "确认收货": four star ratings and a comment per product; "发布评价" sends the commented
// products one after another, then thanks the shopper, calls the opener back and closes.
class LanQi_ConfirmReiceptViewController : public BaseViewController,
                                           public TableViewDataSource,
                                           public TableViewDelegate,
                                           public TextViewDelegate,
                                           public GestureRecognizerDelegate,
                                           public LQStarRatingViewDelegate,
                                           public LanqiCommentOrderActionDelegate {
    Q_OBJECT
public:
    using Action = std::function<void(const QVariant &)>;
    // One product's two sections: a 90 head, 4 × 45 rating rows, a 30 caption and a 90 comment row
    // add up to 390. keyboardWasShown scrolls by this height, so it must follow any change to
    // those sizes.
    static constexpr qreal kBlockHeight = 390;

    explicit LanQi_ConfirmReiceptViewController(QWidget *parent = nullptr);
    ~LanQi_ConfirmReiceptViewController() override;

    // Stores a copy of the list; viewDidLoad reads it only once.
    void setDataList(const std::optional<QList<LQ_OrderItemProductData>> &products) { m_dataList = products; }
    void setTargetAndAction(QObject *target, Action action);
    int arrayCount() const { return m_arrayCount; }
    const QList<std::shared_ptr<LQComment>> &commentObjectArray() const { return m_commentObjectArray; }
    // Zero until the publish button is first pressed.
    int sendCount() const { return m_sendCommentArray ? int(m_sendCommentArray->size()) : 0; }
    int requestCount() const { return m_requestCount; }
    TableView *commentTableView() const { return m_commentTableView; }
    Button *commentButton() const { return m_commentButton; }
    // A hash id of an empty JSON object is sent as an empty text.
    static QString sentHashId(const QString &hashId);

    void commentButtonEvent();
    void sendCommentOrderAction(const std::shared_ptr<LQComment> &comment);
    void onCommentOrderActionSuccess() override;
    void onRequestError(const Error &error) override;
    void reLogInWithError(const Error &error) override;
    void newRating(LQStarRatingView *view, float rating) override;
    bool textViewShouldBeginEditing(TextView *textView) override;
    bool textViewShouldChangeTextInRange(TextView *textView, int location, int length,
                                         const QString &replacement) override;
    bool gestureRecognizerShouldReceiveTouch(GestureRecognizer *, QWidget *touchedView) override;
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) override;

    // Each product takes an even section for its ratings and an odd one for its comment.
    int numberOfSectionsInTableView(TableView *) override { return m_arrayCount * 2; }
    // Four rating rows match kRowTitles and the four fields ratingField maps.
    int numberOfRowsInSection(TableView *, int section) override { return section % 2 == 0 ? 4 : 1; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) override {
        return indexPath.section % 2 == 0 ? 45 : 90;
    }
    QWidget *viewForHeaderInSection(TableView *, int section) override;
    qreal heightForHeaderInSection(TableView *, int section) override { return section % 2 == 0 ? 90 : 30; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void keyboardWasShown(const QVariantMap &info);
    void keyboardWasHidden();
    void tapGestureEvent();
    float *ratingField(LQComment &comment, int row) const;

    std::optional<QList<LQ_OrderItemProductData>> m_dataList;
    int m_arrayCount = 0;
    QList<std::shared_ptr<LQComment>> m_commentObjectArray;
    // Empty until the first press; it then holds the commented products in the order they are
    // sent.
    std::optional<QList<std::shared_ptr<LQComment>>> m_sendCommentArray;
    // The index in m_sendCommentArray of the next comment to send.
    int m_requestCount = 0;
    QPointer<LanqiCommentOrderAction> m_commentOrderAction;
    TableView *m_commentTableView = nullptr;
    ImageView *m_bottomBarImageView = nullptr;
    Button *m_commentButton = nullptr;
    // A QPointer, so a text view that has been destroyed reads as null in tapGestureEvent and
    // keyboardWasShown.
    QPointer<TextView> m_selectTextView;
    QPointer<QObject> m_target;
    bool m_hasTarget = false;
    Action m_action;
};
