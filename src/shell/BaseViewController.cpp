/*
 * Supplies the shared behaviour of the app's screens: a counted loading indicator, a hidden
 * no-content label, the custom back button, navigation bar titles and buttons, and back-navigation
 * helpers. viewDidLoad sets up the loading state, background, no-content label and back button and
 * turns side-panel panning off. viewWillAppear records page jumps, listens for a lost login when
 * the screen needs one and turns panning off again; viewWillDisappear drops that listener and
 * clears the going-back flag. startLoading and stopLoading must be paired, because the counter
 * decides when the indicator hides.
 */
#include "shell/BaseViewController.h"

#include "api/AnswerWords.h"
#include "foundation/YKStringUtility.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "shell/views/ShellArt.h"
#include "shell/views/YKProgressHUD.h"
#include "shell/views/iToast.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/SidePanelController.h"
#include "views/ScreenRequests.h"
#include "views/SmallViews.h"

namespace {
const QString kLoadingText = QStringLiteral("加载中...");
const QColor kNoContentGrey(136, 136, 136);

}  // namespace

BaseViewController::BaseViewController(QWidget *parent) : ViewController(parent) {}

BaseViewController::~BaseViewController() = default;

// Every view load starts the loading count at zero, discarding any counts taken before it.
void BaseViewController::loadView() { m_loadingCount = 0; }

void BaseViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // With the count just reset, this hides any indicator; it shows one only if startLoading ran
    // between loadView and here.
    dealWithLoadingView();
    View::setBackgroundColor(this, Qt::white);
    if (NavigationController *nav = navigationController())
        UINavigationBar_Additionals::setDefaultBackground(nav->navigationBar());
    dealWithNocontentView();
    dealWithBackButton();
    if (auto *app = VedUrEroVuzoziva::shared(); app && app->deckController())
        app->deckController()->setPanningMode(SidePanelController::NoPanning);
}

void BaseViewController::viewDidUnload() {
    ViewController::viewDidUnload();
    m_noContent = nullptr;
}

void BaseViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Skipped for screens with no page path or with m_manualJump set.
    if (!m_manualJump && !m_pagepath.isEmpty())
        BehaviorPageJump();
    dealWithNeedLogin();
    // Panning off again at every appearance in the centre, not just at load: a screen shown
    // again over a root that switched it on must not let the panel be pulled over it. Root
    // screens switch it back on in their own appearance, after this.
    if (auto *app = VedUrEroVuzoziva::shared(); app && app->deckController()) {
        SidePanelController *deck = app->deckController();
        // Only when the screen sits inside the deck's current centre controller; screens elsewhere
        // leave the panning mode untouched.
        if (deck->centerController() && deck->centerController()->isAncestorOf(this))
            deck->setPanningMode(SidePanelController::NoPanning);
    }
}

void BaseViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    m_isGoBack = false;
    // Pairs with dealWithNeedLogin: the login observer lives only while the screen is visible, so
    // a hidden screen does not pop the stack when login is lost.
    NotificationCenter::defaultCenter().removeObserver(this, "YK_NO_LOGIN");
}

// Reads and clears the flag in one step, so only the first call after a goBack sees true.
bool BaseViewController::isGoBack() { return std::exchange(m_isGoBack, false); }

void BaseViewController::dealWithLoadingView() {
    // Counts below one, including negative ones, hide the indicator.
    if (m_loadingCount < 1)
        YKProgressHUD::hideHUDForView(this, true);
    else
        YKProgressHUD::showHUDAddedTo(this, true, kLoadingText);
}

void BaseViewController::dealWithNocontentView() {
    // Built at most once per view; viewDidUnload drops the pointer, so a reloaded view builds a
    // new label.
    if (m_noContent)
        return;
    auto *label = new Label(this);
    label->setGeometry(60, 130, 200, 80);
    label->setTextAlignment(TextAlignment::Center);
    label->setFont(Fonts::system(14));
    label->setTextColor(kNoContentGrey);
    label->setNumberOfLines(0);
    label->hide();
    m_noContent = label;
}

void BaseViewController::dealWithBackButton() {
    // Set up only once per screen; a screen at the bottom of its stack keeps the default back
    // button hidden and gets no replacement.
    if (m_hasSetBackBtn)
        return;
    m_hasSetBackBtn = true;
    navigationItem()->setHidesBackButton(true);
    NavigationController *nav = navigationController();
    if (nav && nav->viewControllers().size() > 1)
        navigationItem()->setLeftBarView(UIBarButtonItem_Additionals::backbarButtonItemWithTarget(
            this, [this] { backsNextControllerEvent(); }));
}

void BaseViewController::dealWithNeedLogin() {
    // A screen that needs login registers for YK_NO_LOGIN and, when it arrives, pops back to the
    // last screen below the first one needing login.
    if (!isNeedLogin())
        return;
    NotificationCenter::defaultCenter().addObserver(
        this, "YK_NO_LOGIN", [this](const Notification &) { GoBackToNoNeedViewController(); });
}

