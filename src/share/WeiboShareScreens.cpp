/*
 * Installs the shell's share hooks and registers three factories with the screen registry, each
 * turning a map of named values into a new screen. Both compose screens take the page source and
 * share image address through configure() and their text from "mdes". They differ in the picture:
 * the Sina factory turns it into bytes, while the Tencent one keeps it as an address string. The
 * authorisation page takes only the token pair.
 */
#include "share/WeiboShareScreens.h"

#include <QBuffer>
#include <QImage>

#include "share/QVerifyWebViewController.h"
#include "share/SinaShareViewController.h"
#include "share/TencentShareViewController.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShareHooks.h"

namespace {

// The product page hands the picture itself; the Sina screen keeps its bytes.
QByteArray pictureBytes(const QVariant &value) {
    // Bytes pass through untouched; anything else is tried as a QImage, and a value that is
    // neither gives an empty array.
    if (value.typeId() == QMetaType::QByteArray) return value.toByteArray();
    const QImage image = value.value<QImage>();
    if (image.isNull()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The picture is re-encoded as JPEG at quality 100, so a PNG or other image arrives as JPEG
    // bytes.
    image.save(&buffer, "JPEG", 100);
    return bytes;
}

void configure(WeiboShareViewController *screen, const QVariantMap &values) {
    screen->setM_pageSource(values.value(QStringLiteral("m_pageSource")).toString());
    screen->setShareImgUrl(values.value(QStringLiteral("shareImgUrl")).toString());
}

}  // namespace

namespace WeiboShareScreens {

void registerScreens() {
    ShareHooks::install();
    ScreenRegistry::registerScreen(QStringLiteral("SinaShareViewController"), [](const QVariantMap &values) {
        auto *screen = new SinaShareViewController;
        configure(screen, values);
        screen->setMdes(values.value(QStringLiteral("mdes")).toString());
        screen->setJpegUrl(pictureBytes(values.value(QStringLiteral("jpegUrl"))));
        return screen;
    });
    ScreenRegistry::registerScreen(QStringLiteral("TencentShareViewController"), [](const QVariantMap &values) {
        auto *screen = new TencentShareViewController;
        configure(screen, values);
        screen->setMdes(values.value(QStringLiteral("mdes")).toString());
        screen->setJpegUrl(values.value(QStringLiteral("jpegUrl")).toString());
        return screen;
    });
    ScreenRegistry::registerScreen(QStringLiteral("QVerifyWebViewController"), [](const QVariantMap &values) {
        auto *screen = new QVerifyWebViewController;
        screen->setTokenKey(values.value(QStringLiteral("tokenKey")).toString());
        screen->setTokenSecret(values.value(QStringLiteral("tokenSecret")).toString());
        return screen;
    });
}

}  // namespace WeiboShareScreens
