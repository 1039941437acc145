#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

#include "api/requests/order/OrderRequests.h"
#include "models/LQ_AddressItemData.h"
#include "shell/BaseViewController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

class Label;
class ImageView;
class Button;

// A row of the address list: receiver and mobile, the region part and the street; in a list of
// page source 1 the check box on a light panel at the right.
class LQAddressTableCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LQAddressTableCell(const QString &reuseIdentifier = QStringLiteral("delivery"),
                                QWidget *parent = nullptr);

    int cellType() const { return m_cellType; }
    void setCellType(int type);
    // Hides the check box while editing (source 1) and redraws.
    void refreshCurrentViewIfDeleteType();
    void setEditing(bool editing, bool animated = false) override;

    Label *userNamePhoneLabel() const { return m_userNamePhoneLabel; }
    Label *userAddressLabel() const { return m_userAddressLabel; }
    Label *userDetailAddressLabel() const { return m_userDetailAddressLabel; }
    ImageView *arrowImageview() const { return m_arrowImageview; }
    ImageView *selectImageView() const { return m_selectImageView; }
    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }
    // The receiver and the mobile number share one line at the label's width: a long name is
    // cut, never the number.
    void setReceiverAndMobile(const QString &name, const QString &mobile);

protected:
    void paintEvent(QPaintEvent *event) override;
    void layoutSubviews() override;

private:
    Label *m_userNamePhoneLabel;
    Label *m_userAddressLabel;
    Label *m_userDetailAddressLabel;
    ImageView *m_arrowImageview;
    ImageView *m_selectImageView;
    int m_cellType = 0;
    bool m_checked = false;
};

// The shopper's delivery addresses. Page source 0 edits them; page source 1 picks one for a
// purchase and hands it to the opener's action as a QJsonObject (an invalid QVariant when a
// deletion left none).
class DiliveryAddressViewController : public BaseViewController,
                                      public TableViewDataSource,
                                      public TableViewEditingDataSource,
                                      public TableViewDelegate,
                                      public LanqiAddressListActionDelegate,
                                      public LanqiDeleteAddressActionDelegate {
    Q_OBJECT
public:
    using Action = std::function<void(const QVariant &address)>;

    explicit DiliveryAddressViewController(QWidget *parent = nullptr);
    ~DiliveryAddressViewController() override;

    int pageFromSource() const { return m_pageFromSource; }
    void setPageFromSource(int source) { m_pageFromSource = source; }
    QString selectedAddressId() const { return m_selectedAddressId; }
    void setSelectedAddressId(const QString &id) { m_selectedAddressId = id; }
    void setTarget(QObject *target, Action action);
    bool isHadChooseAddress() const { return m_isHadChooseAddress; }
    QString sqlSelectAdressid() const { return m_sqlSelectAdressid; }
    int editType() const { return m_editType; }
    QString deleteAddressId() const { return m_deleteAddressId; }
    const QList<LQ_AddressItemData> &deliveryArray() const { return m_deliveryArray; }
    TableView *diliveryAddressTableView() const { return m_table; }
    // The id of the ticked row, empty when none.
    QString tickedId() const;

    void editingButtonClicked();
    void addNewAddressSuccess();

    // Table.
    int numberOfSectionsInTableView(TableView *) override;
    int numberOfRowsInSection(TableView *, int) override { return 1; }
    TableViewCell *cellForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    bool canEditRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    void commitEditingStyle(TableView *, TableViewCellEditingStyle, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    qreal heightForHeaderInSection(TableView *, int section) override;
    qreal heightForFooterInSection(TableView *, int) override { return 0.01; }
    void didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;

    // Requests.
    void onAddressListActionSuccessWithData(const LQ_AddressListData &data) override;
    void onDeleteAddressActionSuccess() override;

    // The street part's height in the row (13-point system font, 238 wide, broken anywhere).
    static qreal streetHeight(const QString &address);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void requestList();
    void showEmptyFooter();
    void handOver(const std::optional<LQ_AddressItemData> &address);
    void setTicked(const QString &id);

    QPointer<QObject> m_target;
    Action m_action;
    QPointer<LanqiAddressListAction> m_addressListAction;
    QPointer<LanqiDeleteAddressAction> m_deleteAddressAction;
    TableView *m_table = nullptr;
    QPointer<Button> m_editButton;
    bool m_isHadChooseAddress = false;
    int m_editType = 1;
    int m_pageFromSource = 0;
    QString m_sqlSelectAdressid;
    QString m_selectedAddressId;
    QString m_deleteAddressId;
    QList<LQ_AddressItemData> m_deliveryArray;
};
