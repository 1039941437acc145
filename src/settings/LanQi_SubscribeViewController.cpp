/*
 * Runs the "我的订阅" list of products with SMS reminders. On load it asks for page 1 with the list
 * hidden; each answer appends rows and sets the footer to a zero-high view, a loading line or the
 * no-goods picture with "去逛逛". The first answer also fills the head view's tip, drawn by an
 * LQSubscribeRichTextView from markup whose style tags colour parts of it. Scrolling asks for
 * later pages as rows pass fixed points. A cancel goes from the row's button tag to a confirm
 * alert, the cancel request, a result alert and the removal of the row by product id. The settings
 * screen's YK_SUBSCRIBESET_SUCCESS notice starts everything over at page 1.
 */
#include "settings/LanQi_SubscribeViewController.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>

#include "api/LQNetworkingImageView.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/Analytics.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ViewExtensions.h"
#include "views/LQHelper.h"
#include "views/ScreenRequests.h"
#include "views/ShownValues.h"

namespace {
const QString kSubscribePageName = QStringLiteral("我的订阅");
const QString kSubscribeCellIdentifier = QStringLiteral("subscribeViewCell");
const QString kSubscribeSetSuccessNotice = QStringLiteral("YK_SUBSCRIBESET_SUCCESS");
// Rows per step in scrollViewDidScroll: a page is asked for when the furthest row passed is 2 past
// a multiple of this.
constexpr int kSubscribePrefetchRows = 20;

// Screen height less 152, as on the settings screen; the table sits 40 down, under the head view.
qreal subscribeListTableHeight() { return VedUrEroVuzoziva::screenHeight() - 152; }
}  // namespace

// ---- LQSubscribeRichTextView

LQSubscribeRichTextView::LQSubscribeRichTextView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    // Transparent to the mouse so clicks reach the widgets beneath; the view only draws.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // No margin, so the document's size is exactly the text height that fitHeight uses.
    m_document.setDocumentMargin(0);
}

// Setting the style or the text rebuilds the whole document at once.
void LQSubscribeRichTextView::setDefaultStyle(const QTextCharFormat &format, Qt::Alignment alignment) {
    m_default = format;
    m_alignment = alignment;
    rebuild();
}

void LQSubscribeRichTextView::setText(const QString &markup) {
    m_markup = markup;
    rebuild();
}

void LQSubscribeRichTextView::rebuild() {
    m_document.clear();
    // The wrap width is the current width, so alignment and height follow it.
    m_document.setTextWidth(width());
    QTextCursor cursor(&m_document);
    QTextBlockFormat block;
    block.setAlignment(m_alignment);
    cursor.setBlockFormat(block);
    // Tags of known styles switch the style; everything else is text as it stands.
    static const QRegularExpression tag(QStringLiteral("<(/?)([A-Za-z_][A-Za-z0-9_]*)>"));
    // A stack of formats whose bottom is the default. A known style's opening tag pushes it, any
    // known style's closing tag pops the top whatever it names, and the default is never popped.
    QList<QTextCharFormat> open{m_default};
    qsizetype at = 0;
    auto it = tag.globalMatch(m_markup);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString name = match.captured(2);
        if (!m_styles.contains(name)) continue;
        // Example: "a <colored>5</colored> b" inserts "a " plain, "5" coloured and " b" plain;
        // "<b>x</b>" with no b style stays as literal text.
        cursor.insertText(m_markup.mid(at, match.capturedStart() - at), open.last());
        at = match.capturedEnd();
        if (match.captured(1).isEmpty())
            open << m_styles.value(name);
        else if (open.size() > 1)
            open.removeLast();
    }
    // Text after the last tag keeps the style still open, so an unclosed tag colours to the end.
    cursor.insertText(m_markup.mid(at), open.last());
    update();
}

// Walks the fragments of the block holding position and returns the format covering it; a position
// in no fragment gives a default-constructed format.
QTextCharFormat LQSubscribeRichTextView::formatAt(int position) const {
    const QTextBlock block = m_document.findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (position >= fragment.position() && position < fragment.position() + fragment.length())
            return fragment.charFormat();
    }
    return {};
}

// The height becomes the laid-out text height and the view is centred vertically in its parent: a
// parent 40 high and text 18 high give y 11. Without a parent, y stays as it was.
void LQSubscribeRichTextView::fitHeight() {
    m_document.setTextWidth(width());
    const qreal height = m_document.size().height();
    View::setFrame(this, QRectF(x(), (parentWidget() ? (parentWidget()->height() - height) / 2 : y()), width(), height));
}

