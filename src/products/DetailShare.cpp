// The share sheet of the product detail screen: WeChat, the two Weibo compose screens, SMS and
// mail, each filled from the record of the product on screen.
#include <QImage>
#include <QUrl>

#include "api/LQNetworkingImageView.h"
#include "partners/PartnerServices.h"
#include "partners/WeChat.h"
#include "platform/Analytics.h"
#include "platform/Settings.h"
#include "products/LanQiProductDetailViewController.h"
#include "shell/CartBadge.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/ActionSheet.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "views/ScreenRequests.h"
#include "views/share/ShareComposer.h"
#include "views/share/ShareImageFile.h"
#include "views/ShownValues.h"

namespace {

// Sent in place of the share text by both Weibo paths when there is no record or the record has no
// picture.
const QString kNoRecordText = QStringLiteral("分享的一些链接");

// The arguments fill %1, %2 and %3 in order: price, name, then link.
QString shareText(const DetailShareFields &fields) {
    return QStringLiteral("仅售%1元，刚在@蓝琪优选 看到这款超值的化妆品:%2,推荐你也来看看:%3")
        .arg(fields.price, fields.name, fields.url);
}

// Does nothing when there is no main tab bar; called after a compose screen is pushed or the
// message program is reached.
void hideTabBar() {
    if (DuzIvUduvAdivizerev *tabs = CartBadge::mainTabBar()) tabs->hidesTabBar(true, true);
}

// The picture the Sina compose screen posts; none when it could not be had.
QVariant postedPicture(const QImage &image) {
    // A null image, as a failed load leaves, becomes an invalid QVariant, which pushWeiboCompose
    // then leaves out of the screen's values.
    return image.isNull() ? QVariant() : QVariant::fromValue(image);
}

}  // namespace

std::optional<DetailShareFields> LanQiProductDetailViewController::shareFields() const {
    // The record is looked up again on every call, so each share reads the product as it stands at
    // that moment; a null record gives no fields.
    const DetailRecord record = getProductDetailDataWithId(m_hashIdText);
    if (record.isNull()) return std::nullopt;
    // A deal record (luxury ones too) shares its deal price and picture.
    if (record.deal)
        return DetailShareFields{record.deal->discounted_price(), record.deal->image(),
                                 record.deal->product_name(), record.deal->product_url(),
                                 record.deal->discount()};
    // Without a deal, the mall record is read, with its sale price and img in place of the deal
    // price and image.
    return DetailShareFields{record.mall->sale_price(), record.mall->img(),
                             record.mall->product_name(), record.mall->product_url(),
                             record.mall->discount()};
}

void LanQiProductDetailViewController::go2Share() {
    // The five titles follow the order actionSheetClickedButtonAtIndex expects: index 0 is WeChat
    // and index 4 is mail.
    auto *sheet = new ActionSheet(QString(), this, QStringLiteral("取消"), QString(),
                                  {QStringLiteral("微信"), QStringLiteral("新浪微博"),
                                   QStringLiteral("腾讯微博"), QStringLiteral("短信"),
                                   QStringLiteral("邮件")});
    QWidget *host = CartBadge::mainTabBar();
    // Shown over the main tab bar when there is one, so it covers the whole window; otherwise
    // shown over this screen.
    sheet->showInView(host ? host : static_cast<QWidget *>(this));
}

void LanQiProductDetailViewController::actionSheetClickedButtonAtIndex(ActionSheet *sheet,
                                                                       int buttonIndex) {
    switch (buttonIndex) {
        case 0:
            weixinShare();
            break;
        case 1:
            sinaShare();
            break;
        case 2:
            tencentShare();
            break;
        case 3:
            showSMSPicker();
            break;
        case 4:
            sendMail();
            break;
        default:
            // Any index outside 0 to 4, the cancel button among them, is logged as a cancel.
            actionSheetHidden(sheet);
            break;
    }
}

void LanQiProductDetailViewController::actionSheetHidden(ActionSheet *) {
    Analytics::current().event(eventPrefix(m_source) + QStringLiteral("_detail_share_quxiao"));
}

