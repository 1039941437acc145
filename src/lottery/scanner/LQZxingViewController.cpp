/*
 * Runs the QR scanning screen. Camera frames, or a picture file the shopper opens, are shown
 * behind a frame overlay and fed to a ZbarReader. A read sends the code through an LQZxingRequest
 * and stops scanning. The answer then shows a note, a toast with a tab switch, or a card view
 * whose actions push other screens. Dismissing a note, most alerts or the card calls
 * restartScanning. m_isGetPrize says whether the next appearance resets to scanning (1) or keeps
 * the card (0), and m_isBack whether going back leaves or only closes a note.
 */
#include "lottery/scanner/LQZxingViewController.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>

#include "lottery/LotteryShare.h"
#include "lottery/LotteryUserInfo.h"
#include "lottery/scanner/ScannerKit.h"
#include "lottery/scanner/ZbarReader.h"
#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/CartBadge.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/ScreenRegistry.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/KeyframeAnimation.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "views/ScreenRequests.h"
#include "shell/VedUrEroVuzoziva.h"

namespace {

// Key of the scan-line animation, so a restart can remove the running one first.
const QString kLineKey = QStringLiteral("scanLine");
// What a blank message of an unusable answer shows.
const QString kNetworkMessage = QStringLiteral("当前网络异常，请稍后刷新!");

ImageView *addPictureZxing(QWidget *parent, const QRectF &frame, const QString &file) {
    auto *view = new ImageView(Extend::noCacheImageNamed(file), parent);
    View::setFrame(view, frame);
    return view;
}

}  // namespace

LQZxingViewController::LQZxingViewController(QWidget *parent) : BaseViewController(parent) {}

// Unhooks the request's delegates before cancelling it; the notification observer and the
// user-info request are dropped too.
LQZxingViewController::~LQZxingViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    if (m_zxingRequest) {
        m_zxingRequest->setActionDelegate(nullptr);
        m_zxingRequest->setBaseActionDelegate(nullptr);
        m_zxingRequest->cancelRequest();
    }
    LotteryUserInfo::cancel(m_userInfoAction);
    if (m_camera) m_camera->stop();
}

void LQZxingViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    // H is the screen height and C is 64 points less.
    const qreal H = qreal(VedUrEroVuzoziva::screenHeight());
    const qreal C = H - 20 - 44;
    // Screens taller than 500 points get the taller background picture.
    m_background = addPictureZxing(this, QRectF(0, 0, 320, C), H > 500 ? QStringLiteral("QRCode_5.png") : QStringLiteral("QRCode.png"));
    View::setTag(m_background, 12);
    m_background->setContentMode(ContentMode::ScaleAspectFill);
    // Behind the overlay: the camera's picture, or the opened image.
    m_readView = new ImageView(this);
    View::setFrame(m_readView, QRectF(0, 0, 320, C));
    m_readView->setContentMode(ContentMode::ScaleAspectFill);
    m_readView->setClipsToBounds(true);
    // The frame overlay and its moving line; readerDidRead hides both while an answer is awaited.
    m_blackView = new QWidget(this);
    View::setFrame(m_blackView, QRectF(0, 0, 320, H - 55));
    auto *frame = addPictureZxing(m_blackView, QRectF(0, 0, 320, H - 55), QStringLiteral("start_qrcode.png"));
    frame->setContentMode(ContentMode::ScaleToFill);
    m_lineView = addPictureZxing(m_blackView, QRectF(60, 90, 205, 13), QStringLiteral("line_qrcode.png"));

    m_noteView = new QWidget(this);
    View::setFrame(m_noteView, QRectF(0, 0, 320, 200));
    addPictureZxing(m_noteView, QRectF(10, 60, 300, 90), QStringLiteral("ima_topnote_qrcode.png"));
    m_noteLabel = new Label(m_noteView);
    // As tall as the note's picture, so its lines stand in the middle of the card.
    View::setFrame(m_noteLabel, QRectF(10, 60, 300, 90));
    m_noteLabel->setFont(Fonts::boldSystem(14));
    m_noteLabel->setTextColor(Color::gray());
    m_noteLabel->setTextAlignment(TextAlignment::Center);
    m_noteLabel->setNumberOfLines(0);
    m_noteView->setHidden(true);
    m_failureImage = addPictureZxing(this, QRectF(80, 160, 152, 147), QStringLiteral("qrcode_jiong.png"));
    m_failureImage->setHidden(true);
    m_closeNoteButton = new Button(this);
    // An invisible 320 by 500 button over the note: a tap anywhere closes the note and scans
    // again.
    View::setFrame(m_closeNoteButton, QRectF(0, 0, 320, 500));
    m_closeNoteButton->addTarget(this, ControlEvent::TouchUpInside,
                                 [this](Control *, const TouchEvent &) { backgroundButtonClicked(); });
    m_closeNoteButton->setHidden(true);
    m_activity = new ActivityIndicatorView(1, this);
    // Centred: x 150 puts the middle of the 20-point spinner at 160, and y is the middle of the H
    // - 55 overlay.
    View::setFrame(m_activity, QRectF(160 - 10, (H - 55) / 2 - 10, 20, 20));

    // Under the frame's own hint line, which sits at 400 of the frame picture's 513 points: the
    // note and the "open image" road, offered without a camera or when the camera gives nothing.
    const qreal hint = 400.0 / 513.0 * (H - 55);
    // With H = 568 the overlay is 513 tall and hint is 400, so the label sits at 414 and the
    // button at 442. With H = 480, hint is about 331.
    m_noCameraLabel = new Label(kNoCameraText, this);
    View::setFrame(m_noCameraLabel, QRectF(20, hint + 14, 280, 20));
    m_noCameraLabel->setFont(Fonts::system(13));
    m_noCameraLabel->setTextColor(Color::whiteColor());
    m_noCameraLabel->setTextAlignment(TextAlignment::Center);
    m_openImageButton = new Button(this);
    View::setFrame(m_openImageButton, QRectF(90, hint + 42, 140, 36));
    m_openImageButton->setBackgroundImage(stretchableImage(Extend::noCacheImageNamed(QStringLiteral("btn_big_normal.png")), 15, 15));
    m_openImageButton->setBackgroundImage(
        stretchableImage(Extend::noCacheImageNamed(QStringLiteral("btn_big_selected.png")), 15, 15),
        ControlState::Highlighted);
    m_openImageButton->setTitle(QStringLiteral("打开图片"));
    m_openImageButton->setTitleColor(Color::whiteColor());
    m_openImageButton->titleLabel()->setFont(Fonts::boldSystem(14));
    m_openImageButton->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { chooseImage(); });

    // The camera opens only when cameraCount() reports one and the kit exists. Otherwise m_camera
    // stays null and startScanning shows the picture road.
    if (cameraCount()() > 0 && scannerKit()) {
        m_camera = scannerKit()->openFirstCamera(
            this,
            [this](const QImage &image) {
                // Any frame proves the camera works, so the wait started in startScanning will not
                // fail it.
                m_cameraGaveFrames = true;
                // Frames reach the reader even while the preview is hidden.
                if (m_readView->isVisible()) m_readView->setImage(QPixmap::fromImage(image));
                feedFrame(image);
            },
            // A busy, refused or unsupported camera: the picture road instead.
            [this] { cameraGivesNothing(); });
    }
    m_reader = new ZbarReader(this);
    // Every read goes to readerDidRead, which sends the code.
    connect(m_reader, &ZbarReader::didRead, this, &LQZxingViewController::readerDidRead);

    openSwipeRightRecognizer();
    setRightButton(QStringLiteral("奖品列表"), [this] { GotoMyPrizeListView(); });
    // Set before the first scan, so the first viewWillAppear resets the screen to scanning.
    m_isGetPrize = 1;
    showAddedSubviews();
    startScanning();
    // Returning to the foreground restarts the line animation; the destructor removes this
    // observer.
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("YK_ENTER_FOREGROUND"),
                                                    [this](const Notification &) { startDownLineAnimated(); });
}

void LQZxingViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(kPageName);
    // 1 means the last outing ended on scanning, so any card, note and failure picture are cleared
    // and scanning starts again. 0 is set before another screen is pushed, and leaves the card as
    // it was for the return.
    if (m_isGetPrize == 1) {
        if (m_cardView) {
            m_cardView->setDefaultBg();
            m_cardView->hide();
        }
        m_noteView->hide();
        m_failureImage->hide();
        m_closeNoteButton->hide();
        m_isBack = true;
        m_blackView->show();
        m_lineView->show();
        startDownLineAnimated();
        m_readView->show();
        startScanning();
    }
    // The tab bar is hidden while this screen shows.
    if (DuzIvUduvAdivizerev *tabs = CartBadge::mainTabBar()) tabs->hidesTabBar(true, false);
}

void LQZxingViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    UserDefaults &defaults = UserDefaults::standard();
    // The saved detail_hashLink value is cleared on every appearance.
    defaults.setValue(QStringLiteral("detail_hashLink"), QString());
    defaults.synchronize();
}

void LQZxingViewController::viewWillDisappear(bool animated) {
    stopScanning();
    Analytics::current().endPage(kPageName);
    BaseViewController::viewWillDisappear(animated);
}

// ---- Scanning

void LQZxingViewController::startScanning() {
    // The reader starts first, so frames from the camera or from an opened picture are read.
    m_reader->start();
    if (m_camera && !m_cameraFailed) {
        // The frame wait is scheduled only while no frame has ever arrived; once one has, later
        // restarts trust the camera.
        m_camera->start();
        // A camera that stays dark for a while is as good as none.
        if (!m_cameraGaveFrames)
            m_frameWait = Timer::scheduled(kFrameWaitSeconds, false, this, [this] {
                // Checked again because frames may have arrived during the wait.
                if (!m_cameraGaveFrames) cameraGivesNothing();
            });
    }
    // The picture road shows when there is no camera or it has failed, and is hidden otherwise.
    showPictureRoad(!m_camera || m_cameraFailed);
}

void LQZxingViewController::stopScanning() {
    m_frameWait.invalidate();
    m_reader->stop();
    if (m_camera) m_camera->stop();
}

// Raised when shown, so the label and button sit above the preview and overlay, which were made
// earlier.
void LQZxingViewController::showPictureRoad(bool shown) {
    m_openImageButton->setVisible(shown);
    m_noCameraLabel->setVisible(shown);
    if (!shown) return;
    m_noCameraLabel->raise();
    m_openImageButton->raise();
}

// Runs once. m_cameraFailed is not cleared anywhere in this file, so later startScanning calls
// skip the camera and show the picture road.
void LQZxingViewController::cameraGivesNothing() {
    m_frameWait.invalidate();
    if (m_cameraFailed) return;
    m_cameraFailed = true;
    if (m_camera) m_camera->stop();
    // Only while scanning: a note or a card on screen keeps its place.
    if (m_reader->isRunning()) showPictureRoad(true);
}

void LQZxingViewController::startDownLineAnimated() {
    const bool tall = qreal(VedUrEroVuzoziva::screenHeight()) > 500;
    // The line sweeps from 120 to 347 on screens taller than 500 points, and from 99 to 285
    // otherwise.
    const qreal top = tall ? 120 : 99, bottom = tall ? 347 : 285;
    // Removing any running line first keeps restarts from stacking animations.
    KeyframeAnimation::removeAnimationForKey(m_lineView, kLineKey);
    View::setFrame(m_lineView, QRectF(53, top, 215, 13));
    auto *line = new KeyframeAnimation(m_lineView);
    // Position values are centres. x = 53 + 107.5 = 160.5 is the middle of the 215-wide line, and
    // top + 6.5 is the middle of its 13-point height. On a tall screen the centre therefore runs
    // from 126.5 to 353.5.
    line->setPositionValues({QPointF(53 + 107.5, top + 6.5), QPointF(53 + 107.5, bottom + 6.5)});
    line->setDuration(3.0);
    line->setAutoreverses(true);
    // Three seconds each way, repeated 1000 times.
    line->setRepeatCount(1000);
    KeyframeAnimation::add(m_lineView, line, kLineKey);
}