// Keeps the wrap width in step with resizes; only fitHeight refits the height.
void LQSubscribeRichTextView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    m_document.setTextWidth(width());
}

// The whole document is drawn, clipped to the widget's rectangle.
void LQSubscribeRichTextView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    m_document.drawContents(&painter, rect());
}

// ---- LQSubscribeHeadView

LQSubscribeHeadView::LQSubscribeHeadView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    // A dark fill lies under the background image at full frame size; the tip view is added later
    // by setText.
    View::setFrame(this, frame);
    m_bgImageView = new ImageView(Bundle::imageNamed(QStringLiteral("07bg_Top_black")), this);
    m_bgImageView->setObjectName(QStringLiteral("bgImageView"));
    View::setFrame(m_bgImageView, QRectF(0, 0, frame.width(), frame.height()));
    View::setBackgroundColor(this, Color::rgb(51, 51, 51));
}

// Two formats: white 13-point text under "default" and the same in red under "colored", the tag
// name the tip markup uses.
QMap<QString, QTextCharFormat> LQSubscribeHeadView::coreTextStyle() {
    QTextCharFormat plain;
    plain.setForeground(Color::whiteColor());
    plain.setFont(Fonts::system(13));
    QTextCharFormat colored = plain;
    colored.setForeground(Color::rgb(255, 0, 0));
    return {{QStringLiteral("default"), plain}, {QStringLiteral("colored"), colored}};
}

void LQSubscribeHeadView::setText(const QString &markup) {
    // Only the first call builds the tip; later calls return at once, so a refresh keeps the first
    // text.
    if (m_tipLabel) return;
    // Starts 20 high, centred and inset 8 on each side; fitHeight then sizes it to the text and
    // centres it again.
    m_tipLabel = new LQSubscribeRichTextView(QRectF(8, (height() - 20) / 2.0, width() - 16, 20), this);
    m_tipLabel->setObjectName(QStringLiteral("tipLabel"));
    const auto styles = coreTextStyle();
    m_tipLabel->setDefaultStyle(styles.value(QStringLiteral("default")), Qt::AlignJustify);
    m_tipLabel->addStyle(QStringLiteral("colored"), styles.value(QStringLiteral("colored")));
    m_tipLabel->setText(markup);
    m_tipLabel->fitHeight();
    m_tipLabel->show();
}

// ---- LQSubscribeViewCell

LQSubscribeViewCell::LQSubscribeViewCell(const QString &reuseIdentifier)
    : TableViewCell(TableViewCell::Style::Default, reuseIdentifier) {
    // Fixed frames: a 100x100 picture on the left, a title of up to two lines, the reminder
    // caption, the date, and the cancel button at the lower right. The controller gives the button
    // its background and handler.
    QWidget *content = contentView();
    m_goodImageView = new LQTouchImageView(QRectF(10, 10, 100, 100), content);
    m_goodImageView->setObjectName(QStringLiteral("goodImageView"));
    m_goodTitleLabel = new Label(content);
    m_goodTitleLabel->setObjectName(QStringLiteral("goodTitleLabel"));
    View::setFrame(m_goodTitleLabel, QRectF(120, 12, 190, 38));
    m_goodTitleLabel->setFont(Fonts::system(14));
    m_goodTitleLabel->setNumberOfLines(2);
    m_goodTitleLabel->setLineBreakMode(LineBreakMode::CharacterWrap);
    m_goodTitleLabel->setBackgroundColor(Color::clear());
    m_userMoblieLabel = new Label(QStringLiteral("开售时短信提醒"), content);
    m_userMoblieLabel->setObjectName(QStringLiteral("userMoblieLabel"));
    View::setFrame(m_userMoblieLabel, QRectF(120, 56, 120, 16));
    m_userMoblieLabel->setFont(Fonts::system(12));
    m_userMoblieLabel->setTextColor(Color::white(153.0 / 255));
    m_userMoblieLabel->setBackgroundColor(Color::clear());
    m_subscribeTimeLabel = new Label(content);
    m_subscribeTimeLabel->setObjectName(QStringLiteral("subscribeTimeLabel"));
    View::setFrame(m_subscribeTimeLabel, QRectF(120, 76, 100, 16));
    m_subscribeTimeLabel->setFont(Fonts::system(12));
    m_subscribeTimeLabel->setTextColor(Color::white(153.0 / 255));
    m_subscribeTimeLabel->setBackgroundColor(Color::clear());
    m_cancelButton = new Button(Button::Type::Custom, content);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    View::setFrame(m_cancelButton, QRectF(230, 80, 76, 28));
    m_cancelButton->setTitle(QStringLiteral("取消订阅"));
    m_cancelButton->setTitleColor(Color::white(102.0 / 255));
    m_cancelButton->titleLabel()->setFont(Fonts::system(12));
}

