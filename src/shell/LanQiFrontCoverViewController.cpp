#include "shell/LanQiFrontCoverViewController.h"

#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>

#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"

namespace {

// The bundle's full-screen cover for the hour (drawn by resources/make_cover_pictures.py).
QPixmap builtInPicture(const QString &name) { return QPixmap(Bundle::resourcePath(name + QStringLiteral(".jpg"))); }

}  // namespace

LanQiFrontCoverViewController::LanQiFrontCoverViewController(QWidget *parent)
    : BaseViewController(parent) {}

QString LanQiFrontCoverViewController::builtInPictureName(int hour) {
    if (hour >= 6 && hour <= 9)
        return QStringLiteral("bg_theBootScreen_1_1136");
    if (hour >= 10 && hour <= 16)
        return QStringLiteral("bg_theBootScreen_2_1136");
    return QStringLiteral("bg_theBootScreen_3_1136");
}

QString LanQiFrontCoverViewController::coverFolder() {
    return AppPaths::caches() + QStringLiteral("/imgcache/fontcover");
}

QString LanQiFrontCoverViewController::coverFile() {
    return coverFolder() + QStringLiteral("/LQ_Front_Cover_down.png");
}

void LanQiFrontCoverViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_frontCoverImageView = new ImageView(this);
    m_frontCoverImageView->setGeometry(0, 0, 0, 0);
    const int height = VedUrEroVuzoziva::screenHeight();
    auto &defaults = UserDefaults::standard();
    if (defaults.boolean("FrontCoverSave")) {
        const QPixmap saved = QFile::exists(coverFile()) ? QPixmap(coverFile()) : QPixmap();
        if (!saved.isNull()) {
            m_frontCoverImageView->setGeometry(0, 0, 320, height);
            m_frontCoverImageView->setImage(saved);
            m_shown = coverFile();
        } else {
            defaults.setValue("FrontCoverSave", false);
            defaults.synchronize();
            setDefautImage();
        }
    } else {
        setDefautImage();
    }
    m_frontCoverImageView->show();
    m_timer = Timer::scheduled(3.0, false, this, [this] { loadLocalImage(); });
}

void LanQiFrontCoverViewController::setDefautImage() {
    const QDateTime now = QDateTime::fromSecsSinceEpoch(qint64(Clock::current().now()));
    const QString name = builtInPictureName(now.toString(QStringLiteral("HH")).toInt());
    QPixmap picture = builtInPicture(name);
    picture.setDevicePixelRatio(2.0);
    const QSize size = picture.size() / 2;
    const int height = VedUrEroVuzoziva::screenHeight();
    m_frontCoverImageView->setGeometry(160 - size.width() / 2, height / 2 - size.height() / 2,
                                       size.width(), size.height());
    m_frontCoverImageView->setImage(picture);
    m_shown = name;
}

void LanQiFrontCoverViewController::loadLocalImage() {
    if (m_done) {
        auto done = std::move(m_done);
        m_done = nullptr;
        done();
    }
}

bool FrontCover::store(const QString &downloaded) {
    const QString target = LanQiFrontCoverViewController::coverFile();
    AppPaths::ensureDir(LanQiFrontCoverViewController::coverFolder());
    QFile::remove(target);
    QImage picture = QImageReader(downloaded).read();
    if (picture.isNull()) return QFile::copy(downloaded, target);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize shown = QSize(320, VedUrEroVuzoziva::screenHeight()) * (screen ? screen->devicePixelRatio() : 1.0);
    if (picture.width() > shown.width() || picture.height() > shown.height())
        picture = picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture.save(target, "PNG");
}

void FrontCover::launch(Window *window, bool mainLoopStarted,
                        QPointer<LanQiFrontCoverViewController> &existing,
                        std::function<void()> showFrontCoverEnd) {
    if (mainLoopStarted || (existing && existing->isVisible()) || !window)
        return;
    auto *cover = new LanQiFrontCoverViewController(window);
    cover->setShowFrontCoverEnd(std::move(showFrontCoverEnd));
    cover->setGeometry(0, 0, 320, VedUrEroVuzoziva::screenHeight());
    cover->setAttribute(Qt::WA_TranslucentBackground);
    cover->loadViewIfNeeded();
    cover->show();
    cover->raise();
    existing = cover;
}
