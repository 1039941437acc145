#pragma once

#include <QPointer>
#include <QString>

#include "shell/BaseViewController.h"
#include "ui/TextView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"


// The common compose screen of the Weibo shares: a 140-unit editor (UTF-16 code units, so an
// emoji counts two), the picture that goes with the post and "发布" in the bar. Subclasses put
// their text in when the view loads and override share2Weibo().
class WeiboShareViewController : public BaseViewController, public TextViewDelegate {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 140;

    explicit WeiboShareViewController(QWidget *parent = nullptr);

    // Both must be set before the view loads.
    void setM_pageSource(const QString &source) { m_pageSource = source; }
    QString m_pageSourceValue() const { return m_pageSource; }
    void setShareImgUrl(const QString &url) { m_shareImgUrl = url; }
    QString shareImgUrl() const { return m_shareImgUrl; }

    // Base: the editor's text becomes shareMsg.
    virtual void share2Weibo();
    // YES: "发布" enabled, loading stopped; NO: editing ends, loading starts, "发布" disabled.
    void setShareButtonItemEnable(bool enable);
    void refreshLabel();
    void setShareNavigationItem();

    QString shareMsg() const { return m_shareMsg; }
    int textLeftLength() const { return m_textLeftLength; }
    TextView *mTextView() const { return m_textView; }
    Label *mLabel() const { return m_label; }
    ImageView *mImageInfo() const { return m_imageInfo; }
    Button *publishButton() const { return m_publishButton; }
    // The picture a post attaches: the preview's current image.
    QImage previewImage() const;
    // A screen that is never shown (a one-call send) goes as soon as no post of its own is
    // in flight: at once when none started, else when the last one has ended.
    void releaseWhenIdle();
    void stopLoading() override;

    // TextViewDelegate
    bool textViewShouldChangeTextInRange(TextView *view, int location, int length,
                                         const QString &replacement) override;
    void textViewDidChange(TextView *view) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    // Subclasses: their text into the editor, the count and the counter.
    void putText(const QString &text);
    // The text a screen was made with, under "mlength" (the old value removed first).
    static void rememberCreationText(const QString &text);

    QString m_shareMsg;

private:
    QString m_pageSource;
    QString m_shareImgUrl;
    int m_textLeftLength = kMaxLength;
    QPointer<TextView> m_textView;
    QPointer<Label> m_label;
    QPointer<Label> m_imageTitle;
    QPointer<ImageView> m_imageHead;
    QPointer<ImageView> m_imageInfo;
    QPointer<Button> m_publishButton;
    bool m_releaseWhenIdle = false;
};
