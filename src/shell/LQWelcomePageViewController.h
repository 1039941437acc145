#pragma once

#include <QPointer>
#include <QStringList>
#include <functional>

#include "shell/BaseViewController.h"
#include "ui/ScrollView.h"

class Button;
class ImageView;

// One welcome page: its picture and the buttons the seventh and eighth pages show.
class LQWelcomeEveryView : public QWidget {
    Q_OBJECT
public:
    explicit LQWelcomeEveryView(QWidget *parent = nullptr);
    void showPage(int index, const QString &pictureName);

    ImageView *welcomeImageView() const { return m_welcomeImageView; }
    Button *keepButton() const { return m_keepButton; }
    Button *changeButton() const { return m_changeButton; }
    Button *weixinShareButton() const { return m_weixinShareButton; }
    Button *clickPushButton() const { return m_clickPushButton; }
    int pageIndex() const { return m_index; }

    std::function<void()> onKeep, onChange, onShare, onEnter;
    std::function<void(int)> onPictureTap;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Button *makeButton(const QRect &frame, const QString &normal, const QString &highlighted,
                       std::function<void()> *action);
    void setAllButtonsHide();
    ImageView *m_welcomeImageView = nullptr;
    Button *m_keepButton = nullptr;
    Button *m_changeButton = nullptr;
    Button *m_weixinShareButton = nullptr;
    Button *m_clickPushButton = nullptr;
    int m_index = -1;
};

// The eight welcome pages of a first start over a background strip that moves with a
// parallax. Leaving the last page (its button, a tap on its picture or a drag past it) tells
// the delegate once: pushLimitBuyViewControllerPage.
class LQWelcomePageViewController : public BaseViewController, public ScrollViewDelegate {
    Q_OBJECT
public:
    explicit LQWelcomePageViewController(QWidget *parent = nullptr);

    void setDelegate(std::function<void()> pushLimitBuyViewControllerPage) {
        m_pushLimitBuy = std::move(pushLimitBuyViewControllerPage);
    }
    // The share of the eighth page (the WeChat slogan through the application delegate).
    void setOnShare(std::function<void()> share) { m_onShare = std::move(share); }

    int currentPageIndex() const { return m_currentPageIndex; }
    int pageNumber() const { return int(m_contentImages.size()); }
    float offsetx() const { return m_offsetx; }
    QWidget *bgView() const { return m_bgView; }
    ScrollView *contentScrollView() const { return m_contentScrollView; }
    LQWelcomeEveryView *pageView(int index) const;
    bool hasEnded() const { return m_ended; }

    // The strip's shift for a content offset x (the last shift outside the known ranges).
    static float parallaxOffset(float x, float last);
    void animationBgView(float x);
    void scrollViewDidScroll(ScrollView *scrollView) override;

    void clickImageScrollNextPageDelegateEvent(int index);
    void changeButtonDelegateEvent();
    void keepButtonDelegateEvent();
    void pushlimteBuyDelegateEvent();

protected:
    void viewDidLoad() override;

private:
    void end();
    QPointer<QWidget> m_bgView;
    QPointer<ScrollView> m_contentScrollView;
    QList<QPointer<LQWelcomeEveryView>> m_pages;
    QStringList m_contentImages;
    int m_currentPageIndex = 0;
    float m_offsetx = 0;
    bool m_ended = false;
    std::function<void()> m_pushLimitBuy;
    std::function<void()> m_onShare;
};
