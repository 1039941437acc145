/*
 * Declares the liked-product cell and the screen that lists liked products. The screen acts as
 * table data source, editing source and delegate, as picture delegate, and as delegate of the
 * list, removal and subscribe requests. All their callbacks therefore land on one object that
 * shares m_likes and its row indices.
 */
#pragma once

#include <QList>
#include <QPointer>

#include "api/requests/lottery/LotteryRequests.h"
#include "api/requests/subscription/SubscriptionRequests.h"
#include "models/LQMyLikeItemData.h"
#include "shell/BaseViewController.h"
#include "ui/Button.h"
#include "ui/TableView.h"
#include "views/SmallViews.h"

class ImageView;
class LQLineLabel;

// One liked product: picture, name, the sale badge and the SMS-reminder button.
class LQMyLikeListViewCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LQMyLikeListViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    LQTouchImageView *goodsImageView() const { return m_goodsImageView; }
    Label *titleLabel() const { return m_titleLabel; }
    Label *currentPriceLabel() const { return m_currentPriceLabel; }
    LQLineLabel *cosePriceLabel() const { return m_cosePriceLabel; }
    ImageView *myLikeSaleImage() const { return m_myLikeSaleImage; }
    Button *subscribeButton() const { return m_subscribeButton; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Each part is made in the constructor as a child of the content view.
    LQTouchImageView *m_goodsImageView;
    Label *m_titleLabel;
    Label *m_currentPriceLabel;
    LQLineLabel *m_cosePriceLabel;
    ImageView *m_myLikeSaleImage;
    Button *m_subscribeButton;
};

// "我的收藏": every liked product in one page; a tap opens a product on sale, a swipe removes
// the like after a confirmation, the reminder button subscribes the product for SMS reminders.
class LQMyLikeListViewController : public BaseViewController,
                                   public TableViewDataSource,
                                   public TableViewEditingDataSource,
                                   public TableViewDelegate,
                                   public LQTouchImageViewDelegate,
                                   public LQMyLikeListRequestDelegate,
                                   public LQAddToMyLikeRequestDelegate,
                                   public LanqiSubscribeActionDelegate {
    Q_OBJECT
public:
    // Far above any row index, so alertViewDidDismissWithButtonIndex can tell subscribe-result
    // alerts from removal alerts, which carry their row as the tag.
    static constexpr int kReachLimitTag = 88888;
    static constexpr int kNeedMobileTag = 99999;

    explicit LQMyLikeListViewController(QWidget *parent = nullptr);
    ~LQMyLikeListViewController() override;

    TableView *myLikeListTableView() const { return m_table; }
    const QList<LQMyLikeItemData> &myLikeGoodsArray() const { return m_likes; }
    int currentPage() const { return m_currentPage; }
    int totalGoodsPages() const { return m_totalPages; }
    // True from sending the list request until its answer, or an error while it is no longer
    // running.
    bool requeseType() const { return m_requesting; }
    LQMyLikeListRequest *myLikeListRequest() const { return m_listRequest; }

    // The favourites file in the documents folder, product id -> "1" or "0".
    static QString favouritesPath();
    // Sets one product's entry in the favourites file and keeps every other entry.
    static void changeLike(const QString &productID, const QString &type);

    void sendMyLikeListRequest();
    void subscribeButton(int row);
    void backsNextControllerEvent() override;

    void requestMyLikeListSuccess(const LQMyLike &data) override;
    void requestAddToMyLikeSuccess(const QJsonObject &envelope) override;
    void onSubscribeActionSuccessWithData(const LQ_CommonResultData &data) override;
    void onRequestError(const Error &error) override;
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) override;
    void imageViewStoppedTracking(LQTouchImageView *view) override;

    // A single section whose row count follows m_likes.
    int numberOfRowsInSection(TableView *, int) override { return int(m_likes.size()); }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    // Fixed at 120, while paging counts rows as 121 high.
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 120; }
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void commitEditingStyle(TableView *table, TableViewCellEditingStyle style, const IndexPath &indexPath) override;
    void scrollViewDidScroll(ScrollView *scrollView) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QWidget *loadingFooter();
    QWidget *emptyFooter() const;

    TableView *m_table = nullptr;
    QList<LQMyLikeItemData> m_likes;
    int m_currentPage = 1;
    int m_totalPages = 0;
    QPointer<QWidget> m_tableFootView;
    // True until scrolling asks for a further page; only the first load can show the empty note.
    bool m_ifFirstRequest = true;
    bool m_requesting = false;
    // Passed to ListPaging::pageToAsk with the paging state.
    int m_currentRowIndex = 0;
    // -1 while no subscribe answer is awaited.
    int m_subscribeRow = -1;
    // The row whose removal answer is awaited.
    int m_selectRow = -1;
    // Guarded pointers turn null when their request is deleted, and the destructor checks them
    // before use.
    QPointer<LQMyLikeListRequest> m_listRequest;
    QPointer<LQAddToMyLikeRequest> m_addToMyLikeRequest;
    QPointer<LanqiSubscribeAction> m_subscribeAction;
};
