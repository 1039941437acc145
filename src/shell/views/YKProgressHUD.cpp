#include "shell/views/YKProgressHUD.h"

#include <QEvent>

#include "ui/ProgressHUD.h"

YKProgressHUD::YKProgressHUD(const QRect &frame, QWidget *parent) : QWidget(parent) {
    setGeometry(frame);
    setAttribute(Qt::WA_NoSystemBackground);
    // The drawn HUD lets touches through to this widget, which decides whether they stop here.
    m_box = new ProgressHUD(this);
    m_box->setBlocksTouches(false);
    m_box->setRemoveFromSuperViewOnHide(false);
    m_box->setGeometry(rect());
    // A screen that starts loading before it is laid out (in its view's load) grows afterwards:
    // the indicator keeps covering it, so the box stays in its middle.
    if (parent) parent->installEventFilter(this);
}

bool YKProgressHUD::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

YKProgressHUD *YKProgressHUD::showHUDAddedTo(QWidget *host, bool, const QString &text,
                                             bool interactionEnable) {
    if (!host)
        return nullptr;
    for (YKProgressHUD *old : HUDsForView(host))
        delete old;
    auto *hud = new YKProgressHUD(host->rect(), host);
    hud->m_box->setLabelText(text);
    hud->raise();
    hud->QWidget::show();
    hud->show();
    // Touch blocking: a transparent-for-mouse indicator lets the content underneath work.
    hud->setAttribute(Qt::WA_TransparentForMouseEvents, !interactionEnable);
    return hud;
}

bool YKProgressHUD::hideHUDForView(QWidget *host, bool) {
    if (!host)
        return false;
    const auto huds = HUDsForView(host);
    if (huds.isEmpty())
        return false;
    huds.last()->hide();
    return true;
}

QList<YKProgressHUD *> YKProgressHUD::HUDsForView(const QWidget *host) {
    QList<YKProgressHUD *> out;
    if (!host)
        return out;
    for (QObject *child : host->children())
        if (auto *hud = qobject_cast<YKProgressHUD *>(child))
            out.append(hud);
    return out;
}

QString YKProgressHUD::labelText() const { return m_box->labelText(); }

void YKProgressHUD::show() { m_box->show(false); }

void YKProgressHUD::hide() {
    m_box->hide(false);
    QWidget::hide();
    setParent(nullptr);
    deleteLater();
}

void YKProgressHUD::resizeEvent(QResizeEvent *) { m_box->setGeometry(rect()); }