void LanQiProductDetailViewController::weixinShare() {
    // The event is logged before the install check, so the tap is counted even when WeChat is
    // missing.
    Analytics::current().event(eventPrefix(m_source) + QStringLiteral("_detail_share_wx"));
    if (!WeChatApi::isWXAppInstalled()) {
        auto *alert = new AlertView(QStringLiteral("小琪提示"),
                                    QStringLiteral("您尚未安装微信客户端， 现在去安装吗？"), this,
                                    QStringLiteral("取消"), {QStringLiteral("确定")});
        alert->setTag(kWeChatMissingAlertTag);
        alert->show();
        return;
    }
    const DetailRecord record = getProductDetailDataWithId(m_hashIdText);
    const std::optional<DetailShareFields> fields = shareFields();
    VedUrEroVuzoziva *sender = VedUrEroVuzoziva::shared();
    // A missing record, a blank picture address or no sender ends the share silently, with no
    // alert.
    if (!fields || fields->picture.isEmpty() || !sender) return;
    // The thumbnail is whatever the picture cache holds right now; the load fills it for later.
    auto *loader = new ImageView(this);
    loader->hide();
    QPointer<ImageView> view(loader);
    // Deletes the hidden loader whichever of the success or failure handlers runs; the QPointer
    // keeps it from touching a loader already deleted along with its parent.
    const auto drop = [view] {
        if (view) view->deleteLater();
    };
    LQNetworking::setImageWithURLString(
        loader, fields->picture, QImage(), [drop](const auto &, const auto &, const auto &) { drop(); },
        [drop](const auto &, const auto &, const auto &) { drop(); });
    const QImage thumb = loader->image().toImage();
    sender->setM_hadurl(2);
    if (record.deal)
        sender->sendAppContent(*record.deal, thumb);
    else
        sender->sendAppContent(*record.mall, thumb);
}

void LanQiProductDetailViewController::sinaShare() {
    Analytics::current().event(eventPrefix(m_source) + QStringLiteral("_detail_share_sina"));
    const std::optional<DetailShareFields> fields = shareFields();
    // With no record or no picture, the compose screen still opens, with the fallback text and
    // neither a picture nor a preview address.
    if (!fields || fields->picture.isEmpty()) {
        pushWeiboCompose(QStringLiteral("SinaShareViewController"), kNoRecordText, {}, {});
        return;
    }
    // The picture is fetched before the compose screen opens, without holding up the window.
    const QString url = fields->picture;
    const QString text = shareText(*fields);
    // A picture already in the memory cache opens the compose screen at once, with no spinner and
    // no download.
    if (const auto cached =
            LQNetworking::ImageMemoryCache::imageForRequest(LQNetworking::imageRequest(url))) {
        pushWeiboCompose(QStringLiteral("SinaShareViewController"), text, postedPicture(*cached), url);
        return;
    }
    // The spinner is stopped from done, which both the success handler and the failure handler
    // call.
    startLoading();
    auto *loader = new ImageView(this);
    loader->hide();
    QPointer<LanQiProductDetailViewController> self(this);
    QPointer<ImageView> view(loader);
    // On failure, done receives a null image, so the compose screen still opens, only without a
    // picture. If the screen is already destroyed, everything is skipped, and the hidden loader
    // goes with it as its child.
    const auto done = [self, view, text, url](const QImage &image) {
        if (!self) return;
        self->stopLoading();
        self->pushWeiboCompose(QStringLiteral("SinaShareViewController"), text, postedPicture(image), url);
        if (view) view->deleteLater();
    };
    LQNetworking::setImageWithURLString(
        loader, url, QImage(), [done](const auto &, const auto &, const QImage &image) { done(image); },
        [done](const auto &, const auto &, const auto &) { done(QImage()); });
}

void LanQiProductDetailViewController::tencentShare() {
    Analytics::current().event(eventPrefix(m_source) + QStringLiteral("_detail_share_qq"));
    const std::optional<DetailShareFields> fields = shareFields();
    // Same fallback as the Sina path when there is no record or no picture.
    if (!fields || fields->picture.isEmpty()) {
        pushWeiboCompose(QStringLiteral("TencentShareViewController"), kNoRecordText, {}, {});
        return;
    }
    // The Tencent compose screen downloads the picture itself when it posts.
    pushWeiboCompose(QStringLiteral("TencentShareViewController"), shareText(*fields),
                     fields->picture, fields->picture);
}

