/*
 * Shows the shopper's liked products in a table and keeps a small file mapping product ids to a
 * liked flag. The list comes from LQMyLikeListRequest: each answer's rows are appended to m_likes,
 * and its page number and count choose the table footer. Scrolling asks ListPaging for a further
 * page. Each cell's subscribe button and picture carry their row as a tag, so button taps, image
 * callbacks, alerts and request answers all find their item by index into m_likes. Removal runs
 * through a confirm alert, the remove request, changeLike and deletion of the row. Subscribing
 * runs through LanqiSubscribeAction and sets the row's subscribe_type to "1".
 */
#include "account/LQMyLikeListViewController.h"

#include <QPainter>

#include "account/LQLineLabel.h"
#include "account/ListPaging.h"
#include "api/LQNetworkingImageView.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/Analytics.h"
#include "platform/AppPaths.h"
#include "platform/Fonts.h"
#include "platform/PropertyList.h"
#include "shell/CartBadge.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/AlertView.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "views/ScreenRequests.h"

namespace {

// The same identifier is used to dequeue and to create, so a reused cell is always an
// LQMyLikeListViewCell.
const QString kMyLikeListCellIdentifier = QStringLiteral("likeTableViewCellIdentifier");
// Every like arrives as one page.
constexpr int kRowsPerPage = 1000000;
constexpr qreal kRowPitch = 121;  // rows are 120 high; paging counts with 121

// QString::toInt yields 0 for empty or non-numeric text, so a missing page count reads as 0.
int wholeNumber(const QString &text) { return text.toInt(); }

}  // namespace

// ---- LQMyLikeListViewCell

LQMyLikeListViewCell::LQMyLikeListViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    QWidget *content = contentView();
    // All parts are children of the content view and take fixed positions in the 120-high row.
    m_goodsImageView = new LQTouchImageView(QRectF(10, 10, 100, 100), content);
    m_goodsImageView->setObjectName(QStringLiteral("goodsImageView"));
    m_titleLabel = new Label(content);
    View::setFrame(m_titleLabel, QRectF(120, 12, 190, 40));
    m_titleLabel->setNumberOfLines(2);
    m_titleLabel->setFont(Fonts::system(14));
    m_titleLabel->setTextColor(Color::black());
    // The liked-product record carries no price: the two price labels stay empty.
    m_currentPriceLabel = new Label(content);
    View::setFrame(m_currentPriceLabel, QRectF(120, 56, 80, 21));
    m_currentPriceLabel->setFont(Fonts::boldSystem(16));
    m_currentPriceLabel->setTextColor(Color::rgb(237, 20, 91));
    m_cosePriceLabel = new LQLineLabel(content);
    View::setFrame(m_cosePriceLabel, QRectF(205, 56, 80, 21));
    m_cosePriceLabel->setFont(Fonts::system(12));
    m_cosePriceLabel->setTextColor(Color::white(153.0 / 255));
    m_myLikeSaleImage = new ImageView(content);
    m_myLikeSaleImage->setObjectName(QStringLiteral("myLikeSaleImage"));
    const QPixmap sale = Bundle::imageNamed(QStringLiteral("myLike_sale"));
    // Without the image the badge keeps a 36 by 16 frame.
    const QSizeF saleSize = sale.isNull() ? QSizeF(36, 16) : pointSize(sale);
    View::setFrame(m_myLikeSaleImage, QRectF(120, 84, saleSize.width(), saleSize.height()));
    m_subscribeButton = new Button(Button::Type::Custom, content);
    m_subscribeButton->setObjectName(QStringLiteral("subscribeButton"));
    View::setFrame(m_subscribeButton, QRectF(236, 78, 70, 28));
    m_subscribeButton->titleLabel()->setFont(Fonts::boldSystem(13));
    m_subscribeButton->setTitleColor(Color::rgb(80, 80, 80));
    // The greyer disabled title is what subscribed rows show, as cellForRowAtIndexPath disables
    // their button.
    m_subscribeButton->setTitleColor(Color::rgb(170, 170, 170), ControlState::Disabled);
}

