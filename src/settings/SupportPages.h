#pragma once

#include <QPointer>
#include <QUrl>

#include "api/requests/support/SupportRequests.h"
#include "shell/BaseViewController.h"

class WebView;

namespace SupportPages {
// Relative names in the help centre's HTML resolve against the compiled-in bundle.
QUrl bundleBaseUrl();
}  // namespace SupportPages

// A help-centre page handed in by its opener (title and HTML) under a fixed navigation title.
class LQStaticHelpPageViewController : public BaseViewController {
    Q_OBJECT
public:
    LQStaticHelpPageViewController(const QString &fixedTitle, const QString &nibName,
                                   QWidget *parent = nullptr);

    QString m_title() const { return m_titleText; }
    void setM_title(const QString &title) { m_titleText = title; }
    QString m_content() const { return m_contentText; }
    // Set before the view loads.
    void setM_content(const QString &content) { m_contentText = content; }
    WebView *m_questwebview() const { return m_webView; }
    QString fixedTitle() const { return m_fixedTitle; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QString m_fixedTitle;
    QString m_titleText;
    QString m_contentText;
    WebView *m_webView = nullptr;
};

// "关于蓝琪".
class LanQi_AboutViewController : public LQStaticHelpPageViewController {
    Q_OBJECT
public:
    explicit LanQi_AboutViewController(QWidget *parent = nullptr);
    // True for no text or one of only blanks and line breaks.
    static bool stringIsEmpty(const QString &text);
};

// "服务条款".
class LanQi_ServeItemViewController : public LQStaticHelpPageViewController {
    Q_OBJECT
public:
    explicit LanQi_ServeItemViewController(QWidget *parent = nullptr);
};

// "常见问题": the FAQ page, asked for once when the view loads; the server's title replaces
// the navigation title.
class LanqiQuestionViewController : public BaseViewController, public LanqiGetHelpActionDelegate {
    Q_OBJECT
public:
    explicit LanqiQuestionViewController(QWidget *parent = nullptr);
    ~LanqiQuestionViewController() override;

    void sendGetHelpAction();
    void onGetHelpActionSuccessWithData(const LQ_GetHelpData &data) override;

    WebView *questWebview() const { return m_webView; }
    LanqiGetHelpAction *getHelpAction() const { return m_helpAction; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    WebView *m_webView = nullptr;
    QPointer<LanqiGetHelpAction> m_helpAction;
};
