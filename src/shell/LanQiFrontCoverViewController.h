#pragma once

#include <QPointer>
#include <functional>

#include "platform/Clock.h"
#include "shell/BaseViewController.h"

#include "ui/ImageView.h"

// The launch cover of a returning user: the campaign picture the home screen saved, or a
// built-in picture by the hour, for three seconds; then it tells its owner (the application
// delegate's showFrontCoverEnd).
class LanQiFrontCoverViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit LanQiFrontCoverViewController(QWidget *parent = nullptr);

    ImageView *frontCoverImageView() const { return m_frontCoverImageView; }
    void setFrontCoverImageView(ImageView *view) { m_frontCoverImageView = view; }
    // Called once when the three seconds are up.
    void setShowFrontCoverEnd(std::function<void()> done) { m_done = std::move(done); }

    void setDefautImage();
    void loadLocalImage();

    // What the cover shows when it is made now: the saved cover when "FrontCoverSave" is set
    // and the file reads, else the hour's built-in picture, centred; and where.
    struct Picture {
        QPixmap picture;
        QRect frame;
        QString shown;                 // as shownPicture()
        bool savedUnreadable = false;  // "FrontCoverSave" set, the file missing or unreadable
    };
    static Picture pictureNow();
    static Picture builtInPictureNow();

    // The built-in picture of an hour (0-23).
    static QString builtInPictureName(int hour);
    // The folder and file of the downloaded cover.
    static QString coverFolder();
    static QString coverFile();
    // The picture shown (for checks and the gallery): built-in name or the file path.
    QString shownPicture() const { return m_shown; }

protected:
    void viewDidLoad() override;

private:
    void showPicture(const Picture &picture);
    // The three seconds are up: ends the cover, or looks again shortly while the file the
    // "frontCoverHold" setting names exists.
    void endUnlessHeld();
    bool held() const;

    QPointer<ImageView> m_frontCoverImageView;
    std::function<void()> m_done;
    QString m_shown;
    Timer m_timer;
    double m_endsAt = 0;  // the uptime at which the three seconds are up
};

// The application delegate's launchFrontView in one call: adds the cover to window unless the
// main loop has started or a cover is already on screen. existing is the delegate's field.
class Window;
namespace FrontCover {
void launch(Window *window, bool mainLoopStarted, QPointer<LanQiFrontCoverViewController> &existing,
            std::function<void()> showFrontCoverEnd);
// The phone shows a launch picture from the moment a program starts until its first screen is
// up. Here the window shows it: the picture the cover will show, where it will show it, painted
// at once, so that the first frame does not wait for the launch's steps and the cover then
// takes its place unseen. The caller deletes the answer once the launch has run.
QWidget *showLaunchPicture(Window *window);
// Puts a downloaded cover picture in place of the stored one (coverFile()), at the size the
// cover fills on this screen: campaigns send it at a phone's full resolution, and decoding that
// at every start cost more than all the rest of the first frame. A file that is no picture is
// copied as it is. Answers whether the file is in place.
bool store(const QString &downloaded);
// Takes the stored cover away.
void remove();
}
