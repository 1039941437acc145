/*
 * Runs a table's pull-to-refresh header. The constructor puts a header as tall as the table just
 * above the table's top. When the header triggers, reloadTableViewDataSource counts the pull and
 * runs the list's reload callback. loadEnded then brings the header back on the next turn of the
 * event loop. m_pulls is shared by these steps, so a deferred end only finishes the pull that
 * scheduled it. Scroll reports reach the header only through scrollViewDidScroll and
 * scrollViewDidEndDragging.
 */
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
    // The header spans from minus the table's height up to 0. With a 400-point table it covers y
    // -400 to 0, so it shows only while the table is pulled down.
    const qreal height = View::frame(table).height();
    m_header = new EGORefreshTableHeaderView(QRectF(0, -height, table->width(), height), table);
    m_header->setDelegate(this);
    m_header->setParentScrollView(table);
    table->addSubview(m_header, QRectF(0, -height, table->width(), height));
}

HomePullToRefresh::~HomePullToRefresh() {
    // m_header is a guarded pointer, so a header already destroyed along with its table is
    // skipped.
    if (m_header) m_header->setIsNotShowInScreen(true);
}

void HomePullToRefresh::reloadTableViewDataSource() {
    ++m_pulls;
    m_reloading = true;
    // An empty callback, or one that answers false, means no answer will come, so the pull is
    // ended here instead of leaving the header loading.
    if (!m_reload || !m_reload()) loadEnded();
}

void HomePullToRefresh::loadEnded() {
    // Only a load that a pull started ends it. A second call for the same pull returns here
    // because m_reloading is already false.
    if (!m_reloading) return;
    m_reloading = false;
    // The pull number is captured. If pull 3 ends and pull 4 begins before the deferred call runs,
    // m_pulls is 4 and differs from the captured 3, so the header stays loading for pull 4.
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
    // The header's last-updated stamp is the clock's current time in whole seconds, not the time
    // the data arrived.
    return QDateTime::fromSecsSinceEpoch(qint64(Clock::current().now()));
}