void LQMyLikeListViewCell::paintEvent(QPaintEvent *event) {
    // Drawn after the base paint so the line lies on top; it takes the place of the table
    // separators that viewDidLoad turns off.
    TableViewCell::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Color::rgb(240, 240, 240), 1));
    painter.drawLine(QLineF(0, height(), width(), height()));
}

// ---- LQMyLikeListViewController

LQMyLikeListViewController::LQMyLikeListViewController(QWidget *parent) : BaseViewController(parent) {}

LQMyLikeListViewController::~LQMyLikeListViewController() {
    // Delegates are cleared before cancelling, so an answer arriving during destruction is not
    // delivered to this object.
    if (m_listRequest) {
        m_listRequest->setDelegate(nullptr);
        ScreenRequests::cancelRequest(m_listRequest.data());
    }
    if (m_addToMyLikeRequest) {
        m_addToMyLikeRequest->setActionDelegate(nullptr);
        m_addToMyLikeRequest->setBaseActionDelegate(nullptr);
        m_addToMyLikeRequest->cancelRequest();
    }
    // Called even when no subscribe action was ever made; the pointer passed is then null.
    ScreenRequests::cancelRequest(m_subscribeAction.data());
}

QString LQMyLikeListViewController::favouritesPath() {
    return AppPaths::documents() + QStringLiteral("/isFav.txt");
}

void LQMyLikeListViewController::changeLike(const QString &productID, const QString &type) {
    // A missing or unreadable file gives an empty map, so the first change creates the file.
    const std::optional<QVariant> stored = PropertyList::readFile(favouritesPath());
    QVariantMap entries = stored ? stored->toMap() : QVariantMap();
    // Insert replaces an earlier entry for the same id, so each product keeps one type; "0" is
    // written when a like is removed.
    entries.insert(productID, type);
    // Written whole through a save file: an interrupted write keeps the previous likes.
    PropertyList::writeFile(favouritesPath(), entries, false);
}

void LQMyLikeListViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("我的收藏"));
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarView(UIBarButtonItem_Additionals::backbarButtonItemWithTarget(
        this, [this] { backsNextControllerEvent(); }));
    // Paging state is reset on each load, so the list starts at page 1 with no rows.
    m_subscribeRow = -1;
    m_ifFirstRequest = true;
    m_currentRowIndex = 0;
    m_likes.clear();
    m_currentPage = 1;

    m_table = new TableView(TableView::Style::Plain, this);
    m_table->setObjectName(QStringLiteral("myLikeListTableView"));
    View::setFrame(m_table, QRectF(0, 0, 320, VedUrEroVuzoziva::screenHeight() - 112));
    m_table->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_table->setBackgroundColor(Color::whiteColor());
    // Data source and delegate are set before the first request, which is sent last.
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    sendMyLikeListRequest();
}

void LQMyLikeListViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(QStringLiteral("我的收藏"));
    if (DuzIvUduvAdivizerev *tabs = CartBadge::mainTabBar()) tabs->hidesTabBar(false, true);
}

void LQMyLikeListViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(QStringLiteral("我的收藏"));
}

void LQMyLikeListViewController::backsNextControllerEvent() {
    if (NavigationController *nav = navigationController()) nav->popViewController(true);
}

void LQMyLikeListViewController::sendMyLikeListRequest() {
    // The request is made once and reused; with this as parent it goes with the controller, and
    // the QPointer turns null if it is deleted first.
    if (!m_listRequest) {
        m_listRequest = new LQMyLikeListRequest(this);
        m_listRequest->setParent(this);
    }
    m_listRequest->setDelegate(this);
    m_listRequest->setBaseActionDelegate(this);
    startLoading();
    // Set before the request starts so scroll events during loading do not ask for another page.
    m_requesting = true;
    // With this page size the first answer carries all likes.
    m_listRequest->startMyLikeListRequestWithCurrPage(m_currentPage, kRowsPerPage);
}

QWidget *LQMyLikeListViewController::loadingFooter() { return ListPaging::loadingFooter(m_tableFootView); }