void LQZxingViewController::feedFrame(const QImage &frame) { m_reader->feed(frame); }

int LQZxingViewController::listedCameras() {
    ScannerKit *kit = scannerKit();
    return kit ? kit->cameraCount() : 0;
}

// Returns a reference to one static function object that starts as listedCameras, so the camera
// count can be replaced by assigning to it.
std::function<int()> &LQZxingViewController::cameraCount() {
    static std::function<int()> count = &LQZxingViewController::listedCameras;
    return count;
}

bool LQZxingViewController::openImageFile(const QString &path) {
    const QImage image = readPicture(path);
    if (image.isNull()) {
        // Nothing changes on screen; the shopper hears why and scanning goes on.
        showToastByStyle(1, 2000, 1, kUnreadablePictureText);
        return false;
    }
    m_readView->setImage(QPixmap::fromImage(image));
    // Fit shows the whole picture, unlike the cropped fill used for the camera.
    m_readView->setContentMode(ContentMode::ScaleAspectFit);
    feedFrame(image);
    return true;
}

// A picture file read whole; a null image when it is missing, empty, too big, not a picture
// or cut short.
QImage LQZxingViewController::readPicture(const QString &path) {
    const QFileInfo file(path);
    // Rejects a path that is not a file, an empty file and one over kPictureFileLimit before any
    // decoding.
    if (!file.isFile() || file.size() == 0 || file.size() > kPictureFileLimit) return {};
    QImageReader reader(path);
    // Applies the file's orientation tag, so a rotated photo is read upright.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // The size from the header is checked before decoding. Width times height is taken in 64 bits,
    // since 50000 × 50000 = 2.5 billion would overflow an int. An unknown size skips this check
    // and is left to read().
    if (size.isValid() && qint64(size.width()) * size.height() > kPicturePixelLimit) return {};
    QImage image;
    if (!reader.read(&image)) return {};
    return image;
}

void LQZxingViewController::chooseImage() {
    // The shop's own dialog, in its language, filling the phone-sized window and opening where
    // pictures are kept (the desktop's dialog was wider than the window and opened in the
    // working folder).
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty() || !QDir(pictures).exists()) pictures = QDir::homePath();
    auto *dialog = new QFileDialog(window(), QStringLiteral("打开图片"), pictures,
                                   QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.gif)"));
    // The dialog deletes itself on closing, and open() returns at once; the chosen file arrives
    // through fileSelected.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("openImageDialog"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setViewMode(QFileDialog::List);
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("位置"));
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("文件名"));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("类型"));
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("打开"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    if (QWidget *host = window()) {
        dialog->setMinimumSize(0, 0);
        // Set to the host window's place and size on screen, after clearing any minimum size that
        // would keep it wider.
        dialog->setGeometry(QRect(host->mapToGlobal(QPoint(0, 0)), host->size()));
    }
    QPointer<LQZxingViewController> self(this);
    // The dialog may outlive the controller; the guarded pointer drops the answer then.
    connect(dialog, &QFileDialog::fileSelected, this, [self](const QString &file) {
        if (self) self->openImageFile(file);
    });
    dialog->open();
}

void LQZxingViewController::readerDidRead(const QString &code) {
    // The request is made once and reused, and its delegates are set again on every read.
    if (!m_zxingRequest) {
        m_zxingRequest = new LQZxingRequest(this);
        m_zxingRequest->setParent(this);
    }
    m_zxingRequest->setActionDelegate(this);
    m_zxingRequest->setBaseActionDelegate(this);
    m_activity->show();
    m_activity->startAnimating();
    // The second argument is empty here.
    m_zxingRequest->startZxingRequest(code, QString());
    Analytics::current().event(QStringLiteral("zxing_used"));
    m_blackView->hide();
    m_lineView->hide();
    // Scanning stops, so no further read sends a second request while this one is pending.
    stopScanning();
    m_readView->hide();
    if (m_openImageButton) m_openImageButton->hide();
    if (m_noCameraLabel) m_noCameraLabel->hide();
}

