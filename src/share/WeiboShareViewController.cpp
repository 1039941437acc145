/*
 * Builds the shared compose screen and enforces its length limit. viewDidLoad lays out the editor,
 * the remaining-count label, the picture strip and a preview whose frame and source depend on the
 * page source, then installs the publish button. putText, textViewDidChange and the insertion
 * filter keep m_textLeftLength in step with the editor. Loading is counted through the base class,
 * and releaseWhenIdle together with the stopLoading override lets an unseen screen delete itself
 * once no request is in flight.
 */
#include "share/WeiboShareViewController.h"

#include <QFont>

#include "api/LQNetworkingImageView.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewExtensions.h"

namespace {

QFont systemFont(int points) {
    QFont font;
    font.setPixelSize(points);
    return font;
}

// How many UTF-16 units of text fit in room, never splitting a surrogate pair.
int cutAtCharacter(const QString &text, int room) {
    // Example: for "ab" followed by an emoji (four units) and a room of 3, the third unit is the
    // emoji's high surrogate, so the cut falls back to 2.
    int cut = std::min<int>(room, int(text.size()));
    if (cut > 0 && cut < text.size() && text.at(cut - 1).isHighSurrogate()) --cut;
    return cut;
}

}  // namespace

WeiboShareViewController::WeiboShareViewController(QWidget *parent) : BaseViewController(parent) {}

void WeiboShareViewController::loadView() {
    BaseViewController::loadView();
}

void WeiboShareViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    View::setBackgroundColor(view(), Color::rgb(245, 245, 245));

    m_textView = new TextView(view());
    m_textView->setObjectName(QStringLiteral("shareTextView"));
    View::setFrame(m_textView, QRectF(10, 10, 300, 118));
    m_textView->setTextColor(Color::darkGray());
    m_textView->setFont(systemFont(14));
    m_textView->setEditable(true);
    View::setBackgroundColor(m_textView, Color::whiteColor());
    View::setBorder(m_textView, 1, Color::lightGray());
    View::setCornerRadius(m_textView, 6, true);
    m_textView->setDelegate(this);
    m_textView->show();

    // The remaining-characters counter, under the editor on the right.
    m_label = new Label(view());
    m_label->setObjectName(QStringLiteral("shareCounter"));
    View::setFrame(m_label, QRectF(10, 130, 300, 18));
    m_label->setFont(systemFont(12));
    m_label->setTextColor(Color::gray());
    m_label->setTextAlignment(TextAlignment::Right);
    m_label->show();

    // The strip: a light band with the strip picture as its mark before the caption (the
    // picture is a badge, not made to stretch).
    auto *band = new QWidget(view());
    View::setFrame(band, QRectF(0, 152, 320, 30));
    View::setBackgroundColor(band, Color::rgb(234, 234, 236));
    band->show();
    m_imageHead = new ImageView(view());
    View::setFrame(m_imageHead, QRectF(10, 157, 20, 20));
    m_imageHead->setContentMode(ContentMode::ScaleAspectFit);
    m_imageHead->setImage(Extend::noCacheImageNamed(QStringLiteral("tab_title_big.png")));
    m_imageHead->show();
    m_imageTitle = new Label(view());
    View::setFrame(m_imageTitle, QRectF(36, 152, 200, 30));
    m_imageTitle->setFont(systemFont(14));
    m_imageTitle->setTextColor(Color::darkGray());
    View::setBackgroundColor(m_imageTitle, Color::clear());
    m_imageTitle->setText(QStringLiteral("分享的图片"));
    m_imageTitle->show();

    m_imageInfo = new ImageView(view());
    m_imageInfo->setObjectName(QStringLiteral("sharePreview"));
    m_imageInfo->setContentMode(ContentMode::ScaleAspectFit);
    // The page source picks the preview. "magic" always shows the bundled default picture, "mall"
    // gets a square frame and any other source a wide one. Outside "magic" the picture comes only
    // from shareImgUrl, fading in over 0.6, and stays empty when that is unset.
    if (m_pageSource == QLatin1String("magic")) {
        View::setFrame(m_imageInfo, QRectF(60, 194, 200, 125));
        m_imageInfo->setImage(Extend::noCacheImageNamed(QStringLiteral("weibo_sharedefault.jpg")));
    } else {
        const bool mall = m_pageSource == QLatin1String("mall");
        View::setFrame(m_imageInfo, mall ? QRectF(80, 194, 160, 160) : QRectF(60, 194, 200, 125));
        if (!m_shareImgUrl.isEmpty())
            LQNetworking::setImageWithURLString(m_imageInfo, m_shareImgUrl, LQImageAnimation::fade(0.6));
    }
    m_imageInfo->show();

    // The count is reset here without refreshing the label, so the counter stays blank until
    // putText or the first edit.
    m_textLeftLength = kMaxLength;
    setShareNavigationItem();
}