QWidget *LQMyLikeListViewController::emptyFooter() const {
    return ListPaging::emptyNote(QStringLiteral("还没有收藏的商品！"));
}

void LQMyLikeListViewController::requestMyLikeListSuccess(const LQMyLike &data) {
    stopLoading();
    m_requesting = false;
    // Rows are appended, so each further page adds below the earlier ones.
    m_likes << data.rows();
    m_totalPages = wholeNumber(data.pageCount());
    m_currentPage = wholeNumber(data.pageNumber());
    // Page 1 of 1 removes the footer; page 1 of 3 shows the loading footer; a count of 0 from
    // empty text matches neither and leaves the footer as it was.
    if (m_currentPage == m_totalPages)
        m_table->setTableFooterView(nullptr);
    else if (m_currentPage < m_totalPages)
        m_table->setTableFooterView(loadingFooter());
    if (m_ifFirstRequest) {
        m_table->reloadData();
        // The empty note is only for the first load and is set after the reload so it follows the
        // empty table.
        if (m_likes.isEmpty()) m_table->setTableFooterView(emptyFooter());
    } else {
        // A following page shows at once: a reload left for the drag past the table's end
        // would never come for the last page, as nothing is asked after it.
        m_table->reloadData();
    }
}

void LQMyLikeListViewController::onRequestError(const Error &error) {
    stopLoading();
    // A failed list request lets the list ask again; the list itself stays as it was.
    if (m_listRequest && !m_listRequest->isRequesting()) m_requesting = false;
    ScreenRequests::showAlert(error.description);
}

void LQMyLikeListViewController::scrollViewDidScroll(ScrollView *scrollView) {
    // Only the likes table drives paging.
    if (scrollView != m_table) return;
    const int page =
        ListPaging::pageToAsk(m_table, kRowPitch, m_currentRowIndex, m_currentPage, m_totalPages, m_requesting);
    // 0 means there is no page to ask for yet.
    if (page == 0) return;
    m_currentPage = page;
    // Later loads skip the empty note.
    m_ifFirstRequest = false;
    sendMyLikeListRequest();
}

TableViewCell *LQMyLikeListViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    // qobject_cast gives null for any other cell type, and a new cell is made.
    auto *cell = qobject_cast<LQMyLikeListViewCell *>(table->dequeueReusableCell(kMyLikeListCellIdentifier));
    if (!cell) {
        // Set up once per new cell; the button's handler reads the tag at tap time, so a reused
        // cell reports the row it shows now.
        cell = new LQMyLikeListViewCell(kMyLikeListCellIdentifier);
        cell->setBackgroundColor(Color::whiteColor());
        cell->subscribeButton()->setBackgroundImage(
            stretchableImage(Bundle::imageNamed(QStringLiteral("ButtonGreySmall")), 16, 0));
        auto *selected = new QWidget;
        selected->resize(320, 120);
        View::setBackgroundColor(selected, Color::rgb(245, 245, 245));
        cell->setSelectedBackgroundView(selected);
        Button *button = cell->subscribeButton();
        button->addTarget(this, ControlEvent::TouchUpInside,
                          [this, button](Control *, const TouchEvent &) { subscribeButton(View::tag(button)); });
    }
    // A row outside m_likes gets the cell unfilled.
    if (indexPath.row < 0 || indexPath.row >= m_likes.size()) return cell;
    const LQMyLikeItemData &like = m_likes.at(indexPath.row);

    LQTouchImageView *picture = cell->goodsImageView();
    // Cleared first so a reused cell stops waiting on the picture of its earlier row.
    picture->setDelegate(nullptr);
    View::setTag(picture, indexPath.row);
    // When pictures are on, the image loads with a fade. Otherwise only a cached image is set, and
    // for an uncached one the controller becomes the delegate so that imageViewStoppedTracking
    // loads it.
    if (YKUserInfoUtility::shareData()->m_userDataInfo()->isOpenPic()) {
        LQNetworking::setImageWithURLString(picture, like.img(),
                                            Bundle::imageNamed(QStringLiteral("com_load_100x100")).toImage(),
                                            LQImageAnimation::fade(0.6));
    } else {
        if (!LQNetworking::isCacheWithURLString(like.img())) picture->setDelegate(this);
        LQNetworking::setCacheImageWithURLString(picture, like.img(),
                                                 Bundle::imageNamed(QStringLiteral("detailapp100x100")).toImage());
    }
    cell->titleLabel()->setTextColor(Color::black());
    cell->titleLabel()->setText(like.name());

    Button *button = cell->subscribeButton();
    // Only "0" counts as not yet subscribed; any other value shows the subscribed title on a
    // disabled button.
    const bool open = like.subscribe_type() == QLatin1String("0");
    button->setTitle(open ? QStringLiteral("订阅") : QStringLiteral("已订阅"));
    // Disabled rows need the title for that state as well.
    button->setTitle(open ? QStringLiteral("订阅") : QStringLiteral("已订阅"), ControlState::Disabled);
    button->setEnabled(open);
    View::setTag(button, indexPath.row);

    // Only "1" shows the sale badge; a hidden badge also has its image cleared.
    const bool onSale = like.sale_type() == QLatin1String("1");
    cell->myLikeSaleImage()->setImage(onSale ? Bundle::imageNamed(QStringLiteral("myLike_sale")) : QPixmap());
    cell->myLikeSaleImage()->setVisible(onSale);
    return cell;
}