// ---- LanQi_SubscribeViewController

LanQi_SubscribeViewController::LanQi_SubscribeViewController(QWidget *parent) : BaseViewController(parent) {}

// Removes only its own notice observer, then cancels both kinds of request.
LanQi_SubscribeViewController::~LanQi_SubscribeViewController() {
    NotificationCenter::defaultCenter().removeObserver(this, kSubscribeSetSuccessNotice);
    ScreenRequests::cancelRequest(m_listAction.data());
    ScreenRequests::cancelRequest(m_cancelAction.data());
}

void LanQi_SubscribeViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kSubscribePageName);
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarView(UIBarButtonItem_Additionals::backbarButtonItemWithTarget(
        this, [this] { backsNextControllerEvent(); }));
    m_setButton = UIBarButtonItem_Additionals::barButtonItemWithTitle(QStringLiteral("设置"), this,
                                                                     [this] { setButtonPress(); });
    m_setButton->setObjectName(QStringLiteral("setButton"));
    navigationItem()->setRightBarView(m_setButton);

    // A first request: the list is hidden until it is answered, and the answer fills the head tip.
    m_ifFirstRequest = true;
    m_currentRowIndex = 0;
    m_subscribeArray.clear();
    m_currentPage = 1;

    // The 40-high head view sits above the table, which starts at y 40.
    m_headView = new LQSubscribeHeadView(QRectF(0, 0, 320, 40), view());
    m_headView->setObjectName(QStringLiteral("subscribeHeadView"));
    m_table = new TableView(TableView::Style::Plain, this);
    m_table->setObjectName(QStringLiteral("subscribeTableView"));
    View::setFrame(m_table, QRectF(0, 40, 320, subscribeListTableHeight()));
    m_table->setSeparatorColor(Color::white(238.0 / 255));
    m_table->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    m_table->setBackgroundColor(Color::whiteColor());
    m_table->setDataSource(this);
    m_table->setDelegate(this);

    sendSubscribeListAction();
    openSwipeRightRecognizer();
    // The settings screen posts this text after a bind, and the list starts over.
    NotificationCenter::defaultCenter().addObserver(this, kSubscribeSetSuccessNotice,
                                                    [this](const Notification &) { refreshCurrentView(); });
}

void LanQi_SubscribeViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(kSubscribePageName);
    // Shows the tab bar again when the shared app object and its tab controller both exist.
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared())
        if (DuzIvUduvAdivizerev *tabs = app->mviewController()) tabs->hidesTabBar(false, false);
}

void LanQi_SubscribeViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(kSubscribePageName);
}

void LanQi_SubscribeViewController::backsNextControllerEvent() {
    if (NavigationController *nav = navigationController()) nav->popViewController(true);
}

// A first request hides the table. m_requeseType marks a list request as pending, so
// scrollViewDidScroll does not reload for more; the answer or any error clears it.
void LanQi_SubscribeViewController::sendSubscribeListAction() {
    LanqiSubscribeListAction *action = ScreenRequests::requestFor(m_listAction, this);
    if (m_ifFirstRequest && m_table) m_table->setHidden(true);
    m_requeseType = true;
    startLoading();
    action->startSubscribeListActionWithPage(QString::number(m_currentPage), QStringLiteral("1000000"));
}

void LanQi_SubscribeViewController::sendSubscribeCancelAction(const QString &productID) {
    LanqiSubscribeCancelAction *action = ScreenRequests::requestFor(m_cancelAction, this);
    startLoading();
    action->startSubscribeCancelActionWithProductID(productID);
}

// Resets paging to the values viewDidLoad sets and asks for page 1; the head tip keeps its first
// text.
void LanQi_SubscribeViewController::refreshCurrentView() {
    m_ifFirstRequest = true;
    m_currentRowIndex = 0;
    m_currentPage = 1;
    m_subscribeArray.clear();
    sendSubscribeListAction();
}

