/*
 * Declares the recommended-apps screen and the cell that draws each of its rows. The controller is
 * the data source and delegate of its table and the delegate of a soft request. That request's
 * answers arrive through onStartSoftActionSuccessWithData or onRequestError. Rows are read from
 * m_rows, and each is drawn by an LQSoftCellTableCell whose icon, two labels and download button
 * are reached through its accessors.
 */
#pragma once

#include <QList>
#include <QPointer>

#include "api/requests/support/SupportRequests.h"
#include "models/LQ_OtherSoftItemData.h"
#include "shell/BaseViewController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

class Button;
class ImageView;
class Label;

// One recommended app: icon, name, description and "下载".
class LQSoftCellTableCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LQSoftCellTableCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    ImageView *appIconImage() const { return m_appIconImage; }
    Label *appNameLabel() const { return m_appNameLabel; }
    Label *appDescriptionLabel() const { return m_appDescriptionLabel; }
    Button *appDownButton() const { return m_appDownButton; }

private:
    ImageView *m_appIconImage;
    Label *m_appNameLabel;
    Label *m_appDescriptionLabel;
    Button *m_appDownButton;
};

// "精品软件": the friend-link apps, one page, each with a download link handed to the desktop.
class LanQiSoftViewController : public BaseViewController,
                                public TableViewDataSource,
                                public TableViewDelegate,
                                public LanqiStartSoftActionDelegate {
    Q_OBJECT
public:
    // Returned by heightForRowAtIndexPath for every row, so all rows share one height.
    static constexpr qreal kRowHeight = 81;

    explicit LanQiSoftViewController(QWidget *parent = nullptr);
    ~LanQiSoftViewController() override;

    void sendMoreSoftAction();
    void onStartSoftActionSuccessWithData(const LQ_OtherSoft &data) override;
    void onRequestError(const Error &error) override;
    // "下载" of the row in the button's tag.
    void appDownButtonPictureEvent(Button *button);

    TableView *softListTableView() const { return m_table; }
    const QList<LQ_OtherSoftItemData> &softListArray() const { return m_rows; }

    // The section argument is ignored, so every section reports all of m_rows.
    int numberOfRowsInSection(TableView *, int) override { return int(m_rows.size()); }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return kRowHeight; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    TableView *m_table = nullptr;
    QList<LQ_OtherSoftItemData> m_rows;
    // A QPointer, so it reads null once the request object is deleted instead of dangling.
    QPointer<LanqiSoftAction> m_softAction;
};
