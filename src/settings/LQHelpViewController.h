/*
 * Declares the help screen, which acts as its own table data source and delegate, as the delegate
 * of the terms and about requests, and as the update delegate of the version check. The row count
 * and row height are fixed inline: three rows of 40 points.
 */
#pragma once

#include <QPointer>

#include "api/requests/support/SupportRequests.h"
#include "shell/BaseViewController.h"
#include "shell/Lifecycle.h"
#include "ui/AlertView.h"
#include "ui/TableView.h"

class Label;

// "关于蓝琪" of the user centre: logo and version over three rows, the terms and about pages
// of the help centre and the version check, whose answer comes back here.
class LQHelpViewController : public BaseViewController,
                             public TableViewDataSource,
                             public TableViewDelegate,
                             public LanqiGetSeverActionDelegate,
                             public LanqiGetAboutActionDelegate,
                             public LQ_UpdateDelegate {
    Q_OBJECT
public:
    // These are alert tags. CallbackUpdate and CallbackUpdateFailed set them, and
    // alertViewDidDismissWithButtonIndex switches on them, so each value must stay distinct.
    static constexpr int kCompulsoryUpdateTag = 8;
    static constexpr int kOptionalUpdateTag = 4;
    static constexpr int kCheckFailedTag = 1111;

    explicit LQHelpViewController(QWidget *parent = nullptr);
    ~LQHelpViewController() override;

    TableView *helpTableView() const { return m_table; }
    Label *versionLabel() const { return m_versionLabel; }
    LanqiSeverAction *severAction() const { return m_severAction; }
    lanqiAboutAction *aboutAction() const { return m_aboutAction; }

    void sendSeverAction();
    void sendAboutAction();
    void onGetSeverActionSuccessWithData(const LQ_GetHelpData &data) override;
    void onGetAboutActionSuccessWithData(const LQ_GetHelpData &data) override;
    void onRequestError(const Error &error) override;

    bool CallbackUpdate(const LQ_UpdateData &data, const QString &message) override;
    bool CallbackUpdateFailed(const Error &error) override;
    void versionCheckEnded() override;
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) override;

    int numberOfRowsInSection(TableView *, int) override { return 3; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 40; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void startVersionCheck();
    void openUpdateAddress();

    // Created in viewDidLoad; null until then.
    TableView *m_table = nullptr;
    // The version line in the table header; the header widget is its parent.
    Label *m_versionLabel = nullptr;
    // Guarded pointers to the request objects: they read as null once an object is destroyed, and
    // the destructor relies on this when cancelling.
    QPointer<LanqiSeverAction> m_severAction;
    QPointer<lanqiAboutAction> m_aboutAction;
};