void LanQiProductDetailViewController::pushWeiboCompose(const QString &className,
                                                        const QString &text,
                                                        const QVariant &jpeg,
                                                        const QString &previewUrl) {
    // The text and the page source always go in. The picture and the preview address are added
    // only when given, so the fallback share carries just these two.
    QVariantMap values{{QStringLiteral("mdes"), text}, {QStringLiteral("m_pageSource"), m_source}};
    if (jpeg.isValid()) values.insert(QStringLiteral("jpegUrl"), jpeg);
    if (!previewUrl.isEmpty()) values.insert(QStringLiteral("shareImgUrl"), previewUrl);
    // With no navigation controller, nothing is pushed and the tab bar is left as it is.
    if (!navigationController()) return;
    // The screen is built from its registered class name and the values map.
    navigationController()->pushViewController(ScreenRegistry::make(className, values), true);
    hideTabBar();
}

// The desktop has no message composer of its own: the "sms:" link hands the text to the
// program that sends messages, and no such program means the device cannot send them.
void LanQiProductDetailViewController::showSMSPicker() {
    Analytics::current().event(eventPrefix(m_source) + QStringLiteral("_detail_share_duanxin"));
    if (displaySMSComposerSheet()) {
        hideTabBar();
        return;
    }
    // Reached only when the sms link could not be handed to any program.
    ScreenRequests::showAlert(QStringLiteral("此设备不支持发送短信!"));
}

bool LanQiProductDetailViewController::displaySMSComposerSheet() {
    const std::optional<DetailShareFields> fields = shareFields();
    // With no record, the message opens with an empty body rather than failing.
    return ShareComposer::send(QStringLiteral("sms"),
                               {{QStringLiteral("body"), fields ? shareText(*fields) : QString()}});
}

void LanQiProductDetailViewController::sendMail() {
    Analytics::current().event(eventPrefix(m_source) + QStringLiteral("_detail_share_youjian"));
    // When the mailto link cannot be handed on, ShareComposer::sendMail is tried with a fixed
    // subject instead.
    if (!displayComposerSheet()) launchMailAppOnDevice();
}

// The mail program stands in for the composer: the subject and the plain-text body.
bool LanQiProductDetailViewController::displayComposerSheet() {
    const std::optional<DetailShareFields> fields = shareFields();
    const QString subject =
        // A discount the product does not give is left out of the subject, never a lone "折".
        fields ? QStringLiteral("蓝琪超值商品%1 仅售%2元").arg(ShownValues::discount(fields->discount), fields->price)
               : QString();
    // Unlike shareText, this body carries the name and link but no price; the price appears only
    // in the subject.
    const QString body =
        fields ? QStringLiteral("刚在@蓝琪优选 看到这款超值的化妆品:%1,推荐你也来看看:%2")
                     .arg(fields->name, fields->url)
               : QString();
    return ShareComposer::send(QStringLiteral("mailto"),
                               {{QStringLiteral("subject"), subject}, {QStringLiteral("body"), body}});
}

void LanQiProductDetailViewController::launchMailAppOnDevice() {
    const std::optional<DetailShareFields> fields = shareFields();
    // With no record, both placeholders become empty, leaving the sentence followed by a lone
    // space.
    const QString body =
        QStringLiteral("刚在蓝琪优选看到一款非常超值的化妆品，你们也来看看吧。%1 %2")
            .arg(fields ? fields->name : QString(), fields ? fields->url : QString());
    ShareComposer::sendMail({{QStringLiteral("subject"), QStringLiteral("蓝琪分享")}, {QStringLiteral("body"), body}});
}

// The address comes from the wechatStoreUrl setting and falls back to the WeChat home page when
// that setting is unset.
void LanQiProductDetailViewController::openWeChatStorePage() {
    // The store page of the WeChat client is a setting like every partner address.
    PartnerServices::urlOpener()->open(QUrl(
        Settings::current().value("wechatStoreUrl", QStringLiteral("https://weixin.qq.com/"))));
}

// These three calls only forward to ShareImageFile under the screen's own method names.
QString LanQiProductDetailViewController::GetImageFromLocal() {
    return ShareImageFile::GetImageFromLocal();
}

bool LanQiProductDetailViewController::SaveImageToLocal(const QImage &image) {
    return ShareImageFile::SaveImageToLocal(image);
}

void LanQiProductDetailViewController::deleteImage(const QString &path) {
    ShareImageFile::deleteImage(path);
}