void LanQi_SubscribeViewController::setButtonPress() {
    Analytics::current().event(QStringLiteral("subscribe_set"));
    NavigationController *nav = navigationController();
    // Built by name through the registry; nothing is pushed if the navigation controller or the
    // screen is missing.
    ViewController *settings = ScreenRegistry::make(
        QStringLiteral("LanQi_SubscribeSetViewController"),
        {{QStringLiteral("nibName"), QStringLiteral("LanQi_SubscribeSetViewController")}});
    if (nav && settings) nav->pushViewController(settings, true);
}

void LanQi_SubscribeViewController::goBrowseButtonEvent() {
    Analytics::current().event(QStringLiteral("subscribe_guangguang"));
    Go2PageUtility::go2ViewControllerByIndex(0);
}

// Built once and reused as the footer while more pages remain: a centred "正在加载..." line with an
// activity indicator at x 90.
void LanQi_SubscribeViewController::createTableFootView() {
    if (m_tableFootView) return;
    auto *foot = new QWidget;
    View::setFrame(foot, QRectF(0, 0, 320, 44));
    auto *label = new Label(QStringLiteral("正在加载..."), foot);
    label->setFont(Fonts::system(15));
    label->setTextAlignment(TextAlignment::Center);
    View::setFrame(label, QRectF(0, 0, 320, 44));
    auto *indicator = new ActivityIndicatorView(2, foot);
    View::setFrame(indicator, QRectF(90, 12, 20, 20));
    m_tableFootView = foot;
}

// Built once: the RSS picture centred 98 from the top with "去逛逛" 20 below it. A missing picture
// still reserves 80x80, which puts the button at y 198.
void LanQi_SubscribeViewController::createNoGoodstableFootViewIfNo() {
    if (m_noGoodsFootView) return;
    auto *foot = new QWidget;
    foot->setObjectName(QStringLiteral("noGoodstableFootView"));
    View::setFrame(foot, QRectF(0, 0, 320, 300));
    const QPixmap rss = Bundle::imageNamed(QStringLiteral("RSS"));
    auto *image = new ImageView(rss, foot);
    const QSizeF size = rss.isNull() ? QSizeF(80, 80) : QSizeF(rss.deviceIndependentSize());
    View::setFrame(image, QRectF((320 - size.width()) / 2, 98, size.width(), size.height()));
    auto *button = new Button(Button::Type::Custom, foot);
    button->setObjectName(QStringLiteral("goBrowseButton"));
    View::setFrame(button, QRectF(110, 98 + size.height() + 20, 100, 32));
    button->setTitle(QStringLiteral("去逛逛"));
    button->titleLabel()->setFont(Fonts::system(14));
    button->setTitleColor(Color::white(165.0 / 255));
    button->setBackgroundImage(stretchableImage(Bundle::imageNamed(QStringLiteral("ButtonGreyMedium")), 16, 0));
    button->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { goBrowseButtonEvent(); });
    m_noGoodsFootView = foot;
}

void LanQi_SubscribeViewController::onSubscribeListActionSuccessWithData(const LQ_SubscribeListData &data) {
    stopLoading();
    m_table->setHidden(false);
    m_requeseType = false;
    // Rows are appended, so pages add to the end in the order they are answered; a refresh clears
    // the list before asking again.
    m_subscribeArray.append(data.rows());
    // Page count and page number come as text; text that is not a number reads 0.
    m_totalGoodsPages = data.pageCount().toInt();
    m_currentPage = data.pageNumber().toInt();
    // On the last page a zero-high footer replaces the loading line; an earlier page shows the
    // loading footer, and a page past the count leaves the footer as it was.
    if (m_currentPage == m_totalGoodsPages) {
        auto *empty = new QWidget;
        View::setFrame(empty, QRectF(0, 0, 320, 0));
        m_table->setTableFooterView(empty);
    } else if (m_currentPage < m_totalGoodsPages) {
        createTableFootView();
        m_table->setTableFooterView(m_tableFootView);
    }
    // First answer: the tip, with the allowed count in red between the colored tags, then a
    // reload, and the no-goods footer if the list is empty.
    if (m_ifFirstRequest) {
        m_headView->setText(QStringLiteral("您是%1,最多可以订阅 <colored>%2</colored> 种商品的短信提醒")
                                .arg(data.privilege_group_name(), data.allow_subscribe_number()));
        m_table->reloadData();
        if (m_subscribeArray.isEmpty()) {
            createNoGoodstableFootViewIfNo();
            m_table->setTableFooterView(m_noGoodsFootView);
        }
    } else if (m_table->contentOffset().y() > m_table->contentSize().height() - m_table->height()) {
        // Later pages redraw only when the list is already scrolled past its end; otherwise the
        // new rows wait for the reload in scrollViewDidScroll.
        m_table->reloadData();
    }
}