void BaseViewController::startLoading() {
    // Counted first, then the view is asked for: a first load resets the count.
    ++m_loadingCount;
    loadViewIfNeeded();
    YKProgressHUD::showHUDAddedTo(this, true, kLoadingText, true);
}

void BaseViewController::startLoadingInteractionEnable() {
    ++m_loadingCount;
    loadViewIfNeeded();
    YKProgressHUD::showHUDAddedTo(this, true, kLoadingText, false);
}

void BaseViewController::stopLoading() {
    --m_loadingCount;
    // Extra stops cannot leave the count negative: it is clamped back to zero, so the next start
    // shows the indicator again at once.
    if (m_loadingCount <= 0) {
        m_loadingCount = 0;
        YKProgressHUD::hideHUDForView(this, true);
    }
}

void BaseViewController::onRequestError(const Error &error) {
    // One stopLoading per error, matching the startLoading of the failed request.
    stopLoading();
    // A refusal without words of its own gets the shared message rather than passing unseen.
    NSObjectExtend::Alert(LanqiRequestError::worded(error).description);
}

void BaseViewController::reLogInWithError(const Error &error) {
    auto *alert = new AlertView(QStringLiteral("小琪提示"), ScreenRequests::failureWords(error.description), this,
                                QStringLiteral("确定"));
    // Tagged with kReLoginAlertTag so its answer can be told apart from other alerts this screen
    // shows.
    alert->setTag(kReLoginAlertTag);
    alert->show();
}

void BaseViewController::dealRequestFailedWithData(const QVariant &) { stopLoading(); }

void BaseViewController::showToastByStyle(int position, int durationMs, int showStyle,
                                          const QString &text) {
    iToast *toast = iToast::makeToast(text);
    toast->setToastPosition(position);
    toast->setToastDuration(durationMs);
    toast->showByStyle(showStyle);
}

void BaseViewController::showNotecontent(const QString &text, bool alignLeft) {
    dealWithNocontentView();
    m_noContent->setText(text);
    // The alignment is only ever switched to left here, never back to centre, so it persists for
    // later calls on the same label.
    if (alignLeft)
        m_noContent->setTextAlignment(TextAlignment::Left);
    // Raised so it shows above content added after the label was built.
    m_noContent->raise();
    m_noContent->show();
}

void BaseViewController::hideNotecontent() {
    if (m_noContent)
        m_noContent->hide();
}

Label *BaseViewController::getNavigationTitleViewTitleText(const QString &text,
                                                           const QColor &color) {
    auto *label = new Label;
    // This first geometry is replaced below, where the label is centred on a 320-point width by
    // its measured text. Example: text 100 wide gives x = (320 - 100) / 2 - 1 = 109.
    label->setGeometry(95, 6, 250, 30);
    const QFont font = Fonts::boldSystem(18);
    label->setFont(font);
    label->setTextColor(color.isValid() ? color : QColor(Qt::white));
    label->setTextAlignment(TextAlignment::Center);
    label->setText(text);
    const int w = int(std::ceil(TextMeasure::sizeWithFont(text, font).width()));
    label->setGeometry((320 - w) / 2 - 1, 8, w, 20);
    // sizeToFit then sets the final size from the font and keeps the computed position.
    label->sizeToFit();
    return label;
}

void BaseViewController::setTitle(const QString &title) {
    navigationItem()->setTitleView(getNavigationTitleViewTitleText(title));
}

void BaseViewController::setNavigationTitleViewTitleText(const QString &text, const QColor &color) {
    navigationItem()->setTitleView(getNavigationTitleViewTitleText(text, color));
}

void BaseViewController::setNavigationTitleViewImagePath(const QString &name) {
    const QPixmap image = ShellArt::picture(name);
    auto *view = new ImageView(image);
    view->resize(pointSize(image).toSize());
    navigationItem()->setTitleView(view);
}

void BaseViewController::setLeftButton(const QString &title, std::function<void()> action) {
    navigationItem()->setLeftBarView(
        UIBarButtonItem_Additionals::barButtonItemWithTitle(title, this, std::move(action)));
}

void BaseViewController::setRightButton(const QString &title, std::function<void()> action) {
    navigationItem()->setRightBarView(
        UIBarButtonItem_Additionals::barButtonItemWithTitle(title, this, std::move(action)));
}

void BaseViewController::setPayButton(const QString &title, std::function<void()> action) {
    setRightButton(title, std::move(action));
}

namespace {
Button *imageButton(QObject *target, const QString &normal, const QString &highlighted,
                    const QRect &frame, std::function<void()> action) {
    auto *button = new Button(Button::Type::Custom);
    button->setImage(ShellArt::picture(normal));
    button->setImage(ShellArt::picture(highlighted), ControlState::Highlighted);
    button->setGeometry(frame);
    if (action)
        button->addTarget(target, ControlEvent::TouchUpInside,
                          [action](Control *, const TouchEvent &) { action(); });
    return button;
}
}  // namespace

