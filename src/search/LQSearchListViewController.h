#pragma once

#include <QList>
#include <QPointer>
#include <QRecursiveMutex>

#include "api/requests/search/SearchRequests.h"
#include "search/CustomSearchView.h"
#include "shell/BaseViewController.h"
#include "ui/Popover.h"
#include "views/SortChoosers.h"

class Button;
class LQPopoverView;

// The products found for a keyword (tag 1) or those one cash coupon may buy (any other tag,
// the keyword then being the coupon's scope id): twenty a page, two cards a row, sorted by the
// chooser behind the navigation bar's sort button.
class LQSearchListViewController : public BaseViewController,
                                   public CustomSearchViewDelegate,
                                   public LQSearchDataRequestRequestDelegate,
                                   public FilterItemSelectedViewDelegate,
                                   public PopoverDelegate {
    Q_OBJECT
public:
    static constexpr int kResultViewTag = 2;

    LQSearchListViewController(const QString &keyWords, int tag, QWidget *parent = nullptr);
    ~LQSearchListViewController() override;

    // The server's sort code of a chooser's sort type ("11" for types outside the table).
    static QString sortCodeOf(int sortType);
    // One process-wide list, made on first use.
    static QList<QVariant> &HashListArray();

    void startRequestMallProductListWithSearchKey(int page, const QString &sortType, int tag);
    void onLQSearchDataRequestSuccessWithData(const LQSearchListData &data) override;
    void onRequestError(const Error &error) override;
    void requestMoreData() override;
    void gotoDetailView(int index) override;

    void showSortPopover();
    void filterItemBeSeleted(const SortItemData &item) override;
    void sortProductListWihtSortType(const SortItemData &item);
    void buttonRequestSortTypeAction(const QString &sortCode);
    void updateSortImageInNavigationBarRightWihtImageName(const QString &imageName);
    void doRefreshLuxury();
    void cancelAllAction();

    QString keyWords() const { return m_keyWords; }
    int tag() const { return m_tag; }
    QString m_str_sortType() const { return m_sortCode; }
    int m_int_sorttype() const { return m_sortType; }
    int m_int_currpage() const { return m_page; }
    int m_totalRow() const { return m_pages; }
    int m_rowNum() const { return m_rows; }
    bool isSearchRequesting() const { return m_isRequesting; }
    const QList<LQSearchItemData> &m_adList_array() const { return m_products; }
    CustomSearchView *m_customview() const { return m_resultView; }
    LQPopoverView *sortPopoverView() const { return m_sortPopover; }
    Button *sortButton() const { return m_sortButton; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidUnload() override;

private:
    void dismissSortPopoverLater();
    void keepOrderAsShown();

    QString m_keyWords;
    int m_tag = 1;
    QString m_sortCode = QStringLiteral("11");
    int m_sortType = 8;
    int m_page = 1;           // the page that arrived last
    int m_requestedPage = 1;  // the page asked last; it becomes m_page only when it arrives
    int m_pageSize = 20;
    int m_rows = 0, m_pages = 0;
    bool m_isRequesting = false;
    // The order of the products shown, which a sort choice that fails falls back to.
    int m_shownSortType = 8;
    QString m_shownSortCode = QStringLiteral("11");
    QString m_shownSortImage = QStringLiteral("NavButtonOrder");
    QString m_sortImage = QStringLiteral("NavButtonOrder");
    bool m_listArrived = false;  // a first page has come (an empty one too)
    QList<LQSearchItemData> m_products;
    QPointer<LQSearchDataRequest> m_request;
    CustomSearchView *m_resultView = nullptr;
    QPointer<LQPopoverView> m_sortPopover;
    QPointer<Button> m_sortButton;
    QRecursiveMutex m_lock;
};