void LanQi_SubscribeViewController::onRequestError(const Error &error) {
    // A failed list request frees the prefetch again (a list request is the only one pending
    // while the list can be dragged).
    m_requeseType = false;
    stopLoading();
    ScreenRequests::showAlert(error.description);
}

// The alert's tag is the row, and it is read back when the alert is dismissed.
void LanQi_SubscribeViewController::setCancelSubscribeButton(int row) {
    Analytics::current().event(QStringLiteral("subscribe_cancel"));
    m_cancelSubscribeRow = row;
    auto *alert = new AlertView(ScreenRequests::kAlertTitle, QStringLiteral("确认取消订阅?"), this,
                                QStringLiteral("返回"), {QStringLiteral("确定")});
    alert->setTag(row);
    alert->show();
}

// The result alert carries kCancelResultAlertTag; the row is removed only when that alert is
// dismissed.
void LanQi_SubscribeViewController::onSubscribeCancelActionSuccessWithData(const QString &message) {
    stopLoading();
    ScreenRequests::showAlert(message, QStringLiteral("确定"), kCancelResultAlertTag, this);
}

void LanQi_SubscribeViewController::alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) {
    if (alert->tag() == kCancelResultAlertTag) {
        // Only index 0 removes the row.
        if (buttonIndex != 0) return;
        // By the product sent: a reload while the request was out may have moved its row.
        for (int row = 0; row < m_subscribeArray.size(); ++row) {
            if (m_subscribeArray.at(row).product_id() != m_cancelProductID) continue;
            m_cancelSubscribeRow = row;
            m_subscribeArray.removeAt(row);
            m_table->deleteRowsAtIndexPaths({IndexPath{0, row}}, TableView::RowAnimation::Fade);
            break;
        }
        return;
    }
    // Any other tag is a confirm alert tagged with its row. "确定", at index 1, on a row still in
    // range remembers the row's product id and sends the cancel.
    const int row = alert->tag();
    if (buttonIndex == 1 && row >= 0 && row < m_subscribeArray.size()) {
        m_cancelProductID = m_subscribeArray.at(row).product_id();
        sendSubscribeCancelAction(m_cancelProductID);
    }
}

