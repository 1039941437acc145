#include "shell/views/YKProgressHUD.h"

#include "ui/ProgressHUD.h"

YKProgressHUD::YKProgressHUD(const QRect &frame, QWidget *parent) : QWidget(parent) {
    setGeometry(frame);
    setAttribute(Qt::WA_NoSystemBackground);
    // The drawn HUD lets touches through to this widget, which decides whether they stop here.
    m_box = new ProgressHUD(this);
    m_box->setBlocksTouches(false);
    m_box->setRemoveFromSuperViewOnHide(false);
    m_box->setGeometry(rect());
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
