/*
 * Lists other apps, fetched by a request, in a plain table and lets the user open an app's link.
 * viewDidLoad builds the table hidden and sends the request. A reply fills m_rows, shows the table
 * and reloads it, while an error only shows an alert and leaves the table hidden. Each cell's
 * download button stores its row in the view tag, and the button handler reads the tag back to
 * find the link.
 */
#include "settings/LanQiSoftViewController.h"

#include "api/LQNetworkingImageView.h"
#include "models/LQ_OtherSoft.h"
#include "partners/PartnerServices.h"
#include "platform/Analytics.h"
#include "platform/Fonts.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewExtensions.h"
#include "views/ScreenRequests.h"

namespace {
const QString kSoftPageName = QStringLiteral("精品软件");
const QString kSoftCellIdentifier = QStringLiteral("moreSotfIdentifier");
// Width of the name and description columns, used both for measuring the text and for the frames.
constexpr qreal kTextWidth = 160;
}  // namespace

// ---- LQSoftCellTableCell

LQSoftCellTableCell::LQSoftCellTableCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Subtitle, reuseIdentifier, parent) {
    QWidget *content = contentView();
    m_appIconImage = new ImageView(content);
    m_appIconImage->setObjectName(QStringLiteral("appIconImage"));
    // The icon sits at the left and the download button runs from x = 260 to 312 on the right. The
    // labels get their frames per row in cellForRowAtIndexPath.
    View::setFrame(m_appIconImage, QRectF(7, 13, 57, 57));

    m_appNameLabel = new Label(content);
    m_appNameLabel->setObjectName(QStringLiteral("appNameLabel"));
    m_appNameLabel->setFont(Fonts::system(16));
    View::setBackgroundColor(m_appNameLabel, Color::whiteColor());

    m_appDescriptionLabel = new Label(content);
    m_appDescriptionLabel->setObjectName(QStringLiteral("appDescriptionLabel"));
    // Limited to two lines and wrapped by character, so long text with no spaces still breaks.
    m_appDescriptionLabel->setNumberOfLines(2);
    m_appDescriptionLabel->setLineBreakMode(LineBreakMode::CharacterWrap);
    m_appDescriptionLabel->setFont(Fonts::system(12));
    View::setBackgroundColor(m_appDescriptionLabel, Color::whiteColor());

    m_appDownButton = new Button(content);
    m_appDownButton->setObjectName(QStringLiteral("appDownButton"));
    View::setFrame(m_appDownButton, QRectF(260, 28, 52, 26));
    const StretchableImage grey = stretchableImage(Bundle::imageNamed(QStringLiteral("ButtonGreySmall")), 16, 0);
    m_appDownButton->setBackgroundImage(grey, ControlState::Normal);
    m_appDownButton->setBackgroundImage(grey, ControlState::Highlighted);
    m_appDownButton->setTitle(QStringLiteral("下载"));
    m_appDownButton->setTitleColor(Color::white(153.0 / 255));
    m_appDownButton->titleLabel()->setFont(Fonts::system(14));
}

// ---- LanQiSoftViewController

LanQiSoftViewController::LanQiSoftViewController(QWidget *parent) : BaseViewController(parent) {}

// Hands any pending list request to ScreenRequests::cancelRequest; the guarded pointer is null if
// the request object is gone.
LanQiSoftViewController::~LanQiSoftViewController() { ScreenRequests::cancelRequest(m_softAction.data()); }

void LanQiSoftViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kSoftPageName);
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarView(UIBarButtonItem_Additionals::backbarButtonItemWithTarget(
        this, [this] { backsNextControllerEvent(); }));
    m_rows.clear();
    m_table = new TableView(TableView::Style::Plain, this);
    m_table->setObjectName(QStringLiteral("softListTableView"));
    // The view is not laid out yet when it loads: the table takes the screen's width.
    View::setFrame(m_table, QRectF(0, 0, 320, VedUrEroVuzoziva::screenHeight() - 112));
    m_table->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    m_table->setSeparatorColor(Color::white(238.0 / 255));
    m_table->setBackgroundView(nullptr);
    m_table->setBackgroundColor(Color::whiteColor());
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    sendMoreSoftAction();
    openSwipeRightRecognizer();
}

void LanQiSoftViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(kSoftPageName);
}

void LanQiSoftViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(kSoftPageName);
}

void LanQiSoftViewController::sendMoreSoftAction() {
    LanqiSoftAction *action = ScreenRequests::requestFor(m_softAction, this);
    // The table stays hidden from here until a successful reply shows it.
    m_table->hide();
    startLoading();
    action->startOtherSoft();
}

void LanQiSoftViewController::onStartSoftActionSuccessWithData(const LQ_OtherSoft &data) {
    stopLoading();
    m_table->show();
    // Rows are replaced, not appended, so a repeated reply shows only the latest list.
    m_rows = data.rows();
    m_table->reloadData();
}

void LanQiSoftViewController::onRequestError(const Error &error) {
    stopLoading();
    ScreenRequests::showAlert(error.description);
}

TableViewCell *LanQiSoftViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    // qobject_cast gives null when the reused cell is not an LQSoftCellTableCell, and a new cell
    // is built in that case.
    auto *cell = qobject_cast<LQSoftCellTableCell *>(table->dequeueReusableCell(kSoftCellIdentifier));
    if (!cell) {
        cell = new LQSoftCellTableCell(kSoftCellIdentifier);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        Button *down = cell->appDownButton();
        // The target is added only when the cell is created, so a reused cell keeps a single
        // handler. The row it acts on comes from the tag set further down.
        down->addTarget(this, ControlEvent::TouchUpInside,
                        [this, down](Control *, const TouchEvent &) { appDownButtonPictureEvent(down); });
    }
    // A row outside m_rows returns the cell without filling it.
    if (indexPath.row < 0 || indexPath.row >= m_rows.size()) return cell;
    const LQ_OtherSoftItemData &app = m_rows.at(indexPath.row);
    // Heights are measured at the column width with a practically unbounded height of 100000.
    const QSizeF unlimited(kTextWidth, 100000);
    const qreal h1 = TextMeasure::sizeWithFont(app.app_name(), cell->appNameLabel()->font(), unlimited,
                                               LineBreakMode::CharacterWrap).height();
    const qreal h2 = TextMeasure::sizeWithFont(app.app_description(), cell->appDescriptionLabel()->font(),
                                               unlimited, LineBreakMode::CharacterWrap).height();
    // Name and description centred in the row, 4 points apart.
    const qreal top = (kRowHeight - h1 - h2 - 4) / 2;
    // For example, with h1 = 19 and h2 = 30, top is (kRowHeight − 53) / 2, and the description
    // starts 23 points below top.
    View::setFrame(cell->appNameLabel(), QRectF(70, top, kTextWidth, h1));
    View::setFrame(cell->appDescriptionLabel(), QRectF(70, top + h1 + 4, kTextWidth, h2));
    LQNetworking::setImageWithURLString(cell->appIconImage(), app.image(),
                                        Bundle::imageNamed(QStringLiteral("com_load_100x100")).toImage());
    cell->appNameLabel()->setText(app.app_name());
    cell->appDescriptionLabel()->setText(app.app_description());
    // The button is tagged with its row on every fill, because reused cells move between rows.
    View::setTag(cell->appDownButton(), indexPath.row);
    return cell;
}

void LanQiSoftViewController::appDownButtonPictureEvent(Button *button) {
    const int row = View::tag(button);
    // Checked again because m_rows may have been replaced since the tag was set.
    if (row < 0 || row >= m_rows.size()) return;
    const QUrl link(m_rows.at(row).app_link());
    // Only web addresses leave the app.
    const QString scheme = link.scheme().toLower();
    // The scheme is compared in lower case, so HTTPS passes. An empty link, a relative link with
    // no scheme, or any other scheme returns without opening.
    if (link.isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return;
    PartnerServices::urlOpener()->open(link);
}
