/*
 * Builds two pieces of the home tab. The first is the magic menu: a popover of one or two tappable
 * rows that highlights the tapped row and reports it to the delegate as 1 or 2. The second is the
 * rating prompt, a picture with two buttons that drops into the shared alert overlay. One button
 * opens the review address and closes the prompt, the other only closes it. The prompt's view is
 * built in the constructor, but its buttons are added and the overlay is shown only by show().
 * Both dismissal and the destructor take the view back out of the overlay.
 */
#include <QDesktopServices>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "home/HomeViews.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "ui/AlertOverlayWindow.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Gestures.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewAnimation.h"

// ---- MagicMenuItemSelectView

MagicMenuItemSelectView::MagicMenuItemSelectView(const QRectF &frame, bool isShowMagicBox, QWidget *parent)
    : MenuItemSelectedView(frame, parent), m_isShowMagicBox(isShowMagicBox) {
    // Each row takes half the height less a 4-point gap, so with H 100, h is 48.
    const qreal W = frame.width(), H = frame.height();
    const qreal h = (H - 4) / 2;
    qreal qrY = 8;
    // The magic row starts 4 points above and left of the frame and is 8 points wider. The QR row
    // then moves down to h + 2 (50 in that example). On its own, the QR row sits at y 8.
    if (m_isShowMagicBox) {
        m_magicView = makeRow(QRectF(-4, -4, W + 8, h), "special_mohe_icon", QStringLiteral("魔盒"),
                              [this] { magicboxTapped(); });
        qrY = h + 2;
    }
    m_qrCodeView = makeRow(QRectF(-4, qrY, W + 8, h), "special_barcode_icon", QStringLiteral("二维码"),
                           [this] { qrCodeTapped(); });
}


QWidget *MagicMenuItemSelectView::makeRow(const QRectF &frame, const QString &icon, const QString &title,
                                          std::function<void()> tapped) {
    auto *row = new QWidget(this);
    View::setFrame(row, frame);
    // W drops the 8 points of overhang from the row width. The 21-point icon ends 12 points before
    // W, and both icon and label are centred vertically in the row.
    const qreal W = frame.width() - 8, h = frame.height();
    auto *image = new ImageView(Bundle::imageNamed(icon), row);
    View::setFrame(image, QRectF(W - 33, (h - 21) / 2, 21, 21));
    auto *label = new Label(title, row);
    View::setFrame(label, QRectF(16, (h - 21) / 2, W - 45, 21));
    label->setTextColor(Color::whiteColor());
    label->setFont(Fonts::boldSystem(15));
    label->setBackgroundColor(Color::clear());
    new TapGestureRecognizer(row, [tapped](GestureRecognizer *) { tapped(); });
    // Rows start dimmed at 0.8. markChosen raises the chosen row to full alpha on a dark
    // background and returns the other to clear and 0.8.
    View::setAlpha(row, 0.8);
    return row;
}

void MagicMenuItemSelectView::markChosen(QWidget *chosen, QWidget *other) {
    View::setBackgroundColor(chosen, Color::rgb(24, 26, 30));
    View::setAlpha(chosen, 1);
    // When the menu was built without the magic box, other is null and only the chosen row
    // changes.
    if (!other) return;
    View::setBackgroundColor(other, Color::clear());
    View::setAlpha(other, 0.8);
}

void MagicMenuItemSelectView::magicboxTapped() {
    // Without the magic row nothing is highlighted, but the delegate is still told 1.
    if (m_magicView) markChosen(m_magicView, m_qrCodeView);
    if (auto *d = delegate()) d->menuItemBeSelected(1);
}

void MagicMenuItemSelectView::qrCodeTapped() {
    markChosen(m_qrCodeView, m_magicView);
    if (auto *d = delegate()) d->menuItemBeSelected(2);
}

// ---- LQAppEvaluateAlertView

namespace {
// The overlay covers the whole screen (its own size is not set until it first shows).
qreal overlayWidth() { return DeviceInfo::current().screenSize.width(); }
qreal overlayHeight() { return DeviceInfo::current().screenSize.height(); }
}  // namespace

QString LQAppEvaluateAlertView::reviewURL() {
    // The host comes from settings with a built-in fallback, and the id is inserted unchanged.
    const QString id = Settings::current().value(QStringLiteral("appStoreID"));
    return QStringLiteral("itms-apps://%1/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=%2")
        .arg(Settings::current().value(QStringLiteral("appStoreHost"), QStringLiteral("itunes.apple.com")), id);
}