void LQMyLikeListViewController::imageViewStoppedTracking(LQTouchImageView *view) {
    // The tag is the row set in cellForRowAtIndexPath.
    const int row = View::tag(view);
    if (row < 0 || row >= m_likes.size()) return;
    // Guarded so the completion does nothing if the view is gone; clearing the delegate after
    // loading makes the picture load only once.
    QPointer<LQTouchImageView> picture = view;
    LQNetworking::setImageWithURLString(
        view, m_likes.at(row).img(), Bundle::imageNamed(QStringLiteral("com_load_100x100")).toImage(),
        LQImageAnimation::fade(0.6),
        [picture](const auto &, const auto &, const QImage &) {
            if (picture) picture->setDelegate(nullptr);
        },
        nullptr);
}

void LQMyLikeListViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_likes.size()) return;
    // Kept as a copy, so the item stays as it was for the rest of the call.
    const LQMyLikeItemData like = m_likes.at(indexPath.row);
    // Anything but sale_type "1" shows a text note for 2 seconds and opens nothing.
    if (like.sale_type() != QLatin1String("1")) {
        ProgressHUD *hud = ProgressHUD::showHUDAddedTo(this, true);
        hud->setMode(ProgressHUD::Text);
        hud->setLabelText(QStringLiteral("该商品已售完"));
        hud->setMargin(10);
        hud->setYOffset(150);
        hud->setRemoveFromSuperViewOnHide(true);
        hud->hide(true, 2);
        return;
    }
    // A like with hash_id "a1" opens as a deal with "a1"; one with an empty hash_id opens from the
    // mall with its product id.
    const bool deal = !like.hash_id().isEmpty();
    if (NavigationController *nav = navigationController())
        nav->pushViewController(
            ScreenRegistry::make(QStringLiteral("LanQiProductDetailViewController"),
                                 {{QStringLiteral("nibName"), QStringLiteral("LanQiProductDetailViewController")},
                                  {QStringLiteral("hashId"), deal ? like.hash_id() : like.product_id()},
                                  {QStringLiteral("pageSource"), deal ? QStringLiteral("deal") : QStringLiteral("mall")},
                                  {QStringLiteral("categoryType"), QStringLiteral("product")},
                                  {QStringLiteral("fromeDetail"), false},
                                  {QStringLiteral("frome"), QStringLiteral("0")},
                                  {QStringLiteral("m_fromController"), QVariant::fromValue<QObject *>(this)},
                                  {QStringLiteral("m_product_id"), like.product_id()}}),
            true);
}

