#include "shell/LanQiFrontCoverViewController.h"

#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmapCache>
#include <QPainter>
#include <QScreen>
#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <optional>

#include "platform/AppPaths.h"
#include "platform/Settings.h"
#include "platform/UserDefaults.h"
#include "platform/WholeFile.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/WebView.h"

namespace {

// The bundle's full-screen cover for the hour (drawn by resources/make_cover_pictures.py).
QPixmap builtInPicture(const QString &name) { return QPixmap(Bundle::resourcePath(name + QStringLiteral(".jpg"))); }

// Beside the stored cover, its pixels as the screen takes them: the launch picture maps them
// instead of decoding the PNG, which was most of the first frame's own work. They count only for
// the file they were made from (its inode, size and change times), so a cover put there any other
// way is decoded, and its pixels are kept for the next start.
struct CoverIdentity {
    qint64 inode, size, modifiedNs, changedNs;
    bool operator==(const CoverIdentity &) const = default;
};

struct CoverPixelsHeader {
    char magic[8];
    quint32 width, height, bytesPerLine, format;
    CoverIdentity cover;
    char padding[8];
};
static_assert(sizeof(CoverPixelsHeader) == 64);
constexpr char kCoverPixelsMagic[8] = {'L', 'Q', 'C', 'O', 'V', 'E', 'R', '1'};

QString pixelsFile(const QString &cover) { return cover + QStringLiteral(".pixels"); }

std::optional<CoverIdentity> coverIdentity(const QString &path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return CoverIdentity{qint64(st.st_ino), qint64(st.st_size),
                         qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                         qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

void writeCoverPixels(const QString &cover, const CoverIdentity &identity, const QImage &picture) {
    const QString target = pixelsFile(cover);
    if (picture.isNull()) {
        QFile::remove(target);
        return;
    }
    const QImage pixels = picture.convertToFormat(
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    CoverPixelsHeader header{};
    std::memcpy(header.magic, kCoverPixelsMagic, sizeof header.magic);
    header.width = quint32(pixels.width());
    header.height = quint32(pixels.height());
    header.bytesPerLine = quint32(pixels.bytesPerLine());
    header.format = quint32(pixels.format());
    header.cover = identity;
    const bool written = WholeFile::saveWith(target, [&header, &pixels](QIODevice &out) {
        return out.write(reinterpret_cast<const char *>(&header), sizeof header) == sizeof header &&
               out.write(reinterpret_cast<const char *>(pixels.constBits()), pixels.sizeInBytes()) ==
                   pixels.sizeInBytes();
    });
    if (!written) QFile::remove(target);
}

// The kept pixels of the cover at path, mapped; null when there are none for that very file.
QImage mappedCoverPixels(const QString &cover, const CoverIdentity &identity) {
    auto file = std::make_unique<QFile>(pixelsFile(cover));
    if (!file->open(QIODevice::ReadOnly) || file->size() < qint64(sizeof(CoverPixelsHeader)))
        return {};
    const uchar *data = file->map(0, file->size());
    if (!data) return {};
    CoverPixelsHeader header;
    std::memcpy(&header, data, sizeof header);
    const auto format = QImage::Format(header.format);
    const bool valid =
        std::memcmp(header.magic, kCoverPixelsMagic, sizeof header.magic) == 0 &&
        (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied) &&
        header.width > 0 && header.width <= 8192 && header.height > 0 && header.height <= 8192 &&
        header.bytesPerLine == header.width * 4 &&
        file->size() == qint64(sizeof header) + qint64(header.bytesPerLine) * header.height &&
        header.cover == identity;
    if (!valid) return {};
    // The image reads the mapping in place; the file and its mapping go with the image's data.
    return QImage(data + sizeof header, int(header.width), int(header.height), header.bytesPerLine,
                  format, [](void *kept) { delete static_cast<QFile *>(kept); }, file.release());
}

// The stored cover is written as PNG (FrontCover::store): read as that alone, the image reader
// does not load every format plugin to ask it first. A file kept as it came is read by its
// contents. The launch picture and the cover read it one after the other: the second takes the
// first's.
QPixmap storedCover(const QString &path) {
    const std::optional<CoverIdentity> identity = coverIdentity(path);
    if (!identity) return {};
    const QString key = QStringLiteral("lanqi-cover:%1:%2:%3:%4:%5")
                            .arg(path)
                            .arg(identity->inode)
                            .arg(identity->size)
                            .arg(identity->modifiedNs)
                            .arg(identity->changedNs);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture)) return picture;
    QImage image = mappedCoverPixels(path, *identity);
    if (image.isNull()) {
        QImageReader png(path, "png");
        png.setAutoDetectImageFormat(false);
        image = png.read();
        if (image.isNull()) image = QImageReader(path).read();
        writeCoverPixels(path, *identity, image);
    }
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
    m_timer = Timer::scheduled(3.0, false, this, [this] { endUnlessHeld(); });
    m_endsAt = Clock::current().uptime() + 3.0;
    // No touch reaches anything behind the cover: the web engine starts there, rather than
    // while the shopper reads a detail, whose links open pages.
    // A held cover stays as long as it is held.
    WebView::warmEngineBehind(this, [this] { return held() ? 3.0 : m_endsAt - Clock::current().uptime(); });
}

bool LanQiFrontCoverViewController::held() const {
    const QString hold = Settings::current().value(QStringLiteral("frontCoverHold"));
    return !hold.isEmpty() && QFile::exists(hold);
}

void LanQiFrontCoverViewController::endUnlessHeld() {
    // A test that hands links "during the cover" holds it with a file, so that a busy machine
    // cannot end the cover before the links are in.
    if (held()) {
        m_timer = Timer::scheduled(0.1, false, this, [this] { endUnlessHeld(); });
        return;
    }
    loadLocalImage();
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
    remove();
    QImage picture = QImageReader(downloaded).read();
    if (picture.isNull()) return WholeFile::copy(downloaded, target);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize shown = QSize(320, VedUrEroVuzoziva::screenHeight()) * (screen ? screen->devicePixelRatio() : 1.0);
    if (picture.width() > shown.width() || picture.height() > shown.height())
        picture = picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!WholeFile::saveWith(target, [&picture](QIODevice &out) { return picture.save(&out, "PNG"); }))
        return false;
    if (const std::optional<CoverIdentity> identity = coverIdentity(target))
        writeCoverPixels(target, *identity, picture);
    return true;
}

void FrontCover::remove() {
    const QString cover = LanQiFrontCoverViewController::coverFile();
    QFile::remove(cover);
    QFile::remove(pixelsFile(cover));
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