void WeiboShareViewController::viewDidUnload() {
    BaseViewController::viewDidUnload();
    m_shareImgUrl.clear();
}

void WeiboShareViewController::setShareNavigationItem() {
    m_publishButton = UIBarButtonItem_Additionals::barButtonItemWithTitle(QStringLiteral("发布"), this,
                                                                          [this] { share2Weibo(); });
    m_publishButton->setObjectName(QStringLiteral("publishButton"));
    navigationItem()->setRightBarView(m_publishButton);
    setBackText(QStringLiteral("返回"));
}

void WeiboShareViewController::putText(const QString &text) {
    if (m_textView) m_textView->setText(text);
    // Text longer than the limit is not cut here, so the count can go negative: 150 units give
    // -10.
    m_textLeftLength = kMaxLength - int(text.size());
    refreshLabel();
}

// With no editor (view not loaded, or destroyed) the message becomes empty.
void WeiboShareViewController::share2Weibo() { m_shareMsg = m_textView ? m_textView->text() : QString(); }

void WeiboShareViewController::setShareButtonItemEnable(bool enable) {
    if (enable) {
        if (m_publishButton) m_publishButton->setEnabled(true);
        // Enabling stops loading only while isRequesting() reports a request; the stopLoading
        // override may then delete a screen marked by releaseWhenIdle.
        if (isRequesting()) stopLoading();
        return;
    }
    if (m_textView) m_textView->resignFirstResponder();
    // Disabling closes the keyboard first, then counts one more load and shows the blocking
    // indicator.
    startLoading();
    if (m_publishButton) m_publishButton->setEnabled(false);
}

void WeiboShareViewController::rememberCreationText(const QString &text) {
    UserDefaults &defaults = UserDefaults::standard();
    defaults.remove(QStringLiteral("mlength"));
    defaults.setValue(QStringLiteral("mlength"), text);
}

void WeiboShareViewController::releaseWhenIdle() {
    m_releaseWhenIdle = true;
    // From the next turn, so that the caller's own work on the screen ends first; a page it
    // presented (an authorisation nobody sees) is taken down the ordinary way before it.
    performOnMainThread(this, [this] {
        // A request still running leaves the deletion to stopLoading, which checks the same flag.
        if (isRequesting()) return;
        if (modalViewController()) dismissModal(false);
        // A second hop lets the modal dismissal finish before the screen is deleted.
        performOnMainThread(this, [this] { deleteLater(); });
    });
}

void WeiboShareViewController::stopLoading() {
    BaseViewController::stopLoading();
    // Deletion waits until the last counted request ends; a screen not marked by releaseWhenIdle
    // is never deleted here.
    if (m_releaseWhenIdle && !isRequesting()) deleteLater();
}

void WeiboShareViewController::refreshLabel() {
    if (m_label) m_label->setText(QStringLiteral("您还可以输入%1个字.").arg(m_textLeftLength));
}

QImage WeiboShareViewController::previewImage() const {
    return m_imageInfo ? m_imageInfo->image().toImage() : QImage();
}

bool WeiboShareViewController::textViewShouldChangeTextInRange(TextView *textView, int, int length,
                                                               const QString &replacement) {
    // Deletions always go through; an insertion is cut to the room left.
    if (replacement.isEmpty()) return true;
    // Room is the limit minus the text that remains once the replaced range goes. Example: 138
    // units with 2 selected and replaced leave 136, so the room is 4.
    const int room = kMaxLength - (int(textView->text().size()) - length);
    if (replacement.size() <= room) return true;
    const int cut = cutAtCharacter(replacement, room);
    // The fitting prefix is inserted directly and the original edit refused, so the editor ends at
    // the limit, or one unit below when a surrogate pair was kept whole.
    if (cut > 0) textView->insertText(replacement.left(cut));
    return false;
}

void WeiboShareViewController::textViewDidChange(TextView *textView) {
    // Recounted from the whole text rather than from the change, so pastes and cuts stay exact.
    m_textLeftLength = kMaxLength - int(textView->text().size());
    refreshLabel();
}
