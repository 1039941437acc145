#include "home/HomeListSupport.h"

#include "api/LQNetworkingImageView.h"
#include "api/requests/cart/CartRequests.h"
#include "platform/Clock.h"
#include "platform/TextNumbers.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/KeyframeAnimation.h"
#include "ui/SoundEffects.h"
#include "ui/TableView.h"
#include "views/LQHelper.h"
#include "views/ProductListCells.h"

HomePullToRefresh::HomePullToRefresh(TableView *table, std::function<bool()> reload,
                                     QObject *parent)
    : QObject(parent), m_table(table), m_reload(std::move(reload)) {
    const qreal height = View::frame(table).height();
    m_header = new EGORefreshTableHeaderView(QRectF(0, -height, table->width(), height), table);
    m_header->setDelegate(this);
    m_header->setParentScrollView(table);
    table->addSubview(m_header, QRectF(0, -height, table->width(), height));
}

HomePullToRefresh::~HomePullToRefresh() {
    if (m_header) m_header->setIsNotShowInScreen(true);
}

void HomePullToRefresh::reloadTableViewDataSource() {
    ++m_pulls;
    m_reloading = true;
    if (!m_reload || !m_reload()) loadEnded();
}

void HomePullToRefresh::loadEnded() {
    if (!m_reloading) return;
    m_reloading = false;
    const int pull = m_pulls;
    performAfterDelay(0, this, [this, pull] {
        if (pull == m_pulls) doneLoadingTableViewData();
    });
}

void HomePullToRefresh::doneLoadingTableViewData() {
    if (m_header) m_header->refreshLastUpdatedDate();
    m_reloading = false;
    if (m_header) m_header->egoRefreshScrollViewDataSourceDidFinishedLoading(m_table);
}

void HomePullToRefresh::scrollViewDidScroll(ScrollView *scrollView) {
    if (m_header) m_header->egoRefreshScrollViewDidScroll(scrollView);
}

void HomePullToRefresh::scrollViewDidEndDragging(ScrollView *scrollView) {
    if (m_header) m_header->egoRefreshScrollViewDidEndDragging(scrollView);
}

void HomePullToRefresh::egoRefreshTableHeaderDidTriggerRefresh(EGORefreshTableHeaderView *) {
    reloadTableViewDataSource();
}

QDateTime HomePullToRefresh::egoRefreshTableHeaderDataSourceLastUpdated(
    EGORefreshTableHeaderView *) {
    return QDateTime::fromSecsSinceEpoch(qint64(Clock::current().now()));
}