void LQZxingViewController::restartScanning() {
    m_isGetPrize = 1;
    // The card's view spans most of the screen: once its card is gone it goes too.
    if (m_cardView) m_cardView->hide();
    m_blackView->show();
    m_lineView->show();
    m_readView->show();
    startScanning();
}

// m_isBack false makes goBack close this note and scan again instead of leaving.
void LQZxingViewController::showNote(const QString &text) {
    m_noteLabel->setText(text);
    m_isGetPrize = 1;
    m_noteView->show();
    m_noteView->raise();
    m_failureImage->show();
    m_closeNoteButton->show();
    m_closeNoteButton->raise();
    m_isBack = false;
}

void LQZxingViewController::backgroundButtonClicked() {
    m_isBack = true;
    m_closeNoteButton->hide();
    m_noteView->hide();
    m_failureImage->hide();
    restartScanning();
}

void LQZxingViewController::goBack() {
    if (m_isBack) {
        BaseViewController::goBack();
        return;
    }
    backgroundButtonClicked();
}

// The back button and the swipe always leave.
void LQZxingViewController::backsNextControllerEvent() { BaseViewController::goBack(); }

// ---- Answers

void LQZxingViewController::requestZxingSuccess(const LQ_GetLottryData &data) {
    m_activity->stopAnimating();
    m_data = data;
    m_prizename = data.prize_name();
    const QString status = data.status();
    // These statuses carry their own message, while none uses the fixed nothing-found text.
    if (status == QLatin1String("timeslimit") || status == QLatin1String("failed") || status == QLatin1String("timeout")) {
        showNote(data.msg());
    } else if (status == QLatin1String("none")) {
        showNote(kNothingText);
    } else if (status == QLatin1String("success") && data.category() == QLatin1String("deal")) {
        // A deal prize shows a toast with the message and switches to tab 3. m_isGetPrize is set
        // to 1 so the next appearance scans again.
        m_isGetPrize = 1;
        showToastByStyle(1, 2000, 1, data.msg());
        Go2PageUtility::go2ViewControllerByIndex(3);
    } else if (status == QLatin1String("success")) {
        // Any earlier card is hidden and deleted later before a new one is made. The card is H -
        // 104 tall, which is 464 on a 568-point screen.
        if (m_cardView) {
            m_cardView->hide();
            m_cardView->deleteLater();
        }
        m_cardView = new LanQiMagicBoxBasicView(QRectF(0, 0, 320, qreal(VedUrEroVuzoziva::screenHeight()) - 20 - 44 - 40), this);
        m_cardView->buildViewToMagicBox(false);
        m_cardView->setDelegate(this);
        m_cardView->show();
        m_cardView->dealwithData(data);
    } else {
        // A status this screen does not know: its message, and a tap scans again.
        showNote(data.msg().trimmed().isEmpty() ? kNetworkMessage : data.msg());
    }
}

// Its tag falls to the default branch of the dismissal handler, which scans again.
void LQZxingViewController::requestZxingFailed(const QString &message) {
    ScreenRequests::showAlert(message, QStringLiteral("确定"), kFailedAlertTag, this);
}

void LQZxingViewController::onRequestError(const Error &error) {
    stopLoading();
    m_activity->stopAnimating();
    // A failed user-info request started from a card shows an alert with no tag or delegate, so
    // the card stays and scanning does not restart.
    if (m_isUserinfoRequest) {
        m_isUserinfoRequest = false;
        ScreenRequests::showAlert(error.description);
        return;
    }
    // Any other error restarts scanning through the default branch once dismissed.
    ScreenRequests::showAlert(error.description, QStringLiteral("确定"), kErrorAlertTag, this);
}

// An expired login: the indicator goes before the login alert, so the card answers again afterwards.
void LQZxingViewController::reLogInWithError(const Error &error) {
    m_isUserinfoRequest = false;
    stopLoading();
    m_activity->stopAnimating();
    BaseViewController::reLogInWithError(error);
}

