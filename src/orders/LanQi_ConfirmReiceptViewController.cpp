/*
 * Builds the confirm-receipt screen, where each ordered product gets four star ratings and a
 * comment, and sends the commented products one request at a time. viewDidLoad turns the product
 * list into one shared LQComment per product. The table shows two sections per product: an even
 * one with the product head and four rating rows, and an odd one with the comment box. The rating
 * and text delegates write straight into that product's LQComment, found through the view's tag.
 * Pressing the button collects the commented LQComments into m_sendCommentArray, and each success
 * advances m_requestCount and sends the next one. The last success shows a thanks alert;
 * dismissing it calls the opener's action and pops the screen.
 */
#include "orders/LanQi_ConfirmReiceptViewController.h"

#include "api/LQNetworkingImageView.h"
#include "orders/OrderDetailViews.h"
#include "orders/OrderStatus.h"
#include "platform/Analytics.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "shell/CartBadge.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ViewAnimation.h"
#include "views/LQHelper.h"
#include "views/ScreenRequests.h"
#include "views/SmallViews.h"

namespace {
// Used both as the title and as the Analytics page name, so beginPage and endPage always name the
// same page.
const QString kConfirmReiceptPageName = QStringLiteral("确认收货");
const QString kRatingIdentifier = QStringLiteral("LableAndRateing");
const QString kCommentIdentifier = QStringLiteral("commentCellIdentifier");
// Titles of the four rating rows, indexed by row; ratingField maps the same rows 0–3 to
// totalComment, productComment, carrigeComment and serverComment, so the two orders must stay
// aligned.
const QStringList kRowTitles = {QStringLiteral("总体评价"), QStringLiteral("商品"), QStringLiteral("物流服务"),
                                QStringLiteral("客服/售后")};
// Marks the thanks alert, so alertViewDidDismissWithButtonIndex closes the screen only after that
// alert and not after error alerts shown without a tag.
constexpr int kThanksAlertTag = 1;
}  // namespace

// ---- Product head

LQGoodCellView::LQGoodCellView(const LQ_OrderItemProductData &product, QWidget *parent) : QWidget(parent) {
    // The fixed 90-point height matches heightForHeaderInSection for even sections.
    View::setFrame(this, QRectF(0, 0, 320, 90));
    View::setBackgroundColor(this, Color::whiteColor());
    m_gooodsImageView = new ImageView(this);
    View::setFrame(m_gooodsImageView, QRectF(20, 20, 64, 64));
    m_gooodsImageView->show();
    LQNetworking::setImageWithURLString(m_gooodsImageView, product.dealImageUrl(), LQImageAnimation::fade(0.6));
    m_titleLabel = new Label(this);
    View::setFrame(m_titleLabel, QRectF(90, 30, 200, 30));
    m_titleLabel->setFont(Fonts::system(14));
    m_titleLabel->setTextColor(Color::black());
    m_titleLabel->setBackgroundColor(Color::whiteColor());
    m_titleLabel->setTextAlignment(TextAlignment::Left);
    m_titleLabel->setText(product.deal_short_name());
    m_titleLabel->show();
}

// ---- Screen

LanQi_ConfirmReiceptViewController::LanQi_ConfirmReiceptViewController(QWidget *parent) : BaseViewController(parent) {
    setNibName(QStringLiteral("LanQi_ConfirmReiceptViewController"));
}

// Drops the keyboard observers added in viewDidLoad and cancels the comment request held in
// m_commentOrderAction, which is null if nothing was ever sent.
LanQi_ConfirmReiceptViewController::~LanQi_ConfirmReiceptViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    ScreenRequests::cancelRequest(m_commentOrderAction.data());
}

// m_hasTarget records whether a target was given at all, while m_target is a QPointer, so the
// dismissal handler can also check that the target is still alive before calling m_action.
void LanQi_ConfirmReiceptViewController::setTargetAndAction(QObject *target, Action action) {
    m_target = target;
    m_hasTarget = target != nullptr;
    m_action = std::move(action);
}

