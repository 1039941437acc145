/*
 * Shows where an order's parcel is. viewDidLoad builds a grey head view for the carrier, tracking
 * number and telephone above a table, then requests the logistics for m_orderId. The success
 * handler fills the head, resizes it depending on whether a telephone came back, stores the events
 * and reloads the table. The table reads those events in reverse order, and each row's height and
 * label frames come from the same measured text. The call button dials the first number of the
 * stored telephone text.
 */
#include "orders/LanQi_TransportInfoViewController.h"

#include <QDesktopServices>
#include <QPainter>
#include <QRegularExpression>
#include <QUrl>

#include "views/share/ShareComposer.h"
#include "platform/Analytics.h"
#include "platform/Fonts.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TextView.h"
#include "views/ScreenRequests.h"

namespace {
const QString kPageName = QStringLiteral("查看物流");
const QString kCellIdentifier = QStringLiteral("orderLogisticsIdentifier");
const QColor kHeadGrey = Color::white(247 / 255.0);

// Every label of this screen uses 14-point system text, black and left-aligned, and is shown at
// once.
Label *makeLabel(QWidget *parent, const QRectF &frame, const QColor &background) {
    auto *label = new Label(parent);
    View::setFrame(label, frame);
    label->setFont(Fonts::system(14));
    label->setTextColor(Color::black());
    label->setTextAlignment(TextAlignment::Left);
    label->setBackgroundColor(background);
    label->show();
    return label;
}
}  // namespace

// ---- Head

LQOrderLogisticsHeadView::LQOrderLogisticsHeadView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    // A line of 14-point Chinese text needs 19 points: the carrier's name would be cut at 15.
    m_logisticsLabel = makeLabel(this, QRectF(43, 12, 200, 19), kHeadGrey);
    m_logisticsLabel->setNumberOfLines(0);
    m_logisticsTextView = new TextView(this);
    View::setFrame(m_logisticsTextView, QRectF(35, 25, 200, 25));
    m_logisticsTextView->setFont(Fonts::system(14));
    m_logisticsTextView->setTextColor(Color::black());
    m_logisticsTextView->setEditable(false);
    m_logisticsTextView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_logisticsTextView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_logisticsTextView->setFrameShape(QFrame::NoFrame);
    QPalette palette = m_logisticsTextView->palette();
    palette.setColor(QPalette::Base, kHeadGrey);
    m_logisticsTextView->setPalette(palette);
    // Text starts below the carrier's name, as with the phone's text inset.
    m_logisticsTextView->document()->setDocumentMargin(7);
    m_logisticsTextView->show();
    m_logisticsLabel->raise();
    // The telephone label and the call button start with empty frames; the success handler sizes
    // and places them once a telephone is known.
    m_logisticsPhoneLabel = makeLabel(this, QRectF(), kHeadGrey);
    m_phoneButton = new Button(Button::Type::Custom, this);
    m_phoneButton->setObjectName(QStringLiteral("phoneButton"));
    View::setFrame(m_phoneButton, QRectF());
    m_phoneButton->setBackgroundImage(stretchableImage(Bundle::imageNamed(QStringLiteral("ButtonGreySmall")), 16, 0));
    m_phoneButton->setTitle(QStringLiteral("拨打"));
    m_phoneButton->setTitleColor(Color::rgb(157, 156, 156));
    m_phoneButton->titleLabel()->setFont(Fonts::system(11));
    m_phoneButton->show();
}

void LQOrderLogisticsHeadView::setViewType(bool on) {
    m_viewType = on;
    update();
}

void LQOrderLogisticsHeadView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), kHeadGrey);
    painter.setPen(QPen(Color::white(222 / 255.0), 1));
    // A grey line at 60.5 and a white one at 61.5 close the carrier block; the half point centres
    // each 1-point pen on one pixel row.
    painter.drawLine(QPointF(0, 60.5), QPointF(width(), 60.5));
    // This is the line near the bottom of the 104-point head, drawn only while the telephone row
    // shows.
    if (m_viewType) painter.drawLine(QPointF(0, 102.5), QPointF(width(), 102.5));
    painter.setPen(QPen(Color::whiteColor(), 1));
    painter.drawLine(QPointF(0, 61.5), QPointF(width(), 61.5));
}

// ---- Event row

LQOrderLogisticsCell::LQOrderLogisticsCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Color::clear());
    m_localTypeImageView = new ImageView(this);
    // The icon spans x 13 to 31 and y 24 to 42, so its centre is x 22, where paintEvent draws the
    // timeline.
    View::setFrame(m_localTypeImageView, QRectF(13, 24, 18, 18));
    m_localTypeImageView->show();
    m_logisticsLabel = makeLabel(this, QRectF(45, 25, 260, 20), Color::whiteColor());
    m_logisticsLabel->setNumberOfLines(0);
    // Chinese text breaks anywhere; a courier's phone number or a parcel number moves to the
    // next line whole rather than leave its last digits there.
    m_logisticsLabel->setLineBreakMode(LineBreakMode::WordWrap);
    m_logisticsTimeLabel = makeLabel(this, QRectF(45, 47, 260, 15), Color::whiteColor());
}

