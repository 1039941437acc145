#pragma once

#include <QPointer>

#include "api/requests/support/SupportRequests.h"
#include "shell/BaseViewController.h"

class WebView;

// A help-centre page about a promise printed on the product page (genuine goods, a return
// period), asked for by its label and shown as HTML.
class LanQiDetailAboutViewController : public BaseViewController,
                                       public LanqiGetHelpActionDelegate {
    Q_OBJECT
public:
    explicit LanQiDetailAboutViewController(const QString &label, QWidget *parent = nullptr);
    ~LanQiDetailAboutViewController() override;

    // The navigation title of a label.
    static QString titleForLabel(const QString &label);

    void onGetHelpActionSuccessWithData(const LQ_GetHelpData &data) override;

    QString m_title() const { return m_titleText; }
    QString m_content() const { return m_contentText; }
    WebView *webView() const { return m_webView; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QString m_titleText;
    QString m_contentText;
    WebView *m_webView = nullptr;
    QPointer<LanqiGetHelpAction> m_helpAction;
};
