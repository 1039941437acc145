// The WeChat messages of the application delegate: deals, mall products and the slogan.
#include <QFile>
#include <QImage>
#include <QUrl>

#include "models/LQ_DealProductData.h"
#include "models/LQ_HomeDealItemData.h"
#include "models/LQ_MallProductDetailData.h"
#include "partners/WeChat.h"
#include "platform/Settings.h"
#include "platform/UserDefaults.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/ImageExtensions.h"

namespace {

const QString kSlogan = QStringLiteral("保持平庸，还是活的漂亮，我选择后者，你呢？");

// For example, a 200×125 picture becomes 150×150, stretched vertically.
QImage thumbnail(const QImage &image, QSize size) {
    // Drawn into exactly that size, whatever the picture's proportions.
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage bundleImage(const QString &fileName) {
    return Extend::noCacheImageNamed(fileName).toImage();
}

// For example, priceTitle("99") puts 99 after 仅售, and the fixed text that follows is kept as is.
QString priceTitle(const QString &price) {
    return QStringLiteral("仅售%1,这个超赞的→_→ ").arg(price);
}

// The mobile site's share page, with the deep link that opens the client as "callback".
QString sharePage(const QString &page, const QString &idKey, const QString &id,
                  const QString &linkPath, const QString &linkKey) {
    const QString callback = QStringLiteral("riziduriv://page/%1?%2=%3").arg(linkPath, linkKey, id);
    const auto encode = [](const QString &text) {
        return QString::fromLatin1(QUrl::toPercentEncoding(text));
    };
    // Each value is percent-encoded, so the callback's own "?" and "=" stay inside its single
    // parameter.
    const QString query = QStringLiteral("postcode=%1&%2=%3&callback=%4")
                              .arg(encode(UserDefaults::standard().string("startcityid")), idKey,
                                   encode(id), encode(callback));
    // The base has no trailing slash and every page starts with "/", so exactly one slash joins
    // them.
    return VedUrEroVuzoziva::mobileWebBase() + page + '?' + query;
}

// The message goes to a chat session. The thumbnail is 150×150 and is sent only for a non-null
// picture.
bool sendPage(const QString &title, const QString &description, const QImage &thumb,
              const QString &page) {
    WeChatSendMessageRequest request;
    request.bText = false;
    request.scene = WeChatSceneSession;
    request.message.title = title;
    request.message.description = description;
    if (!thumb.isNull()) request.message.setThumbImage(thumbnail(thumb, {150, 150}));
    request.message.mediaObject = WeChatWebPageObject{page};
    return WeChatApi::sendReq(request);
}

}  // namespace

QString VedUrEroVuzoziva::mobileWebBase() {
    QString base =
        Settings::current().value("mobileWebBase", QString::fromLatin1(DefaultMobileWebBase));
    while (base.endsWith('/')) base.chop(1);
    return base;
}

bool VedUrEroVuzoziva::sendAppContent(const LQ_DealProductData &deal, const QImage &image) {
    // Only a given picture becomes the thumbnail.
    return sendPage(
        priceTitle(deal.discounted_price()), deal.product_name(), image,
        sharePage("/i/MobileWap/deal_view", "hash_id", deal.hash_id(), "dealdetail", "hashid"));
}

// Unlike the deal overload, a null picture here falls back to a bundled one.
bool VedUrEroVuzoziva::sendAppContent(const LQ_MallProductDetailData &product,
                                      const QImage &image) {
    return sendPage(priceTitle(product.sale_price()), product.product_name(),
                    image.isNull() ? bundleImage("com_load_200x125.png") : image,
                    sharePage("/i/MobileWap/mall_view", "product_id", product.product_id(),
                              "malldetail", "productid"));
}

// This sends a response to WeChat's own content request rather than a new request.
bool VedUrEroVuzoziva::sendAppContent(const LQ_HomeDealItemData &deal, const QImage &image) {
    WeChatGetMessageResponse response;
    response.bText = false;
    response.message.title = priceTitle(deal.discounted_price());
    response.message.description = deal.product_name();
    response.message.setThumbImage(
        thumbnail(image.isNull() ? bundleImage("detailapp200x125.png") : image, {150, 150}));
    response.message.mediaObject = WeChatWebPageObject{
        sharePage("/i/MobileWap/deal_view", "hash_id", deal.hash_id(), "dealdetail", "hashid")};
    const bool sent = WeChatApi::sendResp(response);
    // The flag is cleared whether or not WeChat accepted the response.
    setM_getWXmes(0);
    return sent;
}

// The given picture is ignored, and the bundled default is always the thumbnail.
bool VedUrEroVuzoziva::sendAppContent(const QString &text, const QImage &) {
    return sendPage(QStringLiteral("分享个惊喜给你"), text, bundleImage("weibo_sharedefault.jpg"),
                    mobileWebBase() + "/i/MobileWap/client");
}

bool VedUrEroVuzoziva::sendImageContent() {
    WeChatSendMessageRequest request;
    request.bText = false;
    request.scene = WeChatSceneTimeline;
    request.message.title = kSlogan;
    request.message.description = kSlogan;
    const QImage picture = bundleImage("weixinshare.jpg");
    // The timeline thumbnail is 160×553, and it is skipped when the bundled picture fails to load.
    if (!picture.isNull()) request.message.setThumbImage(thumbnail(picture, {160, 553}));
    QFile file(Bundle::resourcePath("weixinshare.jpg"));
    // The image data is read from the resource file, and a file that cannot be opened sends empty
    // data.
    request.message.mediaObject =
        WeChatImageObject{file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()};
    return WeChatApi::sendReq(request);
}
