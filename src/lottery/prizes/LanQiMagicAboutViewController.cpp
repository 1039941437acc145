/*
 * Shows the help centre's page for one of two topics, the magic box or the scanner, chosen by two
 * buttons in the navigation title. Choosing a tab logs an analytics event, starts the loading
 * indicator and asks the help request for that tab's page. The answer's HTML lands in the one web
 * view. m_selectedIndex keeps the chosen tab between appearances. The hidden segment control uses
 * the same indices and asks for the same pages.
 */
#include "lottery/prizes/LanQiMagicAboutViewController.h"

#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/WebView.h"
#include "views/ScreenRequests.h"

namespace {

// Index 0 is the magic box tab and index 1 the scanner tab, in the same order as the title buttons
// and the segment indices; label names the help page to ask for and event the analytics event sent
// on asking.
struct Tab {
    const char *label;
    const char *event;
};
const Tab kTabs[] = {{"iphone_mohehelp", "magic_prizeList_about_magic"}, {"iphone_saomahelp", "magic_prizeList_about_zxing"}};

}  // namespace

LanQiMagicAboutViewController::LanQiMagicAboutViewController(QWidget *parent) : BaseViewController(parent) {}

// A help request still held is cancelled together with the screen.
LanQiMagicAboutViewController::~LanQiMagicAboutViewController() { ScreenRequests::cancelRequest(m_gethelp_action.data()); }

void LanQiMagicAboutViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    openSwipeRightRecognizer();
    m_selectedIndex = 0;
    createSegmentTitleView();
    m_web = new WebView(this);
    // The web view fills the screen below a 20-point status bar and a 44-point navigation bar, so
    // a 480-point-high screen gives it 416.
    View::setFrame(m_web, QRectF(0, 0, 320, DeviceInfo::current().screenSize.height() - 20 - 44));
    // Built with the left image selected, matching index 0, then hidden; only
    // LSSegmentControlleClicked changes its images afterwards.
    m_segmentedControl = new LSSegmentController(
        QRectF(0, 0, 156, 29),
        {Bundle::imageNamed(QStringLiteral("magicAbout_selected_l")), Bundle::imageNamed(QStringLiteral("magicAbout_normal_r"))},
        0, this);
    m_segmentedControl->setDelegate(this);
    m_segmentedControl->hide();
}

void LanQiMagicAboutViewController::createSegmentTitleView() {
    auto *title = new QWidget;
    View::setFrame(title, QRectF(0, 0, 142, 29));
    auto *ground = new ImageView(Bundle::imageNamed(QStringLiteral("SegmentNavDou")), title);
    View::setFrame(ground, QRectF(0, 0, 142, 29));
    const auto make = [title](const QRectF &frame, const QString &text, const QString &selected) {
        auto *button = new Button(title);
        View::setFrame(button, frame);
        button->setBackgroundImage(Bundle::imageNamed(selected), ControlState::Selected);
        button->setTitle(text);
        button->setTitleColor(Color::whiteColor());
        button->titleLabel()->setFont(Fonts::system(14));
        return button;
    };
    // The two 69.5-wide buttons split the 142-wide ground from 1 to 70.5 and from 71.5 to 141,
    // leaving one point at each edge and between them.
    m_magicBoxButton = make(QRectF(1, 1, 69.5, 25), QStringLiteral("魔盒"), QStringLiteral("SegmentNav1"));
    m_qrCodeButton = make(QRectF(71.5, 1, 69.5, 25), QStringLiteral("扫码"), QStringLiteral("SegmentNav2"));
    m_magicBoxButton->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { click_magicboxButton(); });
    m_qrCodeButton->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { click_qrcodeButton(); });
    navigationItem()->setTitleView(title);
}

// Only the chosen tab's page is asked for: two pages raced for the one web view before.
void LanQiMagicAboutViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The buttons exist only after viewDidLoad. On the first appearance neither is selected, so
    // tab 0 is selected and its page asked for. On later appearances the remembered tab is already
    // selected and nothing is asked again.
    if (m_magicBoxButton && m_qrCodeButton) selectTab(m_selectedIndex);
    Analytics::current().beginPage(kPageName);
}

void LanQiMagicAboutViewController::viewWillDisappear(bool animated) {
    Analytics::current().endPage(kPageName);
    BaseViewController::viewWillDisappear(animated);
}

void LanQiMagicAboutViewController::click_magicboxButton() { selectTab(0); }

void LanQiMagicAboutViewController::click_qrcodeButton() { selectTab(1); }

// A tap on the tab already shown only stores the index, so repeated taps send no new request;
// otherwise the two buttons swap their selected state before the page is asked for.
void LanQiMagicAboutViewController::selectTab(int index) {
    Button *chosen = index == 0 ? m_magicBoxButton.data() : m_qrCodeButton.data();
    Button *other = index == 0 ? m_qrCodeButton.data() : m_magicBoxButton.data();
    if (chosen && !chosen->isSelected()) {
        chosen->setSelected(true);
        if (other) other->setSelected(false);
        askForTab(index);
    }
    m_selectedIndex = index;
}

void LanQiMagicAboutViewController::askForTab(int index) {
    Analytics::current().event(QString::fromLatin1(kTabs[index].event));
    startLoading();
    ScreenRequests::requestFor(m_gethelp_action, this)->startGetHelper(QString::fromLatin1(kTabs[index].label));
}

// Indices outside 0 and 1 are ignored. A new index asks for its page, and the two images are
// swapped so the chosen half shows its selected picture. The title buttons' selected states stay
// as they are.
void LanQiMagicAboutViewController::LSSegmentControlleClicked(LSSegmentController *control, int index) {
    if (index < 0 || index > 1) return;
    if (index != m_selectedIndex) askForTab(index);
    if (control) {
        const auto image = [](const char *name) { return Bundle::imageNamed(QString::fromLatin1(name)); };
        if (index == 1) {
            control->setImage(image("magicAbout_normal_l"), false, 0);
            control->setImage(image("magicAbout_selected_r"), false, 1);
        } else {
            control->setImage(image("magicAbout_normal_r"), false, 1);
            control->setImage(image("magicAbout_selected_l"), false, 0);
        }
    }
    m_selectedIndex = index;
}

// The indicator stops whatever the answer holds. Title and content are stored either way, but an
// empty content leaves the web view on its previous page.
void LanQiMagicAboutViewController::onGetHelpActionSuccessWithData(const LQ_GetHelpData &data) {
    stopLoading();
    m_titleText = data.title().toString();
    m_contentText = data.content().toString();
    // The answer's HTML renders without scripts or local files; relative paths reach the bundle.
    if (!m_contentText.isEmpty()) m_web->loadHTMLString(m_contentText, kPictureBase);
}