void LQZxingViewController::alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) {
    if (!alert) return;
    switch (alert->tag()) {
    // Button 1 of the missing-WeChat alert opens its store; either way the card stays.
    case LotteryShare::kWeChatMissingTag:
        if (buttonIndex == 1) LotteryShare::openWeChatStore();
        return;
    // Login opens with 2 and this controller.
    case kReLoginAlertTag: Go2PageUtility::showloginViewController(nullptr, {}, QVariant(), 2, this); return;
    // Alerts tagged 99999 switch to tab 3.
    case 99999: Go2PageUtility::go2ViewControllerByIndex(3); return;
    // Every other tag, including the failed and error alerts, scans again.
    default: restartScanning(); return;
    }
}

// ---- Card actions

void LQZxingViewController::pushScreen(const QString &className, const QVariantMap &values) {
    // Only pushes when inside a navigation controller; otherwise nothing happens.
    if (NavigationController *nav = navigationController())
        nav->pushViewController(ScreenRegistry::make(className, values), true);
}

void LQZxingViewController::closed() { restartScanning(); }

// Fetches the user's account before buying. m_isUserinfoRequest routes a failure in
// onRequestError, and m_isGetPrize 0 keeps the card for the return.
void LQZxingViewController::gotoBuy(const LQ_GetLottryData &) {
    startLoading();
    m_isUserinfoRequest = true;
    LanqiUserInfoAction *userInfo = LotteryUserInfo::renew(m_userInfoAction, this);
    startLoading();
    userInfo->startUserInfoAction();
    m_isGetPrize = 0;
}

void LQZxingViewController::successWithUserInfo(const LQ_UserAccountInfoData &data) {
    m_isUserinfoRequest = false;
    stopLoading();
    // Needs the last scan answer, kept by requestZxingSuccess, to build the purchase values.
    if (!m_data) return;
    pushScreen(QStringLiteral("LQSpecialDealBuyViewController"), LotteryUserInfo::drawnPrizePurchase(data, *m_data));
}

void LQZxingViewController::gotoDetail(const QString &productId) {
    Go2PageUtility::go2ProductDetailController(this, productId, QStringLiteral("mall"), QStringLiteral("product"), true,
                                               QStringLiteral("0"));
    // 0, so coming back from the detail shows the same card.
    m_isGetPrize = 0;
}

void LQZxingViewController::GotoGetPrizeView(const QString &prizeName, const QString &hashLink) {
    m_isGetPrize = 0;
    // The prize screen gets the name, the link, source 2 and this controller as upviewcontroller1.
    pushScreen(QStringLiteral("LanQiPrizeDetailViewController"),
               {{QStringLiteral("fromeMyPrizeListView"), false},
                {QStringLiteral("moment"), QStringLiteral("QRCode")},
                {QStringLiteral("m_fromSource"), 2},
                {QStringLiteral("prizename"), prizeName},
                {QStringLiteral("hashlink"), hashLink},
                {QStringLiteral("upviewcontroller1"), QVariant::fromValue<QObject *>(this)}});
}

void LQZxingViewController::gotoCashView() {
    m_isGetPrize = 0;
    pushScreen(QStringLiteral("LanQiMyPrizeListViewController"), {});
}

void LQZxingViewController::GotoMyPrizeListView() {
    // Reached from the right navigation button. Unlike the card's actions it leaves m_isGetPrize
    // as it is, so a return rescans only if scanning was showing.
    Analytics::current().event(QStringLiteral("zxing_prizeList"));
    pushScreen(QStringLiteral("LanQiMyPrizeListViewController"), {});
}

void LQZxingViewController::share(int card) {
    m_isGetPrize = 0;
    // The card is kept for the share that the action sheet later performs.
    m_card = card;
    LotteryShare::showSheet(this, this);
}

void LQZxingViewController::actionSheetClickedButtonAtIndex(ActionSheet *, int buttonIndex) {
    // Button 5 shares nothing and only brings back the card's background. Every other index goes
    // to LotteryShare with the card and the prize name.
    if (buttonIndex == 5) {
        if (m_cardView) m_cardView->setBackgroundViewShow();
        return;
    }
    LotteryShare::perform(this, this, buttonIndex, LotteryShare::Origin::Scanner, m_card, m_prizename);
}
