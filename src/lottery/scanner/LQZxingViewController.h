#pragma once

#include <QImage>
#include <functional>
#include <QPointer>
#include <optional>

#include "api/requests/account/AccountRequests.h"
#include "api/requests/lottery/LotteryRequests.h"
#include "lottery/magicbox/LanQiMagicBoxBasicView.h"
#include "shell/BaseViewController.h"
#include "ui/ActionSheet.h"

class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
class CodeCamera;
class ZbarReader;

// The code scanner: a QR code or barcode read from the camera (or, without one, from an opened
// picture) is redeemed at the server, and the answer shows as a note, a toast before the cart,
// or the magic box's prize card.
class LQZxingViewController : public BaseViewController,
                              public LQZxingRequestDelegate,
                              public LanqiUserInfoActionDelegate,
                              public AnimateComplete,
                              public ActionSheetDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("扫描二维码");
    static inline const QString kPageName = QStringLiteral("扫码页");
    static inline const QString kNothingText = QStringLiteral("啊哦，什么也没有啊，下次再试试手气吧");
    static inline const QString kNoCameraText = QStringLiteral("没有找到摄像头，请打开一张二维码图片");
    static inline const QString kUnreadablePictureText = QStringLiteral("无法读取这张图片");
    // How long a started camera may stay without a frame before the picture road is offered.
    static constexpr double kFrameWaitSeconds = 4.0;
    // Pictures past these bounds are not read.
    static constexpr qint64 kPictureFileLimit = 20 * 1024 * 1024;
    static constexpr qint64 kPicturePixelLimit = 40 * 1000 * 1000;
    static constexpr int kErrorAlertTag = 1021;
    static constexpr int kFailedAlertTag = 1111;

    explicit LQZxingViewController(QWidget *parent = nullptr);
    ~LQZxingViewController() override;

    int isGetPrize() const { return m_isGetPrize; }
    void setIsGetPrize(int value) { m_isGetPrize = value; }
    QString prizename() const { return m_prizename; }
    const std::optional<LQ_GetLottryData> &m_getLottryData() const { return m_data; }
    LanQiMagicBoxBasicView *m_baseView() const { return m_cardView; }
    ZbarReader *reader() const { return m_reader; }
    bool hasCamera() const { return m_camera != nullptr; }
    bool cameraFailed() const { return m_cameraFailed; }
    // The cameras the scanner may use: the listed ones (tests put others in).
    static std::function<int()> &cameraCount();
    static int listedCameras();
    static QImage readPicture(const QString &path);

    // The views, for tests and the gallery.
    ImageView *readview() const { return m_readView; }
    QWidget *blackView() const { return m_blackView; }
    ImageView *lineView() const { return m_lineView; }
    QWidget *m_topnoteView() const { return m_noteView; }
    Label *m_topnoteLabel() const { return m_noteLabel; }
    ImageView *failureImageView() const { return m_failureImage; }
    Button *backGroundButton() const { return m_closeNoteButton; }
    Button *openImageButton() const { return m_openImageButton; }
    ActivityIndicatorView *activeview() const { return m_activity; }
    bool isBack() const { return m_isBack; }

    // A frame of the camera or an opened picture: decoded by the reader while it runs.
    void feedFrame(const QImage &frame);
    // The "open image" action's file, read and fed.
    bool openImageFile(const QString &path);
    // A decoded symbol's text.
    void readerDidRead(const QString &code);

    void requestZxingSuccess(const LQ_GetLottryData &data) override;
    void requestZxingFailed(const QString &message) override;
    void successWithUserInfo(const LQ_UserAccountInfoData &data) override;
    void onRequestError(const Error &error) override;
    void reLogInWithError(const Error &error) override;

    void endAnimated() override {}
    void share(int card) override;
    void closed() override;
    void gotoCashView() override;
    void gotoBuy(const LQ_GetLottryData &data) override;
    void gotoDetail(const QString &productId) override;
    void GotoGetPrizeView(const QString &prizeName, const QString &hashLink) override;

    void actionSheetClickedButtonAtIndex(ActionSheet *sheet, int buttonIndex) override;
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) override;

    void backgroundButtonClicked();
    // Closes a shown note instead of leaving.
    void goBack() override;
    void GotoMyPrizeListView();
    void startDownLineAnimated();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backsNextControllerEvent() override;

private:
    void startScanning();
    void stopScanning();
    void restartScanning();
    void showNote(const QString &text);
    void chooseImage();
    void showPictureRoad(bool shown);
    void cameraGivesNothing();
    void pushScreen(const QString &className, const QVariantMap &values);

    int m_isGetPrize = 1;
    bool m_isBack = true;
    bool m_isUserinfoRequest = false;
    int m_card = 0;
    std::optional<LQ_GetLottryData> m_data;
    QString m_prizename;

    ZbarReader *m_reader = nullptr;
    CodeCamera *m_camera = nullptr;  // a child of this screen
    bool m_cameraGaveFrames = false;
    bool m_cameraFailed = false;
    Timer m_frameWait;

    ImageView *m_background = nullptr;
    ImageView *m_readView = nullptr;
    QWidget *m_blackView = nullptr;
    ImageView *m_lineView = nullptr;
    QWidget *m_noteView = nullptr;
    Label *m_noteLabel = nullptr;
    ImageView *m_failureImage = nullptr;
    Button *m_closeNoteButton = nullptr;
    Button *m_openImageButton = nullptr;
    Label *m_noCameraLabel = nullptr;
    ActivityIndicatorView *m_activity = nullptr;
    QPointer<LanQiMagicBoxBasicView> m_cardView;
    QPointer<LQZxingRequest> m_zxingRequest;
    QPointer<LanqiUserInfoAction> m_userInfoAction;
};