void LQOrderLogisticsCell::setImageViewAndType(int type) {
    m_localType = type;
    // The array is indexed by type; any other type keeps the current image but is still stored.
    static const char *const icons[] = {"Transport1", "Transport2", "TransportNow"};
    if (type >= 0 && type <= 2) m_localTypeImageView->setImage(Bundle::imageNamed(QLatin1String(icons[type])));
    update();
}

void LQOrderLogisticsCell::paintEvent(QPaintEvent *event) {
    TableViewCell::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect(), Color::whiteColor());
    painter.setPen(QPen(Color::white(0.8), 2));
    const qreal x = 22, h = height();
    // Newest and middle rows draw from the icon's bottom (y 42) down to the row's end, and middle
    // and oldest rows draw from the row's top to the icon's top (y 24), so neighbouring rows join
    // into one line. A type of -1 or above 2 draws none.
    if (m_localType == 2 || m_localType == 1) painter.drawLine(QPointF(x, 42), QPointF(x, h));
    if (m_localType == 1 || m_localType == 0) painter.drawLine(QPointF(x, 24), QPointF(x, 0));
}

// ---- Screen

LanQi_TransportInfoViewController::LanQi_TransportInfoViewController(QWidget *parent) : BaseViewController(parent) {
    setNibName(QStringLiteral("LanQi_TransportInfoViewController"));
}

LanQi_TransportInfoViewController::~LanQi_TransportInfoViewController() {
    // m_logisticsAction is a QPointer, so data() reads null once the action object has been
    // deleted.
    ScreenRequests::cancelRequest(m_logisticsAction.data());
}

void LanQi_TransportInfoViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kPageName);
    // The table shows no rows until an answer arrives, since numberOfRowsInSection reports this
    // count.
    m_dataCount = 0;
    const qreal h = VedUrEroVuzoziva::screenHeight();
    m_orderLogisticsHeadView = new LQOrderLogisticsHeadView(QRectF(0, 0, 320, 104), view());
    m_orderLogisticsHeadView->setObjectName(QStringLiteral("orderLogisticsHeadView"));
    m_orderLogisticsHeadView->show();
    m_transportTableView = new TableView(TableView::Style::Plain, view());
    m_transportTableView->setObjectName(QStringLiteral("transportTableView"));
    // The table's bottom sits at screen height less 112 (104 + h - 216); the layout without a
    // telephone keeps the same bottom.
    View::setFrame(m_transportTableView, QRectF(0, 104, 320, h - 216));
    m_transportTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_transportTableView->setBackgroundColor(Color::whiteColor());
    m_transportTableView->setDataSource(this);
    m_transportTableView->setDelegate(this);
    m_transportTableView->show();
    m_orderLogisticsHeadView->phoneButton()->addTarget(
        this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { callPhoneButtonEvent(); });
    // Sent after the head and table exist, since the success handler writes into both.
    sendlogisticsAction();
}

void LanQi_TransportInfoViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(kPageName);
}

void LanQi_TransportInfoViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(kPageName);
}

void LanQi_TransportInfoViewController::sendlogisticsAction() {
    LanqiLogisticsAction *action = ScreenRequests::requestFor(m_logisticsAction, this);
    // The loading state lasts until onLogisticsActionSuccessWithData or onRequestError stops it.
    startLoading();
    action->startLogisticsActionWithOrderID(m_orderId);
}