namespace HomeListSupport {

std::optional<HomeDealRules::AddToCartDecision> decideMallAddToCart(
    const LQ_MallProductDetailData &detail) {
    if (detail.product_id().isEmpty()) return std::nullopt;
    // A mall product decides as a deal without a second-kill window whose status says sold out
    // when it is not sellable.
    const QJsonObject asDeal{
        {QStringLiteral("size"), detail.m_Dictionary().value(QStringLiteral("size"))},
        {QStringLiteral("status"), detail.is_sellable() == QLatin1String("1") ? "1" : "2"}};
    return HomeDealRules::decideAddToCart(LQ_DealProductData(asDeal), 0);
}

void showAlert(const QString &message, const QString &button, int tag) {
    auto *alert = new AlertView(kAlertTitle, message, nullptr, button);
    if (tag != 0) alert->setTag(tag);
    alert->show();
}

DuzIvUduvAdivizerev *mainTabBar() {
    VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    return app ? app->mviewController() : nullptr;
}

void setCartBadge(const QString &cartTotalQuantity) {
    if (DuzIvUduvAdivizerev *tabs = mainTabBar())
        tabs->setBadgeNumber(TextNumbers::intValue(cartTotalQuantity));
}

void cartAddAnswered(const LQ_CartAddData &data, const LanqiCartAddAction *action) {
    if (data.result() == QLatin1String("success")) {
        setCartBadge(data.cart_total_quantity());
        return;
    }
    const QString reason = action ? action->retMessage() : QString();
    if (!reason.trimmed().isEmpty()) showAlert(reason);
}

void showRowBadge(LanQi_ProductListTabelCell *cell, const QString &tag) {
    if (tag.isEmpty()) {
        cell->m_imageview_back()->hide();
        return;
    }
    LQNetworking::setImageWithURLString(cell->m_imageview_back(), tag, LQImageAnimation::fade(0.6));
    cell->m_imageview_back()->show();
}

void showRowPicture(LanQi_ProductListTabelCell *cell, const QString &url) {
    const bool now = ProductListCells::mayLoadPicture(url);
    cell->m_downpicBtn()->setVisible(!now);
    if (now)
        LQNetworking::setImageWithURLString(
            cell->m_imageview_info(), url,
            Extend::noCacheImageNamed(QStringLiteral("com_load_100x100.png")).toImage(),
            LQImageAnimation::fade(0.6));
    else
        LQNetworking::setCacheImageWithURLString(
            cell->m_imageview_info(), url,
            Extend::noCacheImageNamed(QStringLiteral("detailapp100x100.png")).toImage());
}

void downloadRowPicture(LanQi_ProductListTabelCell *cell, const QString &url,
                        const QImage &placeholder) {
    QPointer<Button> button = cell->m_downpicBtn();
    LQNetworking::setImageWithURLString(cell->m_imageview_info(), url, placeholder,
                                        LQImageAnimation::fade(0.6),
                                        [button](const auto &, const auto &, const QImage &) {
                                            if (button) button->hide();
                                        },
                                        {});
}

void playAddToCartSound() {
    LQAudioManagement::sharedManager().playAudio(QStringLiteral("addShopCarAudio"),
                                                 QStringLiteral("caf"));
    LQAudioManagement::sharedManager().playSound(QStringLiteral("addShopCarAudio"));
}

void startFlight(ImageView *source, AnimationDelegate *delegate, QPointer<QWidget> &flight) {
    if (!source) return;
    QWidget *key = LSAdditional::keyView();
    if (!key) key = source->window();
    const QSizeF size = View::frame(source).size();
    auto *view = new QWidget(key);
    View::setFrame(view, QRectF(source->mapTo(key, QPoint(0, 0)), size));
    View::setBackgroundColor(view, Color::rgb(255, 255, 0));
    View::setCornerRadius(view, size.height() / 2 - 8);
    auto *picture = new ImageView(source->image(), view);
    View::setFrame(picture, QRectF(0, 0, 100, 100));
    auto *mark = new ImageView(Bundle::imageNamed(QStringLiteral("CartAnimationGoodsImage")), view);
    View::setFrame(mark, QRectF(0, 0, 100, 100));
    view->show();
    view->raise();
    flight = view;
    LQHelper::goodsAddToCartAnimation(view, delegate);
}

void flightDidStop(KeyframeAnimation *animation, bool finished, QPointer<QWidget> &flight,
                   AnimationDelegate *delegate) {
    QObject *animated =
        animation ? animation->value(QStringLiteral("imageViewBeingAnimated")).value<QObject *>()
                  : nullptr;
    if (flight && animated == flight.data()) {
        if (finished) {
            const QRectF rect = animation->value(QStringLiteral("parabolaRect")).toRectF();
            View::setFrame(flight, QRectF(rect.x() + rect.width() - 10,
                                          rect.y() + rect.height() - 10, 20, 20));
            if (QWidget *cart = LQHelper::cartTabButton())
                LQHelper::tabBarBuyButtonAnimation(cart, delegate);
        }
        flight->hide();
        flight->deleteLater();
        flight = nullptr;
    } else if (QWidget *cart = LQHelper::cartTabButton()) {
        View::setTransform(cart, QTransform());
    }
}

}  // namespace HomeListSupport