// Both the compact and the newline-formatted text of an empty JSON object count as no hash id:
// "{}" becomes an empty QString, while any other text is returned unchanged.
QString LanQi_ConfirmReiceptViewController::sentHashId(const QString &hashId) {
    return hashId == QLatin1String("{}") || hashId == QLatin1String("{\n}") ? QString() : hashId;
}

void LanQi_ConfirmReiceptViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kConfirmReiceptPageName);
    // Restarts at zero because it indexes m_sendCommentArray while publishing.
    m_requestCount = 0;
    // setDataList must be called before the view loads, since the section count and the LQComments
    // are built only here; without a list there are zero sections.
    m_arrayCount = m_dataList ? int(m_dataList->size()) : 0;
    m_commentObjectArray.clear();
    if (m_dataList)
        for (const LQ_OrderItemProductData &line : *m_dataList) {
            // Each product gets its own LQComment, with all ratings at 5 and no text, in
            // m_dataList order, so entry i serves sections 2i and 2i+1.
            auto comment = std::make_shared<LQComment>();
            comment->orderId = line.order_id();
            comment->hashId = line.deal_hash_id();
            comment->productId = line.product_id();
            comment->productShortName = line.deal_short_name();
            m_commentObjectArray << comment;
        }
    const qreal h = qreal(VedUrEroVuzoziva::screenHeight());
    m_commentTableView = new TableView(TableView::Style::Grouped, view());
    m_commentTableView->setObjectName(QStringLiteral("commentTableView"));
    // The table takes the screen height minus 112 and the 50-point bar sits right under it: on a
    // 568-point screen the table is 456 high and the bar spans 456 to 506.
    View::setFrame(m_commentTableView, QRectF(0, 0, 320, h - 112));
    m_commentTableView->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    m_commentTableView->setSeparatorColor(Color::white(238 / 255.0));
    m_commentTableView->setBackgroundView(nullptr);
    m_commentTableView->setBackgroundColor(Color::whiteColor());
    m_commentTableView->setDataSource(this);
    m_commentTableView->setDelegate(this);
    m_commentTableView->show();

    m_bottomBarImageView = new ImageView(view());
    View::setFrame(m_bottomBarImageView, QRectF(0, h - 112, 320, 50));
    View::setBackgroundColor(m_bottomBarImageView, Color::rgb(235, 235, 236));
    m_bottomBarImageView->show();
    m_commentButton = new Button(Button::Type::Custom, view());
    m_commentButton->setObjectName(QStringLiteral("commentButton"));
    // x 95 with width 130 centres the button in the 320-point width; it starts 10 points into the
    // bar.
    View::setFrame(m_commentButton, QRectF(95, h - 102, 130, 35));
    m_commentButton->setBackgroundImage(stretchableImage(Bundle::imageNamed(QStringLiteral("ButtonRedSmall")), 16, 0));
    m_commentButton->setTitle(QStringLiteral("发布评价"));
    m_commentButton->setTitleColor(Color::whiteColor());
    m_commentButton->titleLabel()->setFont(Fonts::system(14));
    m_commentButton->addTarget(this, ControlEvent::TouchUpInside,
                               [this](Control *, const TouchEvent &) { commentButtonEvent(); });
    m_commentButton->show();

    // A tap anywhere ends comment editing; gestureRecognizerShouldReceiveTouch keeps buttons and
    // text views out of it.
    auto *tap = new TapGestureRecognizer(view(), [this](GestureRecognizer *) { tapGestureEvent(); });
    tap->setDelegate(this);

    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Both observers are removed in the destructor.
    center.addObserver(this, Keyboard::WillShowNotification,
                       [this](const Notification &n) { keyboardWasShown(n.userInfo); });
    center.addObserver(this, Keyboard::DidHideNotification, [this](const Notification &) { keyboardWasHidden(); });
}

