/*
 * Builds the rating prompt. The constructor sets the frame and creates the background picture and
 * two buttons; each create step returns early when its QPointer already holds a widget. The upper
 * button opens the review address that reviewURL builds from two settings. The lower one only
 * calls the block the owner set, and does nothing when none was set.
 */
#include "home/LQAppEvaluateView.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "ui/Button.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewExtensions.h"

LQAppEvaluateView::LQAppEvaluateView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    createImageViewIfNo();
    createEvaluateButtonIfNo();
    createCancelEvaluateButtoIfNo();
}

QString LQAppEvaluateView::reviewURL() {
    const QString id = Settings::current().value(QStringLiteral("legacyAppStoreID"));
    // The host falls back to itunes.apple.com when its setting is absent; the id is inserted as
    // read, with no check that it is set.
    return QStringLiteral("itms-apps://%1/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=%2")
        .arg(Settings::current().value(QStringLiteral("appStoreHost"), QStringLiteral("itunes.apple.com")), id);
}

void LQAppEvaluateView::createImageViewIfNo() {
    if (m_bgImageView) return;
    m_bgImageView = new ImageView(Bundle::imageNamed(QStringLiteral("img_appEvaluateCenter")), this);
    m_bgImageView->setContentMode(ContentMode::ScaleToFill);
    // The frame is in the view's own coordinates, fixed for a 320-wide layout. Both buttons fall
    // inside this picture's area: y 259 to 301 and 313 to 347 lie within 64 to 381.
    View::setFrame(m_bgImageView, QRectF(12, 64, 295, 317));
}

void LQAppEvaluateView::createEvaluateButtonIfNo() {
    if (m_evaluateButton) return;
    m_evaluateButton = new Button(Button::Type::Custom, this);
    m_evaluateButton->setBackgroundImage(Bundle::imageNamed(QStringLiteral("btn_appEvaluate")), ControlState::Normal);
    // The bundle's button pictures carry no wording, so the buttons say what they do.
    m_evaluateButton->setTitle(QStringLiteral("给个好评"));
    m_evaluateButton->titleLabel()->setFont(Fonts::boldSystem(17));
    View::setFrame(m_evaluateButton, QRectF(72, 259, 172, 42));
    m_evaluateButton->addTarget(this, ControlEvent::TouchUpInside,
                                [this](Control *, const TouchEvent &) { evaluateButtonEvent(); });
}

void LQAppEvaluateView::createCancelEvaluateButtoIfNo() {
    if (m_cancelEvaluateButton) return;
    m_cancelEvaluateButton = new Button(Button::Type::Custom, this);
    m_cancelEvaluateButton->setBackgroundImage(Bundle::imageNamed(QStringLiteral("btn_appEvaluateCancel")),
                                               ControlState::Normal);
    m_cancelEvaluateButton->setTitle(QStringLiteral("以后再说"));
    m_cancelEvaluateButton->titleLabel()->setFont(Fonts::system(15));
    View::setFrame(m_cancelEvaluateButton, QRectF(72, 313, 172, 34));
    m_cancelEvaluateButton->addTarget(this, ControlEvent::TouchUpInside,
                                      [this](Control *, const TouchEvent &) { cancelEvaluateButtonEvent(); });
}

void LQAppEvaluateView::evaluateButtonEvent() { QDesktopServices::openUrl(QUrl(reviewURL())); }

void LQAppEvaluateView::cancelEvaluateButtonEvent() {
    // With no block set, the lower button does nothing and the view stays where it is.
    if (m_clickRemoveViewBlock) m_clickRemoveViewBlock();
}