void BaseViewController::setLeftButtonNormalImage(const QString &normal,
                                                  const QString &highlighted, const QRect &frame,
                                                  std::function<void()> action) {
    navigationItem()->setLeftBarView(imageButton(this, normal, highlighted, frame, action));
}

void BaseViewController::setRightButtonNormalImage(const QString &normal,
                                                   const QString &highlighted, const QRect &frame,
                                                   std::function<void()> action) {
    navigationItem()->setRightBarView(imageButton(this, normal, highlighted, frame, action));
}

void BaseViewController::setLeftBackButton(const QString &title, std::function<void()> action) {
    auto *button = new Button(Button::Type::Custom);
    const QFont font = Fonts::boldSystem(14);
    button->titleLabel()->setFont(font);
    const QPixmap normal = ShellArt::picture("public_nav_liftBtn_normal.png");
    const QPixmap highlight = ShellArt::picture("public_nav_liftBtn_highlight.png");
    button->setBackgroundImage(stretchableImage(normal, 20, 15));
    button->setBackgroundImage(stretchableImage(highlight, 20, 15), ControlState::Highlighted);
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    const qreal textWidth = TextMeasure::sizeWithFont(title, font).width();
    // Example: a title 50 wide gives a width of 68; the width stays between 48 and 120 whatever
    // the title.
    const int width = int(std::clamp(textWidth + 18, 48.0, 120.0));
    // Tall enough for both the background picture and one line of text.
    const int height = int(std::max(pointSize(normal).height(), TextMeasure::lineHeight(font)));
    button->resize(width, height);
    if (action)
        button->addTarget(this, ControlEvent::TouchUpInside,
                          [action](Control *, const TouchEvent &) { action(); });
    navigationItem()->setLeftBarView(button);
}

void BaseViewController::goBack() {
    NavigationController *nav = navigationController();
    const auto stack = nav ? nav->viewControllers() : QList<ViewController *>{};
    // A screen at the root of its stack, or with no navigation controller, is dismissed as a modal
    // instead.
    if (stack.size() < 2) {
        dismissModal(true);
        return;
    }
    // The screen about to be shown is told it is being returned to; it reads this once through
    // isGoBack().
    if (auto *below = qobject_cast<BaseViewController *>(stack[stack.size() - 2]))
        below->setIsGoBack(true);
    nav->popViewController(true);
}

void BaseViewController::delayGoBack() {
    performAfterDelay(0.4, this, [this] { goBack(); });
}

void BaseViewController::GoBackToNoNeedViewController() {
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    const auto stack = nav->viewControllers();
    ViewController *last = nullptr;
    bool found = false;
    // The walk stops at the first screen needing login, and last is the screen just below it.
    // Example: the stack [A, B (needs login), C] gives last = A.
    for (ViewController *screen : stack) {
        auto *base = qobject_cast<BaseViewController *>(screen);
        if (base && base->isNeedLogin()) {
            found = true;
            break;
        }
        last = screen;
    }
    // Nothing happens when no screen needs login, when the bottom screen itself needs it (nothing
    // lies below), or when the target is already on top.
    if (!found || !last || last == nav->topViewController())
        return;
    if (auto *base = qobject_cast<BaseViewController *>(last))
        base->setIsGoBack(true);
    nav->popToViewController(last, true);
}

void BaseViewController::backsNextControllerEvent() {
    // Unlike goBack, a root screen does nothing here instead of being dismissed.
    if (NavigationController *nav = navigationController())
        nav->popViewController(true);
}

void BaseViewController::openSwipeRightRecognizer() { setSwipeBackEnabled(true); }

void BaseViewController::swipedBack() {
    // Swiping back pops only when m_slideBack is set; openSwipeRightRecognizer only enables the
    // gesture.
    if (m_slideBack)
        backsNextControllerEvent();
}

LQModuleHeadView *BaseViewController::createLQModuleHeadView() {
    auto *head = new LQModuleHeadView(QRectF(10, 15, 300, 30));
    // The head starts with an empty title and no left button; callers fill in what they need.
    head->titleLabel()->setText(QString());
    head->leftClickButton()->hide();
    return head;
}

QWidget *BaseViewController::createTableViewFoot(const QString &text) {
    auto *foot = new QWidget;
    foot->resize(320, 100);
    auto *label = new Label(foot);
    // The label sits low in the 100-high footer, with 60 points of space above the text.
    label->setGeometry(35, 60, 250, 20);
    label->setTextAlignment(TextAlignment::Center);
    label->setFont(Fonts::named("Helvetica", 14));
    label->setTextColor(kNoContentGrey);
    label->setText(text);
    return foot;
}