void LanQi_ConfirmReiceptViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(kConfirmReiceptPageName);
    // Hides the tab bar while this screen shows; the my-orders screen shows it again in its own
    // viewWillAppear.
    if (DuzIvUduvAdivizerev *tabs = CartBadge::mainTabBar()) tabs->hidesTabBar(true, false);
}

void LanQi_ConfirmReiceptViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(kConfirmReiceptPageName);
}

// ---- Table

QWidget *LanQi_ConfirmReiceptViewController::viewForHeaderInSection(TableView *, int section) {
    // Section 2i is product i's head and section 2i+1 the caption above its comment box; for
    // example, section 5 is product 2's caption. QList::value gives a default-constructed product
    // if the index is out of range.
    const int product = section / 2;
    if (section % 2 == 0) return new LQGoodCellView(m_dataList->value(product));
    auto *head = new QWidget;
    View::setFrame(head, QRectF(0, 0, 300, 106));
    auto *label = new Label(head);
    View::setFrame(label, QRectF(15, 0, 270, 30));
    label->setFont(Fonts::system(12));
    label->setTextColor(Color::black());
    label->setTextAlignment(TextAlignment::Left);
    label->setNumberOfLines(0);
    label->setText(QStringLiteral("填写短评"));
    label->show();
    return head;
}

// Rows outside 0–3 give nullptr, and each caller checks for that before reading or writing.
float *LanQi_ConfirmReiceptViewController::ratingField(LQComment &comment, int row) const {
    switch (row) {
    case 0: return &comment.totalComment;
    case 1: return &comment.productComment;
    case 2: return &comment.carrigeComment;
    case 3: return &comment.serverComment;
    default: return nullptr;
    }
}

TableViewCell *LanQi_ConfirmReiceptViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    const int product = indexPath.section / 2;
    LQComment &comment = *m_commentObjectArray.at(product);
    if (indexPath.section % 2 == 0) {
        auto *cell = qobject_cast<LQLableAndRateingCell *>(table->dequeueReusableCell(kRatingIdentifier));
        if (!cell) {
            cell = new LQLableAndRateingCell(kRatingIdentifier);
            // The delegate is set only when the cell is made; a reused cell keeps it.
            cell->ratingControl()->setDelegate(this);
        }
        // Tag and row are rewritten on every showing because a reused cell may have served another
        // product or row; newRating reads both back to find the field.
        View::setTag(cell->ratingControl(), product);
        cell->ratingControl()->setCurrentRow(indexPath.row);
        cell->titleLable()->setText(kRowTitles.value(indexPath.row));
        // Restores the stored rating, so a cell that scrolls away and back shows this product's
        // value and not the reused cell's last one.
        if (float *field = ratingField(comment, indexPath.row)) cell->ratingControl()->setRating(*field);
        return cell;
    }
    TableViewCell *cell = table->dequeueReusableCell(kCommentIdentifier);
    LQPlaceHolderTextView *box = nullptr;
    if (cell) {
        // A reused comment cell already holds its box, which is found by type rather than kept in
        // a field.
        box = cell->findChild<LQPlaceHolderTextView *>();
    } else {
        cell = new TableViewCell(TableViewCell::Style::Default, kCommentIdentifier);
        cell->setAccessoryType(TableViewCell::AccessoryType::None);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->setBackgroundColor(Color::whiteColor());
        box = new LQPlaceHolderTextView(QRectF(5, 0, 290, 70), cell);
        box->setObjectName(QStringLiteral("commentBox"));
        box->setFont(Fonts::system(14));
        box->setTextColor(Color::white(103 / 255.0));
        // The Done key sends "\n", which textViewShouldChangeTextInRange turns into ending the
        // edit.
        box->setReturnKeyType(ReturnKeyType::Done);
        box->setDelegate(this);
        box->setPlaceholder(QStringLiteral("小琪建议您多说说使用后的效果感受，可以使用之后再评论哦~ 建议不少于30字:)"));
        box->show();
    }
    // Each showing writes the product's own text, so a reused box never shows another's.
    View::setTag(box, product);
    // A product never edited shows an empty box with its placeholder.
    box->setText(comment.commentText.value_or(QString()));
    return cell;
}