void LQMyLikeListViewController::commitEditingStyle(TableView *, TableViewCellEditingStyle style,
                                                    const IndexPath &indexPath) {
    if (style != TableViewCellEditingStyle::Delete) return;
    // The row is kept for the removal answer; the alert's tag carries it too, and its confirm
    // button has index 1.
    m_selectRow = indexPath.row;
    auto *alert = new AlertView(ScreenRequests::kAlertTitle, QStringLiteral("真的不收藏我了吗?"), this,
                                QStringLiteral("取消"), {QStringLiteral("确定")});
    alert->setTag(indexPath.row);
    alert->show();
}

void LQMyLikeListViewController::requestAddToMyLikeSuccess(const QJsonObject &envelope) {
    stopLoading();
    // Only a result of "1" removes the row; a JSON number 1 also reads as "1".
    if (envelope.value(QStringLiteral("result")).toVariant().toString() != QLatin1String("1")) return;
    if (m_selectRow < 0 || m_selectRow >= m_likes.size()) return;
    changeLike(m_likes.at(m_selectRow).product_id(), QStringLiteral("0"));
    // The item leaves m_likes before deleteRowsAtIndexPaths, so the row count matches when the
    // table asks.
    m_likes.removeAt(m_selectRow);
    m_table->deleteRowsAtIndexPaths({IndexPath{0, m_selectRow}}, TableView::RowAnimation::Fade);
}

void LQMyLikeListViewController::subscribeButton(int row) {
    if (row < 0 || row >= m_likes.size()) return;
    // Remembered for the answer, which carries no row.
    m_subscribeRow = row;
    ScreenRequests::requestFor(m_subscribeAction, this);
    startLoading();
    m_subscribeAction->startSubscribeActionWithProductID(m_likes.at(row).product_id());
}

void LQMyLikeListViewController::onSubscribeActionSuccessWithData(const LQ_CommonResultData &data) {
    stopLoading();
    const QString result = data.retResult();
    // An alert shows for every result; need_mobile gets kNeedMobileTag and every other result gets
    // kReachLimitTag, so dismissing it never reaches the removal path.
    const int tag = result == QLatin1String("need_mobile") ? kNeedMobileTag : kReachLimitTag;
    ScreenRequests::showAlert(data.retMessage(), QStringLiteral("确定"), tag, this);
    // These two results leave the row unchanged.
    if (result == QLatin1String("reach_limit") || result == QLatin1String("need_mobile")) return;
    if (m_subscribeRow < 0 || m_subscribeRow >= m_likes.size()) return;
    LQMyLikeItemData &like = m_likes[m_subscribeRow];
    // The row's dictionary is copied, changed and written back; after the reload the row shows as
    // subscribed with a disabled button.
    QJsonObject changed = like.m_Dictionary();
    changed.insert(QStringLiteral("subscribe_type"), QStringLiteral("1"));
    like.setM_Dictionary(changed);
    m_table->reloadRowsAtIndexPaths({IndexPath{0, m_subscribeRow}}, TableView::RowAnimation::Fade);
}

void LQMyLikeListViewController::alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) {
    // The need-mobile alert opens the subscription settings screen whichever button was pressed.
    if (alert->tag() == kNeedMobileTag) {
        if (NavigationController *nav = navigationController())
            nav->pushViewController(
                ScreenRegistry::make(QStringLiteral("LanQi_SubscribeSetViewController"),
                                     {{QStringLiteral("nibName"), QStringLiteral("LanQi_SubscribeSetViewController")}}),
                true);
        return;
    }
    // Reach-limit alerts end here; a removal alert acts only on button 1, the confirm button.
    if (alert->tag() == kReachLimitTag || buttonIndex != 1) return;
    // For removal alerts the tag is the row from commitEditingStyle.
    const int row = alert->tag();
    if (row < 0 || row >= m_likes.size()) return;
    if (!m_addToMyLikeRequest) {
        m_addToMyLikeRequest = new LQAddToMyLikeRequest(this);
        m_addToMyLikeRequest->setParent(this);
    }
    // Delegates are set again on each send, as on the list request.
    m_addToMyLikeRequest->setActionDelegate(this);
    m_addToMyLikeRequest->setBaseActionDelegate(this);
    startLoading();
    m_addToMyLikeRequest->startRemoveFromeMyLikeListRequestWithProductId(m_likes.at(row).product_id());
}
