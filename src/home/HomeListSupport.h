#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "home/HomeDealRules.h"
#include "models/LQ_MallProductDetailData.h"
#include "views/EGORefreshTableHeaderView.h"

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

// What the home tab's lists share: their requests, the alerts, the pictures of their product
// rows, and, when a row puts its product into the cart, the mall product's decision, the
// sound, the flight to the cart tab and the badge.
namespace HomeListSupport {

// The screen's request of a kind: made once as the screen's child, and pointed at the screen
// again on every use, since a cancel cuts its links.
template <class Action>
Action *requestFor(QPointer<Action> &action, QObject *screen) {
    if (!action) {
        action = new Action(screen);
        action->setParent(screen);
    }
    action->setDelegate(screen);
    action->setBaseActionDelegate(screen);
    return action;
}

// Cuts the request's links to its screen and stops its transfer.
template <class Action>
void cancelRequest(Action *action) {
    if (!action) return;
    action->setDelegate(nullptr);
    action->setBaseActionDelegate(nullptr);
    action->cancelRequest();
}

inline const QString kAlertTitle = QStringLiteral("小琪提示");

// The mall product's detail: none when it names no product, else the same steps as a deal
// without the second-kill window ("is_sellable" not "1" is sold out).
std::optional<HomeDealRules::AddToCartDecision> decideMallAddToCart(
    const LQ_MallProductDetailData &detail);

// "小琪提示" with the message and one button; tag 0 means none.
void showAlert(const QString &message, const QString &button = QStringLiteral("确定"), int tag = 0);

DuzIvUduvAdivizerev *mainTabBar();
void setCartBadge(const QString &cartTotalQuantity);
// The cart request's answer: a success sets the badge; a refusal shows the server's message,
// since the flight has already shown the product going in.
void cartAddAnswered(const LQ_CartAddData &data, const LanqiCartAddAction *action);

// The shared product row's badge: the tag picture, hidden without one.
void showRowBadge(LanQi_ProductListTabelCell *cell, const QString &tag);
// The row's picture as the picture setting allows: loaded now, or the stored one (else the
// stand-in) with the download button.
void showRowPicture(LanQi_ProductListTabelCell *cell, const QString &url);
// The download button's load over the placeholder; the button goes once the picture is in.
void downloadRowPicture(LanQi_ProductListTabelCell *cell, const QString &url,
                        const QImage &placeholder);

// "addShopCarAudio" of type "caf", loaded once.
void playAddToCartSound();
// A yellow circle holding the picture of source (with the goods mark over it), flying from
// source's place to the cart tab with delegate hearing the animation. flight holds it from
// before the start: without animations the flight ends inside the call.
void startFlight(ImageView *source, AnimationDelegate *delegate, QPointer<QWidget> &flight);
// The end of an animation the delegate heard: a finished flight of flight shrinks onto the
// cart tab, which bounces (delegate again), and the flight goes away; the end of the bounce
// sets the cart button straight. Clears flight when it was the flight's end.
void flightDidStop(KeyframeAnimation *animation, bool finished, QPointer<QWidget> &flight,
                   AnimationDelegate *delegate);

}  // namespace HomeListSupport