// ---- Editing

void LanQi_ConfirmReiceptViewController::newRating(LQStarRatingView *view, float rating) {
    const int product = View::tag(view);
    // Tags from cells made for a longer list are ignored rather than indexing past the array.
    if (product < 0 || product >= m_commentObjectArray.size()) return;
    if (float *field = ratingField(*m_commentObjectArray.at(product), view->currentRow())) *field = rating;
}

bool LanQi_ConfirmReiceptViewController::textViewShouldBeginEditing(TextView *textView) {
    // Remembered so that a background tap and keyboardWasShown know which box is active.
    m_selectTextView = textView;
    return true;
}

bool LanQi_ConfirmReiceptViewController::textViewShouldChangeTextInRange(TextView *textView, int location,
                                                                         int length, const QString &replacement) {
    // The Return key ends editing, and no newline is inserted.
    if (replacement == QLatin1String("\n")) {
        textView->resignFirstResponder();
        return false;
    }
    // The callback runs before the view changes, so the new text is rebuilt by hand: "good" with
    // location 4, length 0 and replacement "!" stores "good!". Typing and then erasing leaves
    // commentText set, but empty.
    const int product = View::tag(textView);
    if (product >= 0 && product < m_commentObjectArray.size()) {
        QString text = textView->text();
        text.replace(location, length, replacement);
        m_commentObjectArray.at(product)->commentText = text;
    }
    return true;
}

bool LanQi_ConfirmReiceptViewController::gestureRecognizerShouldReceiveTouch(GestureRecognizer *, QWidget *touched) {
    // Buttons keep their taps; so does the comment box, or a tap into it would end its editing.
    for (QWidget *w = touched; w; w = w->parentWidget())
        if (qobject_cast<Button *>(w) || qobject_cast<TextView *>(w)) return false;
    return true;
}

void LanQi_ConfirmReiceptViewController::tapGestureEvent() {
    if (m_selectTextView) m_selectTextView->resignFirstResponder();
}

void LanQi_ConfirmReiceptViewController::keyboardWasShown(const QVariantMap &info) {
    // No keyboard that covers anything (a desktop's): the list stays where it is.
    const int keyboard = Keyboard::heightIn(info);
    if (keyboard <= 0) return;
    // Without an active box, the first product's block is used.
    const int product = m_selectTextView ? View::tag(m_selectTextView) : 0;
    // Example: on a 568-point screen with a 216-point keyboard, the table shrinks to 568 − 64 −
    // 216 = 288.
    const qreal tableHeight = qreal(VedUrEroVuzoziva::screenHeight()) - 64 - keyboard;
    TableView *table = m_commentTableView;
    ViewAnimation::animate(0.3, [table, tableHeight](ViewAnimation::Changes &c) {
        c.setFrame(table, QRectF(0, 0, 320, tableHeight));
    });
    // Brings the end of the product's block to 50 points above the table's bottom: product 1 with
    // that keyboard gives 2 × 390 − 288 + 50 = 542.
    table->setContentOffset(QPointF(0, (product + 1) * kBlockHeight - tableHeight + 50));
}

void LanQi_ConfirmReiceptViewController::keyboardWasHidden() {
    TableView *table = m_commentTableView;
    // The same height viewDidLoad gives, which puts the table back above the bottom bar.
    const qreal height = qreal(VedUrEroVuzoziva::screenHeight()) - 112;
    ViewAnimation::animate(0.3, [table, height](ViewAnimation::Changes &c) {
        c.setFrame(table, QRectF(0, 0, 320, height));
    });
}

// ---- Publishing

