#pragma once

#include "shell/BaseViewController.h"

class ImageView;
class WebView;

// A sale event's description: its header picture on top and its HTML below, or the HTML alone
// on the whole page when there is no picture. No request of its own.
class LanQiActivityDetialViewController : public BaseViewController {
    Q_OBJECT
public:
    LanQiActivityDetialViewController(const QString &content, const QString &imageUrl,
                                      bool isActivityListEmpty, QWidget *parent = nullptr);

    ImageView *m_imageview_active() const { return m_image; }
    WebView *m_webview_content() const { return m_web; }
    QString m_str_content() const { return m_content; }
    QString m_str_imageUrl() const { return m_imageUrl; }
    bool m_isActListEmpty() const { return m_listEmpty; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    ImageView *m_image = nullptr;
    WebView *m_web = nullptr;
    const QString m_content;
    const QString m_imageUrl;
    const bool m_listEmpty;
};
