/*
 * Declares the member level card and the rules screen that shows it. LQUserRulesView lays out its
 * widgets in the constructor and fills them through setViewData, with two static helpers for the
 * bar and the badge. The controller holds the account data, builds its table and web view when the
 * view loads, and hands both to the table cells.
 */
#pragma once

#include <QPointer>

#include "models/LQ_UserAccountInfoData.h"
#include "shell/BaseViewController.h"
#include "ui/TableView.h"
#include "ui/WebView.h"

class ImageView;
class Label;

// The member level: avatar, nickname, badge, the bar towards the next level and the texts.
class LQUserRulesView : public QWidget {
    Q_OBJECT
public:
    // The size of the progress track in points; the fill's width is scaled against it.
    static constexpr qreal kTrackWidth = 165;
    static constexpr qreal kTrackHeight = 8;

    explicit LQUserRulesView(const QRectF &frame, QWidget *parent = nullptr);

    void setViewData(const LQ_UserAccountInfoData &data);

    // The bar's whole-number percentage; a target of 0 or less gives 100 when the amount is
    // above 0, else 0.
    static int progressPercent(const QString &orderAmount, const QString &targetAmount);
    // The badge image name of a level; empty for a name outside the table.
    static QString badgeNameFor(const QString &levelName);

    ImageView *userImageView() const { return m_userImageView; }
    Label *userNameLable() const { return m_userNameLable; }
    ImageView *privilegeImageView() const { return m_privilegeImageView; }
    Label *currentPrivilegeLable() const { return m_currentPrivilegeLable; }
    Label *nextPrivilegeLable() const { return m_nextPrivilegeLable; }
    ImageView *userProgessBackImageView() const { return m_userProgessBackImageView; }
    ImageView *userProgessImageView() const { return m_userProgessImageView; }
    Label *detailLable() const { return m_detailLable; }
    const LQ_UserAccountInfoData &userAccountInfor() const { return m_userAccountInfor; }

private:
    ImageView *m_userImageView;
    Label *m_userNameLable;
    ImageView *m_privilegeImageView;
    Label *m_currentPrivilegeLable;
    Label *m_nextPrivilegeLable;
    ImageView *m_userProgessBackImageView;
    ImageView *m_userProgessImageView;
    Label *m_detailLable;
    // The last data given to setViewData.
    LQ_UserAccountInfoData m_userAccountInfor;
};

// "会员说明": the member level over the rules page, whose row takes the page's height.
class LQUserRulesViewController : public BaseViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate,
                                  public WebViewDelegate {
    Q_OBJECT
public:
    explicit LQUserRulesViewController(QWidget *parent = nullptr);

    // Must be called before the view loads: viewDidLoad and the first section 0 cell read this
    // data, and later changes do not reach them.
    void setUserAccountInfo(const LQ_UserAccountInfoData &data) { m_userAccountInfo = data; }
    const LQ_UserAccountInfoData &userAccountInfo() const { return m_userAccountInfo; }

    void webViewDidFinishLoad(WebView *webView) override;

    TableView *userRulesTableView() const { return m_table; }
    WebView *webView() const { return m_webView; }
    LQUserRulesView *userRulesView() const { return m_userRulesView; }

    // Two sections of one row each: the level card, then the rules page.
    int numberOfSectionsInTableView(TableView *) override { return 2; }
    int numberOfRowsInSection(TableView *, int) override { return 1; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void fitPage(qreal height);

    LQ_UserAccountInfoData m_userAccountInfo;
    TableView *m_table = nullptr;
    // A guarded pointer, checked before use in the table callbacks and in the script's answer.
    QPointer<WebView> m_webView;
    // Null until the first section 0 cell is requested.
    QPointer<LQUserRulesView> m_userRulesView;
};