void LanQi_ConfirmReiceptViewController::commentButtonEvent() {
    // Created on the first press and kept afterwards, so later presses add to the same queue.
    if (!m_sendCommentArray) m_sendCommentArray.emplace();
    int missing = 0;
    // Only products whose comment was edited are queued; contains compares the shared pointers, so
    // a second press never queues a product twice.
    for (const std::shared_ptr<LQComment> &comment : m_commentObjectArray) {
        if (!comment->commentText) {
            ++missing;
            continue;
        }
        if (!m_sendCommentArray->contains(comment)) m_sendCommentArray->append(comment);
    }
    // With no products at all, missing and size are both 0, so this alert also shows.
    if (missing == m_commentObjectArray.size()) {
        LQHelper::alertWithTitle(ScreenRequests::kAlertTitle, QStringLiteral("请输入评价内容"));
        return;
    }
    // Some comments missing: it warns but still sends the ones written; for example, 3 products
    // with 2 commented sends 2.
    if (missing > 0) LQHelper::alertWithTitle(ScreenRequests::kAlertTitle, QStringLiteral("你本订单的商品没有评价完"));
    // m_requestCount is never reset here, so after a failed send a new press resumes at the
    // comment that failed, and it does nothing once all have been sent.
    if (!m_sendCommentArray->isEmpty() && m_requestCount < m_sendCommentArray->size()) {
        // Disabled while the chain of requests runs; a success at the end of the queue or an error
        // enables it again.
        m_commentButton->setEnabled(false);
        sendCommentOrderAction(m_sendCommentArray->at(m_requestCount));
    }
}

void LanQi_ConfirmReiceptViewController::sendCommentOrderAction(const std::shared_ptr<LQComment> &comment) {
    LanqiCommentOrderAction *action = ScreenRequests::requestFor(m_commentOrderAction, this);
    startLoading();
    // Written back into the LQComment, so the normalised id is the one kept.
    comment->hashId = sentHashId(comment->hashId);
    // Ratings are sent as whole numbers by truncation: 4.5 goes as "4" and 5 as "5".
    const auto whole = [](float rating) { return QString::number(int(rating)); };
    action->startCommentActionWithOrderID(comment->orderId, comment->hashId, comment->commentText.value_or(QString()),
                                          whole(comment->totalComment), whole(comment->productComment),
                                          whole(comment->carrigeComment), whole(comment->serverComment),
                                          comment->productId, comment->productShortName);
}

void LanQi_ConfirmReiceptViewController::onCommentOrderActionSuccess() {
    stopLoading();
    // Counts the comment just accepted, which also moves the resume point for a later press.
    ++m_requestCount;
    // When the count reaches the queue size, every queued comment has been sent.
    if (m_sendCommentArray && m_requestCount >= m_sendCommentArray->size()) {
        m_commentButton->setEnabled(true);
        ScreenRequests::showAlert(QStringLiteral("感谢您的评价!"), QStringLiteral("确定"), kThanksAlertTag, this);
        return;
    }
    sendCommentOrderAction(m_sendCommentArray->at(m_requestCount));
}

void LanQi_ConfirmReiceptViewController::onRequestError(const Error &error) {
    stopLoading();
    // m_requestCount is not advanced, so the next press retries the comment that failed.
    m_commentButton->setEnabled(true);
    ScreenRequests::showAlert(error.description);
}

void LanQi_ConfirmReiceptViewController::reLogInWithError(const Error &error) {
    BaseViewController::reLogInWithError(error);
    stopLoading();
    // After logging in again the shopper resumes from the comment that was refused.
    m_commentButton->setEnabled(true);
}

void LanQi_ConfirmReiceptViewController::alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) {
    BaseViewController::alertViewDidDismissWithButtonIndex(alert, buttonIndex);
    // Error alerts and any alert other than the thanks alert leave the screen open.
    if (!alert || alert->tag() != kThanksAlertTag) return;
    // The callback gets an empty QVariant and runs only if a target was given and still exists.
    if (m_hasTarget && m_target && m_action) m_action(QVariant());
    if (NavigationController *nav = navigationController()) nav->popViewController(true);
}
