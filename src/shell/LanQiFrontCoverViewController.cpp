#include "shell/LanQiFrontCoverViewController.h"

#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmapCache>
#include <QPainter>
#include <QScreen>

#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"

namespace {

// The bundle's full-screen cover for the hour (drawn by resources/make_cover_pictures.py).
QPixmap builtInPicture(const QString &name) { return QPixmap(Bundle::resourcePath(name + QStringLiteral(".jpg"))); }

// The stored cover is written as PNG (FrontCover::store): read as that alone, the image reader
// does not load every format plugin to ask it first, which cost the start more than the
// decode. A file kept as it came is read by its contents. The launch picture and the cover
// read it one after the other: the second takes the first's.
QPixmap storedCover(const QString &path) {
    const QFileInfo file(path);
    const QString key = QStringLiteral("lanqi-cover:%1:%2:%3")
                            .arg(file.absoluteFilePath())
                            .arg(file.lastModified().toMSecsSinceEpoch())
                            .arg(file.size());
    QPixmap picture;
    if (QPixmapCache::find(key, &picture)) return picture;
    QImageReader png(path, "png");
    png.setAutoDetectImageFormat(false);
    QImage image = png.read();
    if (image.isNull()) image = QImageReader(path).read();
    picture = QPixmap::fromImage(std::move(image));
    if (!picture.isNull()) QPixmapCache::insert(key, picture);
    return picture;
}

// The first frame of the program: the cover's picture where the cover will show it, drawn over
// the window's own background as the cover is.
class LaunchPicture : public QWidget {
public:
    LaunchPicture(QWidget *parent, LanQiFrontCoverViewController::Picture picture)
        : QWidget(parent), m_picture(std::move(picture)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawPixmap(QRectF(m_picture.frame), m_picture.picture, QRectF(m_picture.picture.rect()));
    }

private:
    LanQiFrontCoverViewController::Picture m_picture;
};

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

LanQiFrontCoverViewController::Picture LanQiFrontCoverViewController::builtInPictureNow() {
    const QDateTime now = QDateTime::fromSecsSinceEpoch(qint64(Clock::current().now()));
    const QString name = builtInPictureName(now.toString(QStringLiteral("HH")).toInt());
    QPixmap picture = builtInPicture(name);
    picture.setDevicePixelRatio(2.0);
    const QSize size = picture.size() / 2;
    const int height = VedUrEroVuzoziva::screenHeight();
    const QRect frame(160 - size.width() / 2, height / 2 - size.height() / 2, size.width(),
                      size.height());
    return {picture, frame, name, false};
}

LanQiFrontCoverViewController::Picture LanQiFrontCoverViewController::pictureNow() {
    if (!UserDefaults::standard().boolean("FrontCoverSave"))
        return builtInPictureNow();
    const QString file = coverFile();
    const QPixmap saved = QFile::exists(file) ? storedCover(file) : QPixmap();
    if (!saved.isNull())
        return {saved, QRect(0, 0, 320, VedUrEroVuzoziva::screenHeight()), file, false};
    Picture picture = builtInPictureNow();
    picture.savedUnreadable = true;
    return picture;
}

void LanQiFrontCoverViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_frontCoverImageView = new ImageView(this);
    m_frontCoverImageView->setGeometry(0, 0, 0, 0);
    const Picture picture = pictureNow();
    if (picture.savedUnreadable) {
        auto &defaults = UserDefaults::standard();
        defaults.setValue("FrontCoverSave", false);
        defaults.synchronize();
    }
    showPicture(picture);
    m_frontCoverImageView->show();
    m_timer = Timer::scheduled(3.0, false, this, [this] { loadLocalImage(); });
}

void LanQiFrontCoverViewController::showPicture(const Picture &picture) {
    m_frontCoverImageView->setGeometry(picture.frame);
    m_frontCoverImageView->setImage(picture.picture);
    m_shown = picture.shown;
}

void LanQiFrontCoverViewController::setDefautImage() { showPicture(builtInPictureNow()); }

void LanQiFrontCoverViewController::loadLocalImage() {
    if (m_done) {
        auto done = std::move(m_done);
        m_done = nullptr;
        done();
    }
}

QWidget *FrontCover::showLaunchPicture(Window *window) {
    auto *picture = new LaunchPicture(window, LanQiFrontCoverViewController::pictureNow());
    picture->setGeometry(window->rect());
    picture->show();
    window->show();
    // The expose of the new window paints it; nothing of the shopper's, nor a message of a
    // second start, is taken before the launch has run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    return picture;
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
