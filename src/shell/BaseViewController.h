#pragma once

#include <QPointer>
#include <QString>
#include <functional>

#include "api/LanqiBaseAction.h"
#include "ui/AlertView.h"
#include "ui/ViewController.h"

#include "ui/Label.h"
class LQModuleHeadView;
class QPixmap;

// The base of every screen: a loading indicator driven by a use count, a grey label for an
// empty result, the image back button and the swipe back, a bold white title, the common
// display of request failures and the expired-login alert (tag 506).
class BaseViewController : public ViewController,
                           public LanqiBaseActionDelegate,
                           public AlertViewDelegate {
    Q_OBJECT
public:
    static constexpr int kReLoginAlertTag = 506;

    explicit BaseViewController(QWidget *parent = nullptr);
    ~BaseViewController() override;

    // Loading count: each start shows the indicator, the stop that brings it to 0 hides it.
    void startLoading() override;
    void startLoadingInteractionEnable();
    void stopLoading() override;
    bool isRequesting() const { return m_loadingCount > 0; }
    int g_loadingViewRetainCount() const { return m_loadingCount; }

    // Stops loading, then shows a non-blank description in the common alert.
    void onRequestError(const Error &error) override;
    // The alert that asks for a new login: "小琪提示", the description, "确定", tag 506.
    void reLogInWithError(const Error &error) override;
    void dealRequestFailedWithData(const QVariant &data);

    // Toast of the text with position, duration (ms) and show style.
    virtual void showToastByStyle(int position, int durationMs, int showStyle, const QString &text);

    Label *m_label_Nocontent() const { return m_noContent; }
    void showNotecontent(const QString &text, bool alignLeft);
    void hideNotecontent();

    // The bold white title label as the title view; the inherited title stays empty.
    void setTitle(const QString &title);
    void setNavigationTitleViewTitleText(const QString &text, const QColor &color = QColor());
    static Label *getNavigationTitleViewTitleText(const QString &text,
                                                  const QColor &color = QColor());
    void setNavigationTitleViewImagePath(const QString &name);

    // Navigation-bar buttons with this screen as target.
    void setLeftButton(const QString &title, std::function<void()> action);
    void setRightButton(const QString &title, std::function<void()> action);
    void setPayButton(const QString &title, std::function<void()> action);
    void setLeftButtonNormalImage(const QString &normal, const QString &highlighted,
                                  const QRect &frame, std::function<void()> action);
    void setRightButtonNormalImage(const QString &normal, const QString &highlighted,
                                   const QRect &frame, std::function<void()> action);
    void setLeftBackButton(const QString &title, std::function<void()> action);
    // Screens call it with "返回"; the back button shows only its image.
    void setBackText(const QString &) {}

    // Pops, or dismisses the modal presentation when this is the stack's root.
    virtual void goBack();
    virtual void handleNavBack() { goBack(); }
    void delayGoBack();
    void GoBackToNoNeedViewController();
    // The back button's and the swipe's action; screens override it to clean up first.
    virtual void backsNextControllerEvent();
    // Sent by the tab bar to the visible screen of a tapped tab.
    virtual void refreshVCWhenTabBarClick() {}
    virtual bool isNeedLogin() const { return false; }
    virtual void BehaviorPageJump() {}
    QString pageJumpParam() const { return m_jumpParam; }

    // Reading it clears it.
    bool isGoBack();
    void setIsGoBack(bool value) { m_isGoBack = value; }
    void ignoreAppearOnce() { m_ignoreNextAppear = true; }
    bool ignoreNextAppear() const { return m_ignoreNextAppear; }
    void setIgnoreNextAppear(bool value) { m_ignoreNextAppear = value; }
    bool isSuportSlideBack() const { return m_slideBack; }
    void setIsSuportSlideBack(bool value) { m_slideBack = value; }
    QString pagepath() const { return m_pagepath; }
    void setPagepath(const QString &path) { m_pagepath = path; }
    void setJumpParam(const QString &param) { m_jumpParam = param; }
    bool isManualTransferBehaviorJump() const { return m_manualJump; }
    void setIsManualTransferBehaviorJump(bool value) { m_manualJump = value; }

    // Swipe back: a pan released more than 160 points right of its start.
    void openSwipeRightRecognizer();

    virtual QWidget *createTableViewFoot(const QString &text);
    // The common section header: frame (10, 15, 300, 30), empty title, no button. Unparented:
    // the caller places it.
    virtual LQModuleHeadView *createLQModuleHeadView();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidUnload() override;
    void swipedBack() override;

    void dealWithLoadingView();
    void dealWithNocontentView();
    void dealWithBackButton();
    void dealWithNeedLogin();

private:
    int m_loadingCount = 0;
    QPointer<Label> m_noContent;
    QString m_pagepath;
    QString m_jumpParam;
    bool m_manualJump = false;
    bool m_isGoBack = false;
    bool m_hasSetBackBtn = false;
    bool m_ignoreNextAppear = false;
    bool m_slideBack = true;
};