LQAppEvaluateAlertView::LQAppEvaluateAlertView(const QString &, QObject *parent) : QObject(parent) {
    // Whatever name is given, the prompt shows its one picture.
    const QPixmap picture = Bundle::imageNamed(QStringLiteral("img_appEvaluateCenter"));
    // The buttons sit at fixed points inside the picture, so it is never smaller than they need.
    const QSizeF size = pointSize(picture).expandedTo(QSizeF(295, 317));
    auto *view = new QWidget;
    // The prompt starts centred across the screen and wholly above its top edge (y is minus its
    // height), which is where show() drops it from. A 295-wide prompt on a 320-wide screen gets x
    // = floor(12.5) = 12.
    View::setFrame(view, QRectF(std::floor((overlayWidth() - size.width()) / 2), -size.height(), size.width(),
                                size.height()));
    auto *image = new ImageView(picture, view);
    image->setContentMode(ContentMode::ScaleToFill);
    View::setFrame(image, QRectF(QPointF(0, 0), size));
    // The view has no parent, so the destructor removes it from the overlay and deletes it itself.
    m_view = view;
}

LQAppEvaluateAlertView::~LQAppEvaluateAlertView() {
    if (m_view) {
        AlertOverlayWindow::sharedInstance()->removeView(m_view);
        delete m_view.data();
    }
}

void LQAppEvaluateAlertView::show() {
    // Calling show after the view is gone does nothing.
    if (!m_view) return;
    // The bundle's button pictures carry no wording, so the buttons say what they do.
    m_evaluate = new Button(m_view);
    m_evaluate->setBackgroundImage(Bundle::imageNamed("btn_appEvaluate"), ControlState::Normal);
    m_evaluate->setTitle(QStringLiteral("给个好评"));
    m_evaluate->titleLabel()->setFont(Fonts::boldSystem(17));
    View::setFrame(m_evaluate, QRectF(72, 197, 172, 42));
    m_evaluate->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { evaluateButtonEvent(); });
    m_cancel = new Button(m_view);
    m_cancel->setBackgroundImage(Bundle::imageNamed("btn_appEvaluateCancel"), ControlState::Normal);
    m_cancel->setTitle(QStringLiteral("以后再说"));
    m_cancel->titleLabel()->setFont(Fonts::system(15));
    View::setFrame(m_cancel, QRectF(72, 251, 172, 34));
    m_cancel->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { cancelEvaluateButtonEvent(); });
    AlertOverlayWindow *overlay = AlertOverlayWindow::sharedInstance();
    overlay->addView(m_view);
    m_view->show();
    m_view->raise();
    // A guarded copy is captured so the follow-up animation does nothing if the prompt was deleted
    // in the meantime.
    QPointer<QWidget> view = m_view;
    const QRectF start = View::frame(view);
    // The drop overshoots 20 points below the screen's middle, then a 0.1 s step lifts it back. On
    // a 480-high screen it goes to y 260 and settles at 240.
    const qreal centerY = std::floor(overlayHeight() * 0.5) + 20;
    ViewAnimation::Options easeOut;
    easeOut.curve = AnimationCurve::EaseOut;
    // The overlay fades up to full alpha together with the drop.
    ViewAnimation::animate(0.4, [&](ViewAnimation::Changes &c) {
        c.setAlpha(overlay, 1);
        c.setCenter(view, QPointF(start.center().x(), centerY));
    }, [view, centerY, start](bool) {
        if (!view) return;
        ViewAnimation::animate(0.1, [&](ViewAnimation::Changes &c) {
            c.setCenter(view, QPointF(start.center().x(), centerY - 20));
        });
    }, easeOut);
}

void LQAppEvaluateAlertView::evaluateButtonEvent() {
    QDesktopServices::openUrl(QUrl(reviewURL()));
    dismissWithClickedAnimated(true);
}

void LQAppEvaluateAlertView::cancelEvaluateButtonEvent() { dismissWithClickedAnimated(true); }

void LQAppEvaluateAlertView::dismissWithClickedAnimated(bool animated) {
    // A second dismissal after the view is gone returns here.
    if (!m_view) return;
    QPointer<QWidget> view = m_view;
    // finish serves both the instant and the animated path. It takes the view out of the overlay
    // and deletes it on a later turn of the event loop.
    auto finish = [view] {
        if (!view) return;
        AlertOverlayWindow::sharedInstance()->removeView(view);
        view->deleteLater();
    };
    if (!animated) {
        finish();
        return;
    }
    // Dismissal first dips 20 points for 0.1 s. It then rises with ease-in for 0.4 s until its
    // bottom edge meets the top of the screen, and only then leaves the overlay.
    const QRectF f = View::frame(view);
    ViewAnimation::animate(0.1, [&](ViewAnimation::Changes &c) { c.setFrame(view, f.translated(0, 20)); },
                           [view, f, finish](bool) {
                               if (!view) return;
                               ViewAnimation::Options easeIn;
                               easeIn.curve = AnimationCurve::EaseIn;
                               AlertOverlayWindow::sharedInstance()->fadeOutIfOnlyView(view);
                               ViewAnimation::animate(0.4, [&](ViewAnimation::Changes &c) {
                                   c.setFrame(view, QRectF(f.x(), -f.height(), f.width(), f.height()));
                               }, [finish](bool) { finish(); }, easeIn);
                           });
}
