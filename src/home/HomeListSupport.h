#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "home/HomeDealRules.h"
#include "models/LQ_MallProductDetailData.h"
#include "shell/CartBadge.h"
#include "views/AddToCart.h"
#include "views/EGORefreshTableHeaderView.h"
#include "views/ScreenRequests.h"

class AnimationDelegate;
class DuzIvUduvAdivizerev;
class ImageView;
class KeyframeAnimation;
class LanQi_ProductListTabelCell;
class LanqiCartAddAction;
class LQ_CartAddData;
class ScrollView;
class TableView;
class QWidget;

// The pull-to-refresh of a home list: the header above the table (as tall as the table),
// whether a pull's load runs, and its end. The list forwards its table's scroll reports.
class HomePullToRefresh : public QObject,
                          public EGORefreshTableHeaderDelegate,
                          public EGORefreshTableHeaderLastUpdated {
    Q_OBJECT
public:
    // reload starts the list's load for a pull and answers whether a request went out.
    HomePullToRefresh(TableView *table, std::function<bool()> reload, QObject *parent);
    ~HomePullToRefresh() override;

    EGORefreshTableHeaderView *header() const { return m_header; }
    bool isReloading() const { return m_reloading; }

    // A pull: the list reloads; a pull that sends nothing ends at once.
    void reloadTableViewDataSource();
    // The pull's load answered or failed: the header leaves its loading state on the next turn
    // (after it took it), unless another pull has begun by then. Answers of loads that no pull
    // started end nothing.
    void loadEnded();
    void doneLoadingTableViewData();

    void scrollViewDidScroll(ScrollView *scrollView);
    void scrollViewDidEndDragging(ScrollView *scrollView);

    void egoRefreshTableHeaderDidTriggerRefresh(EGORefreshTableHeaderView *) override;
    bool egoRefreshTableHeaderDataSourceIsLoading(EGORefreshTableHeaderView *) override {
        return m_reloading;
    }
    QDateTime egoRefreshTableHeaderDataSourceLastUpdated(EGORefreshTableHeaderView *) override;

private:
    QPointer<TableView> m_table;
    QPointer<EGORefreshTableHeaderView> m_header;
    std::function<bool()> m_reload;
    bool m_reloading = false;
    int m_pulls = 0;  // tells an earlier pull's late end from the current pull's
};

// What the home tab's lists use of the lower layers under one name: their requests, the
// alerts, the pictures of their product rows, and the add-to-cart road's decision, sound,
// flight and badge.
namespace HomeListSupport {

using ScreenRequests::cancelRequest;
using ScreenRequests::kAlertTitle;
using ScreenRequests::requestFor;
using ScreenRequests::showAlert;

using AddToCart::decideMallAddToCart;
using AddToCart::downloadRowPicture;
using AddToCart::flightDidStop;
using AddToCart::playAddToCartSound;
using AddToCart::showRowBadge;
using AddToCart::showRowPicture;
using AddToCart::startFlight;

using CartBadge::cartAddAnswered;
using CartBadge::mainTabBar;
using CartBadge::setCartBadge;

}  // namespace HomeListSupport
