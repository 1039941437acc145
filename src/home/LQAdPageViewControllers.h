/*
 * Declares two advertisement screens built on BaseViewController. One holds a page address and a
 * WebView, and also serves as a web view delegate for the start, end and failure of a load. The
 * other holds a picture address and an ImageView.
 */
#pragma once

#include "shell/BaseViewController.h"
#include "ui/WebView.h"

class ImageView;

// The advertisement element of type "img_url": its web page, titled "蓝琪商城".
class LQAdTypeImgUrlViewController : public BaseViewController, public WebViewDelegate {
    Q_OBJECT
public:
    explicit LQAdTypeImgUrlViewController(QWidget *parent = nullptr);
    ~LQAdTypeImgUrlViewController() override;

    QString urlString() const { return m_urlString; }
    void setUrlString(const QString &url) { m_urlString = url; }
    WebView *webView() const { return m_webView; }

    void webViewDidStartLoad(WebView *) override;
    void webViewDidFinishLoad(WebView *) override;
    void webViewDidFailLoadWithError(WebView *, const Error &) override;

protected:
    void viewDidLoad() override;

private:
    QString m_urlString;
    // Starts null, and webView() returns it without a check.
    WebView *m_webView = nullptr;
};

// The advertisement element of type "img": its picture, titled "蓝琪商城".
class LQAdImageViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit LQAdImageViewController(QWidget *parent = nullptr);

    QString imageUrlPath() const { return m_imageUrlPath; }
    void setImageUrlPath(const QString &url) { m_imageUrlPath = url; }
    ImageView *bgImageView() const { return m_bgImageView; }

protected:
    void viewDidLoad() override;

private:
    QString m_imageUrlPath;
    ImageView *m_bgImageView = nullptr;
};