void LanQi_TransportInfoViewController::onLogisticsActionSuccessWithData(const LQ_LogisticsData &data) {
    stopLoading();
    // Kept for callPhoneButtonEvent, which does nothing until it is set.
    m_logisticsData = data;
    LQOrderLogisticsHeadView *head = m_orderLogisticsHeadView;
    head->logisticsLabel()->setText(data.name().value_or(QString()));
    head->logisticsTextView()->setText(QStringLiteral("快递单号: %1").arg(data.logistic_track_no().value_or(QString())));
    const QString phone = data.phone().value_or(QString());
    const qreal h = VedUrEroVuzoziva::screenHeight();
    if (phone.isEmpty()) {
        // Without a telephone the head shrinks to 62, just below the separators, and the table
        // moves up 42 and grows by 42, so its bottom stays at screen height less 112.
        View::setFrame(head, QRectF(0, 0, 320, 62));
        head->setViewType(false);
        head->logisticsPhoneLabel()->hide();
        head->phoneButton()->hide();
        View::setFrame(m_transportTableView, QRectF(0, 62, 320, h - 174));
    } else {
        head->setViewType(true);
        const QString text = QStringLiteral("电话: %1").arg(phone);
        const qreal width = TextMeasure::sizeWithFont(text, head->logisticsPhoneLabel()->font(), QSizeF(100000, 29),
                                                      LineBreakMode::CharacterWrap)
                                .width();
        // The button sits 10 points after the label's end (43 + width + 10), and at x 260 when the
        // label is capped at 207. A text 120 wide gives a label from 43 to 163 and a button at
        // 173.
        qreal buttonX = 260;
        if (width > 207) {
            View::setFrame(head->logisticsPhoneLabel(), QRectF(43, 73, 207, 20));
        } else {
            View::setFrame(head->logisticsPhoneLabel(), QRectF(43, 73, width, 20));
            buttonX = width + 53;
        }
        View::setFrame(head->phoneButton(), QRectF(buttonX, 68, 50, 28));
        head->logisticsPhoneLabel()->setText(text);
        head->logisticsPhoneLabel()->show();
        head->phoneButton()->show();
    }
    m_events = data.logisticsInfos();
    // The count is set before reloadData, because the table asks numberOfRowsInSection for it.
    m_dataCount = int(m_events.size());
    m_transportTableView->reloadData();
}

void LanQi_TransportInfoViewController::onRequestError(const Error &error) {
    stopLoading();
    ScreenRequests::showAlert(error.description);
}

std::optional<QString> LanQi_TransportInfoViewController::dialAddress(const QString &phone) {
    // The text is split on a space followed by "、". When that separator occurs, only the first
    // part is kept; otherwise the whole text is used.
    const QStringList parts = phone.split(QStringLiteral(" 、"));
    QString number = parts.size() < 2 ? phone : parts.first();
    // Only a telephone number is dialled: its digits and a leading "+"; separators go.
    number.remove(QRegularExpression(QStringLiteral("[\\s-]")));
    static const QRegularExpression dialable(QStringLiteral("^\\+?[0-9]+$"));
    // Anything besides digits left after the separators go, such as letters, gives no address, so
    // nothing is dialled.
    if (!dialable.match(number).hasMatch()) return std::nullopt;
    return QStringLiteral("tel:%1").arg(number);
}

void LanQi_TransportInfoViewController::callPhoneButtonEvent() {
    if (!m_logisticsData) return;
    if (const auto address = dialAddress(m_logisticsData->phone().value_or(QString())))
        ShareComposer::dial(QUrl(*address));
}

LQ_LogisticsItemData LanQi_TransportInfoViewController::eventAtRow(int row) const {
    // Rows run backwards over m_events: with 3 events, row 0 reads index 2 and row 2 reads index
    // 0. QList::value gives a default item for an index out of range.
    return m_events.value(m_dataCount - 1 - row);
}

QString LanQi_TransportInfoViewController::eventText(const LQ_LogisticsItemData &item) {
    return QStringLiteral("%1\n派送员回单确认 操作员:%2").arg(item.event(), item.name());
}

qreal LanQi_TransportInfoViewController::eventTextHeight(const QString &text) {
    // The font, width 260 and word wrap match the row's label as LQOrderLogisticsCell sets it up,
    // so the measured height fits that label.
    return TextMeasure::sizeWithFont(text, Fonts::system(14), QSizeF(260, 100000), LineBreakMode::WordWrap)
        .height();
}

TableViewCell *LanQi_TransportInfoViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    auto *cell = qobject_cast<LQOrderLogisticsCell *>(table->dequeueReusableCell(kCellIdentifier));
    if (!cell) cell = new LQOrderLogisticsCell(kCellIdentifier);
    const int row = indexPath.row;
    // Row 0 is the newest (type 2), the last row the oldest (type 0), and the rest lie between
    // (type 1). A single row is row 0 and so gets type 2.
    cell->setImageViewAndType(row == 0 ? 2 : row == m_dataCount - 1 ? 0 : 1);
    const LQ_LogisticsItemData item = eventAtRow(row);
    const QString text = eventText(item);
    const qreal h = eventTextHeight(text);
    View::setFrame(cell->logisticsLabel(), QRectF(45, 25, 260, h));
    cell->logisticsLabel()->setText(text);
    View::setFrame(cell->logisticsTimeLabel(), QRectF(45, h + 27, 260, 15));
    cell->logisticsTimeLabel()->setText(item.datetime());
    return cell;
}

qreal LanQi_TransportInfoViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) {
    // The text starts at 25 and the time label ends 42 below the text's top, leaving 2 points. A
    // 34-point text gives a row of 78, with the time label from 61 to 76.
    return eventTextHeight(eventText(eventAtRow(indexPath.row))) + 44;
}
