#include "shell/views/YKProgressHUD.h"

#include <QLabel>

#include "platform/Fonts.h"
#include "ui/ViewExtensions.h"

YKProgressHUD::YKProgressHUD(const QRect &frame, QWidget *parent) : QWidget(parent) {
    setGeometry(frame);
    setAttribute(Qt::WA_NoSystemBackground);
    m_box = new QWidget(this);
    m_box->setGeometry((frame.width() - 100) / 2, (frame.height() - 100) / 2, 100, 100);
    m_box->setAttribute(Qt::WA_TransparentForMouseEvents);
    View::setCornerRadius(m_box, 10);
    m_spinner = new ActivityIndicatorView(2, m_box);
    m_spinner->setGeometry(40, 12, 20, 20);
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label = new QLabel;  // owned below; never added to the view
    m_label->setParent(this);
    m_label->hide();
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setGeometry(15, 62, 70, 20);
}

YKProgressHUD *YKProgressHUD::showHUDAddedTo(QWidget *host, bool, const QString &text,
                                             bool interactionEnable) {
    if (!host)
        return nullptr;
    for (YKProgressHUD *old : HUDsForView(host))
        delete old;
    auto *hud = new YKProgressHUD(host->rect(), host);
    hud->m_label->setFont(Fonts::system(14));
    hud->m_label->setText(text);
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

void YKProgressHUD::show() { m_spinner->startAnimating(); }

void YKProgressHUD::hide() {
    m_spinner->stopAnimating();
    QWidget::hide();
    setParent(nullptr);
    deleteLater();
}