TableViewCell *LanQi_SubscribeViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    // A new cell gets its cancel handler once. The handler reads the button's tag when it is
    // tapped, and each use of the cell resets that tag to its row.
    auto *cell = qobject_cast<LQSubscribeViewCell *>(table->dequeueReusableCell(kSubscribeCellIdentifier));
    if (!cell) {
        cell = new LQSubscribeViewCell(kSubscribeCellIdentifier);
        Button *cancel = cell->cancelButton();
        cancel->setBackgroundImage(stretchableImage(Bundle::imageNamed(QStringLiteral("ButtonGreySmall")), 16, 0));
        cancel->addTarget(this, ControlEvent::TouchUpInside,
                          [this, cancel](Control *, const TouchEvent &) { setCancelSubscribeButton(View::tag(cancel)); });
        auto *selected = new QWidget;
        View::setFrame(selected, QRectF(0, 0, 320, 120));
        View::setBackgroundColor(selected, Color::white(245.0 / 255));
        cell->setSelectedBackgroundView(selected);
    }
    // A row out of range returns the cell unfilled.
    if (indexPath.row < 0 || indexPath.row >= m_subscribeArray.size()) return cell;
    const LQ_SubscribeItemData &item = m_subscribeArray.at(indexPath.row);
    LQTouchImageView *picture = cell->goodImageView();
    // Clears a delegate left from the cell's previous row; it is set again only when this row's
    // picture has to wait for a tap.
    picture->setDelegate(nullptr);
    View::setTag(picture, indexPath.row);
    View::setTag(cell->cancelButton(), indexPath.row);
    cell->goodTitleLabel()->setText(item.name());

    // With the user data's isOpenPic set, the picture downloads with a placeholder and a 0.6 fade.
    // Otherwise only a cached image is shown, and an uncached one lets a tap load it through
    // imageViewStoppedTracking.
    if (YKUserInfoUtility::shareData()->m_userDataInfo()->isOpenPic()) {
        LQNetworking::setImageWithURLString(picture, item.img(),
                                            Bundle::imageNamed(QStringLiteral("com_load_100x100")).toImage(),
                                            LQImageAnimation::fade(0.6));
    } else {
        if (!LQNetworking::isCacheWithURLString(item.img())) picture->setDelegate(this);
        LQNetworking::setCacheImageWithURLString(picture, item.img(),
                                                 Bundle::imageNamed(QStringLiteral("detailapp100x100")).toImage());
    }

    Label *title = cell->goodTitleLabel();
    const qreal titleHeight = TextMeasure::sizeWithFont(item.name(), title->font(), QSizeF(title->width(), 100000),
                                                        LineBreakMode::CharacterWrap).height();
    // A title measuring under 38 pulls the date up to 15 below the reminder caption: 56 + 15 = 71
    // instead of 76.
    if (titleHeight < 38)
        View::setFrame(cell->subscribeTimeLabel(), QRectF(120, cell->userMoblieLabel()->y() + 15, 100, 16));
    // A time not given (blank or "0") draws no day, never the first of 1970.
    const std::optional<qint64> subscribed = ShownValues::seconds(item.subscribe_time());
    cell->subscribeTimeLabel()->setText(
        subscribed ? LQHelper::formatDateWithTimeInterval(double(*subscribed), QStringLiteral("yyyy.MM.dd")) : QString());
    return cell;
}

// The tag gives the row. The download replaces the placeholder, and its callback clears the
// delegate so later taps do nothing. The QPointer keeps the callback from touching a picture
// deleted in the meantime.
void LanQi_SubscribeViewController::imageViewStoppedTracking(LQTouchImageView *view) {
    const int row = View::tag(view);
    if (row < 0 || row >= m_subscribeArray.size()) return;
    QPointer<LQTouchImageView> picture = view;
    LQNetworking::setImageWithURLString(
        view, m_subscribeArray.at(row).img(), Bundle::imageNamed(QStringLiteral("com_load_100x100")).toImage(),
        LQImageAnimation::fade(0.6),
        [picture](const auto &, const auto &, const QImage &) {
            if (picture) picture->setDelegate(nullptr);
        },
        nullptr);
}

void LanQi_SubscribeViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_subscribeArray.size()) return;
    const LQ_SubscribeItemData &item = m_subscribeArray.at(indexPath.row);
    // Deals open by hash_id with "deal"; everything else opens by product_id with "mall".
    const bool deal = item.type() == QLatin1String("deal");
    Go2PageUtility::go2ProductDetailController(this, deal ? item.hash_id() : item.product_id(),
                                               deal ? QStringLiteral("deal") : QStringLiteral("mall"),
                                               QStringLiteral("product"), false, QString());
}

void LanQi_SubscribeViewController::scrollViewDidScroll(ScrollView *scrollView) {
    // Only scrolling while the user drags counts.
    if (!scrollView || !scrollView->isDragging()) return;
    const qreal offset = scrollView->contentOffset().y();
    // Past the bottom, with no request out and pages left, a reload shows the rows appended so
    // far.
    if (offset > scrollView->contentSize().height() - scrollView->height() && !m_requeseType &&
        m_currentPage < m_totalGoodsPages)
        m_table->reloadData();
    // Rows passed are found from the offset and kRowHeight. m_currentRowIndex keeps the furthest,
    // so each row triggers at most once until a refresh resets it.
    const int row = int(offset / kRowHeight);
    if (row <= m_currentRowIndex) return;
    m_currentRowIndex = row;
    // Worked: row 2 asks for page 2, row 22 for page 3 and row 42 for page 4, each only while the
    // page count reaches that page; rows 3 to 21 ask for nothing.
    if (row % kSubscribePrefetchRows == 2 && m_totalGoodsPages >= row / kSubscribePrefetchRows + 2) {
        m_currentPage = row / kSubscribePrefetchRows + 2;
        // Not a first request, so the answer appends without touching the tip or the empty-list
        // footer.
        m_ifFirstRequest = false;
        sendSubscribeListAction();
    }
}
