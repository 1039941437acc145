/*
 * Declares the detail screen's controller as one object that stands in for the product page, the
 * browsing-record host, the cart add and clear, subscribe and like request delegates, the
 * animation and action-sheet delegates and the size-picker rows, so every one of those callbacks
 * lands on the same instance and shares its fields. The page reads and writes the chosen SKU
 * through m_curSku and setM_curSku, and the picker reads its rows through pickerSizes. Request
 * actions, the page, the bar buttons and the flying views are held in QPointer, so once any of
 * them is destroyed its field reads as null instead of dangling.
 */
#pragma once

#include <QList>
#include <QPointer>
#include <optional>

#include "api/requests/cart/CartRequests.h"
#include "api/requests/lottery/LotteryRequests.h"
#include "api/requests/subscription/SubscriptionRequests.h"
#include "products/LanQi_DetailProductPageView.h"
#include "products/SizePickerRows.h"
#include "shell/BaseViewController.h"
#include "ui/ActionSheet.h"
#include "ui/KeyframeAnimation.h"

class ActionSheet;
class Button;
class ImageView;

// What a share passes on of the product on screen.
struct DetailShareFields {
    QString price;
    QString picture;
    QString name;
    QString url;
    QString discount;
};

// The screen of one product (a deal, a luxury deal, a brand-sale item or a mall product): it
// hosts the product page and owns what leaves it: the cart request with its sound, flight and
// badge, likes, sale reminders, the lottery road, the browsing history and the bar buttons.
class LanQiProductDetailViewController : public BaseViewController,
                                         public DetailPageHost,
                                         public DetailBrowserRecordHost,
                                         public LanqiCartAddActionDelegate,
                                         public LanqiCartClearActionDelegate,
                                         public LanqiSubscribeActionDelegate,
                                         public LQAddToMyLikeRequestDelegate,
                                         public AnimationDelegate,
                                         public ActionSheetDelegate,
                                         public SizePickerRows {
    Q_OBJECT
public:
    // Fixed integer tags by which callbacks shared among several views, alerts and sheets can tell
    // them apart; a tag only identifies a view among others that carry distinct values.
    static constexpr int kPageTag = 99;
    static constexpr int kNeedMobileAlertTag = 99999;
    static constexpr int kPickerTag = 19880704;
    static constexpr int kLikeButtonTag = 1;
    static constexpr int kWeChatMissingAlertTag = 101;
    // Declared inline static, so every translation unit that includes this header shares one
    // QString object for the placeholder text.
    inline static const QString kChooseSize = QStringLiteral("请选择种类");

    // The hash id, page source, category, fromeDetail flag and optional origin are stored as given
    // and read back through m_hashId, m_pageSource, m_category, fromeDetail and m_from; an absent
    // frome stays std::nullopt.
    LanQiProductDetailViewController(const QString &hashId, const QString &pageSource,
                                     const QString &categoryType, bool fromeDetail,
                                     const std::optional<QString> &frome,
                                     QWidget *parent = nullptr);
    ~LanQiProductDetailViewController() override;

    // Set-up by openers.
    void setM_fromController(ViewController *from) { m_fromControllerPtr = from; }
    void setFromMagicBox(bool on) { m_fromMagicBox = on; }
    // Overrides the page host's setter, so the page can hand over the product id; it is read back
    // through m_product_id.
    void setM_product_id(const QString &productId) override { m_productId = productId; }

    // What the page calls.
    void addProductDetailData(int position, const DetailRecord &record) override;
    void JudgeNeedReloadTable(int position, const DetailRecord &record) override;
    void setShareButton(bool show, const DetailRecord &record) override;
    void saveAsBrowserRecord(const QString &id) override;
    // The page reads and writes the chosen SKU through this pair; the text itself lives in
    // m_curSkuText.
    QString m_curSku() const override { return m_curSkuText; }
    void setM_curSku(const QString &sku) override { m_curSkuText = sku; }
    void requestAddToShoppingCartNeedId(bool needId) override;
    void action_onsaleToRemind() override;
    void action_arrivalToRemind();
    void action_go2LotteryPayCenter() override;
    // Returns a copy, so changing the result leaves the records in m_records untouched.
    DetailRecord getProductDetailDataWithId(const QString &id) const;

    // Cart, reminders, likes.
    void onCartAddActionSuccessWithData(const LQ_CartAddData &data) override;
    void pushAddToCarAnimation();
    // Left empty: only the end of an animation is acted on, through animationDidStop.
    void animationDidStart(KeyframeAnimation *) override {}
    void animationDidStop(KeyframeAnimation *animation, bool finished) override;
    void onSubscribeActionSuccessWithData(const LQ_CommonResultData &data) override;
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) override;
    void JudgeShoppingcartContent();
    void requestClearShoppingcart();
    void onCartClearActionSuccess() override;
    void onRequestError(const Error &error) override;
    Button *createMyLikeButton();
    void myLikeButtonClicked();
    void addToMyLike();
    void requestAddToMyLikeSuccess(const QJsonObject &envelope) override;
    void startAddToCartAnimation();
    void changeNavTitle(const QVariantMap &userInfo);
    void goBack() override;

    // The share sheet and its targets.
    void go2Share();
    void actionSheetClickedButtonAtIndex(ActionSheet *sheet, int buttonIndex) override;
    void actionSheetHidden(ActionSheet *sheet);
    void weixinShare();
    void sinaShare();
    void tencentShare();
    void showSMSPicker();
    bool displaySMSComposerSheet();
    void sendMail();
    bool displayComposerSheet();
    void launchMailAppOnDevice();
    // The share picture's file ("myFile.jpeg" in the documents folder).
    static QString GetImageFromLocal();
    // Static, so these file helpers use no field of the screen and can be called without an
    // instance.
    static bool SaveImageToLocal(const QImage &image);
    static void deleteImage(const QString &path);
    // Price, picture, name, address and discount of the record on screen; none without one.
    std::optional<DetailShareFields> shareFields() const;

    // The screen's own buy road with its size picker.
    void AddShopingCar();
    void launchSizePicker();
    void lanqiCommonPickerView(LanqiCommonPickerView *view, int row, int component) override;
    // Returns a reference into m_sizes, so it stays valid only while this controller lives and
    // m_sizes is not reassigned.
    const QList<LQ_ProductSizeData> &pickerSizes() const override { return m_sizes; }

    // Loading hooks.
    bool notifyStartLoading();
    bool notifyStopLoading();

    // The event prefix of the page source: "deal", "luxury", "pop" or "mall".
    static QString eventPrefix(const QString &pageSource);

    // What the screen holds.
    QString m_hashId() const { return m_hashIdText; }
    QString m_product_id() const { return m_productId; }
    QString m_pageSource() const { return m_source; }
    QString m_category() const { return m_categoryText; }
    std::optional<QString> m_from() const { return m_fromText; }
    bool fromeDetail() const { return m_fromeDetail; }
    // A const reference to the stored records, not a copy; it changes whenever m_records does.
    const QList<DetailRecord> &m_DataArray() const { return m_records; }
    LanQi_DetailProductPageView *detailPage() const { return m_page; }
    // Both accessors may return null once the widget behind the QPointer has been deleted.
    QWidget *addToCartAnimationImageView() const { return m_flight; }
    QWidget *addToMyLikeAnimationImageView() const { return m_heart; }
    Button *shareButton() const { return m_shareButton; }
    Button *likeButton() const { return m_likeButton; }
    ViewController *m_fromController() const { return m_fromControllerPtr; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    bool isDealPage() const;
    void pushWeiboCompose(const QString &className, const QString &text, const QVariant &jpeg,
                          const QString &previewUrl);
    void openWeChatStorePage();
    void subscribe();
    void addToCart();

    QString m_hashIdText;
    QString m_productId;
    QString m_source;
    QString m_categoryText;
    // Absent when the opener passed no origin, which differs from an empty string.
    std::optional<QString> m_fromText;
    bool m_fromeDetail = false;
    bool m_fromMagicBox = false;
    QPointer<ViewController> m_fromControllerPtr;
    // Every record added by the page, kept apart from m_current, which holds just the one the bar
    // buttons act on.
    QList<DetailRecord> m_records;
    DetailRecord m_current;  // the record of the bar buttons
    QString m_curSkuText;
    QList<LQ_ProductSizeData> m_sizes;
    // Starts at 0, the first entry of m_sizes.
    int m_curSizeIndex = 0;
    // Each request action is held weakly: a deleted action reads as null here, so callers must
    // test it before use.
    QPointer<LanqiCartAddAction> m_cartAddAction;
    QPointer<LanqiCartClearAction> m_cartClearAction;
    QPointer<LanqiSubscribeAction> m_subscribeAction;
    QPointer<LQAddToMyLikeRequest> m_likeRequest;
    QPointer<LanQi_DetailProductPageView> m_page;
    QPointer<Button> m_shareButton;
    QPointer<Button> m_likeButton;
    QPointer<QWidget> m_flight;
    QPointer<QWidget> m_heart;
};
