#pragma once

#include <optional>

#include <QPointer>
#include <QString>

#include "api/requests/order/OrderRequests.h"
#include "checkout/YKCityPickerView.h"
#include "shell/BaseViewController.h"
#include "shell/Lanqi_userAddressData.h"
#include "ui/Gestures.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

class Button;
struct Notification;

// The address form shared by the new-address and edit screens: region (through the picker),
// street, receiver and mobile number, with the keyboard and the input checks.
class AddressViewController : public BaseViewController,
                              public TableViewDataSource,
                              public TableViewDelegate,
                              public TextFieldDelegate,
                              public GestureRecognizerDelegate,
                              public YKCityPickerDataSource,
                              public YKCityPickerDefaults,
                              public YKCityPickerDelegate {
    Q_OBJECT
public:
    static constexpr int kSuccessAlertTag = 100;

    explicit AddressViewController(QWidget *parent = nullptr);
    ~AddressViewController() override;

    const addressData &addAddressData() const { return m_data; }
    addressData &addAddressData() { return m_data; }
    bool isChosePickDataType() const { return m_isChosePickDataType; }
    YKCityPickerView *cityPickerView() const { return m_picker; }
    TableView *addressTableView() const { return m_table; }
    TextField *selectTextField() const { return m_selectTextField; }
    TextField *textFieldAtRow(int row) const;
    Button *rightButton() const;

    // Validates the form; on failure the message is already shown.
    bool checkUserInput();
    void refreshAddressData();
    void pickerviewShow();
    void pickerViewHiden();
    bool isPickerShown() const;
    YK_SystemAddressDataPtr findByCityName(const QString &name,
                                           const QList<YK_SystemAddressDataPtr> &array) const;
    void tapGestureEvent();
    void backsNextControllerEvent() override;
    // An expired login keeps the form: its save button works again once the shopper is back.
    void reLogInWithError(const Error &error) override;

    // What row 0 shows for the region names.
    static QString regionText(const QString &province, const QString &city, const QString &area);
    // The address text the server keeps: province-city-district, one blank, street.
    static QString addressText(const addressData &data);

    // Table.
    int numberOfRowsInSection(TableView *, int) override { return 4; }
    TableViewCell *cellForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 45; }
    void didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath) override;

    // Text fields.
    bool textFieldShouldBeginEditing(TextField *field) override;
    void textFieldDidEndEditing(TextField *field) override;
    bool textFieldShouldReturn(TextField *field) override;
    bool textFieldShouldChangeCharactersInRange(TextField *field, int location, int length,
                                                const QString &replacement) override;

    bool gestureRecognizerShouldReceiveTouch(GestureRecognizer *, QWidget *touchedView) override;

    // Picker.
    QList<YK_SystemAddressDataPtr> provinceArray() override;
    QList<YK_SystemAddressDataPtr> cityArrayByProvince(const YK_SystemAddressData *province) override;
    QList<YK_SystemAddressDataPtr> areaArrayByCity(const YK_SystemAddressData *city) override;
    YK_SystemAddressDataPtr defaultProvince() override;
    YK_SystemAddressDataPtr defaultCity() override;
    YK_SystemAddressDataPtr defaultArea() override;
    void cityPicker(YKCityPickerView *picker, const YK_SystemAddressDataPtr &province,
                    const YK_SystemAddressDataPtr &city, const YK_SystemAddressDataPtr &area) override;

    // Leaving after a success alert.
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    // The texts of rows 1, 2 and 3 into the form data.
    void readTextFields();
    void setRightButtonTitle(const QString &title, std::function<void()> action);
    void showSuccessAlert(const QString &message, int tag);
    qreal normalTableHeight() const;

    addressData m_data;
    bool m_isChosePickDataType = false;
    YK_SystemAddressDataPtr m_currentProvince, m_currentCity, m_currentArea;
    QList<YK_SystemAddressDataPtr> m_provinceArray;
    bool m_provincesRead = false;
    QPointer<TextField> m_selectTextField;
    QPointer<YKCityPickerView> m_picker;
    TableView *m_table = nullptr;
    QPointer<Button> m_rightButton;
    QPointer<AlertView> m_successAlert;

private:
    void keyboardWillShow(const Notification &notification);
    void keyboardWillHide(const Notification &notification);
};

// The new-address form: "address/add.json".
class AddAddressViewController : public AddressViewController, public LanqiAddAddressActionDelegate {
    Q_OBJECT
public:
    explicit AddAddressViewController(QWidget *parent = nullptr);
    ~AddAddressViewController() override;

    void saveAddressEvent();
    void sendAddAddressAction();
    void onAddAddressActionSuccess() override;
    void onRequestError(const Error &error) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QPointer<LanqiAddAddressAction> m_addAddressAction;
};

// The edit form for one stored address: loads it, and saves by adding the edited address and
// then removing the old one.
class AddressDetailViewController : public AddressViewController,
                                    public LanqiAddressDetailActionDelegate,
                                    public LanqiDeleteAddressActionDelegate,
                                    public LanqiAddAddressActionDelegate {
    Q_OBJECT
public:
    explicit AddressDetailViewController(QWidget *parent = nullptr);
    ~AddressDetailViewController() override;

    QString addressIdString() const { return m_addressIdString; }
    void setAddressIdString(const QString &id) { m_addressIdString = id; }

    void saveAddressEvent();
    void sendAddressDetailAction();
    void sendDeleteAddressAction();
    void sendAddAddressAction();
    // Splits a stored address text into the form data.
    void comminuteAddress(const QString &text);

    void onAddressDetailActionSuccessWithData(const LQ_AddressItemData &data) override;
    void onDeleteAddressActionSuccess() override;
    void onAddAddressActionSuccess() override;
    void reLogInWithError(const Error &error) override;
    void onRequestError(const Error &error) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QString m_addressIdString;
    bool m_deleting = false;
    // What the add on its way sent, what the last accepted add sent, and whether an earlier
    // accepted add (with other fields) stays in the book.
    addressData m_adding;
    std::optional<addressData> m_added;
    bool m_earlierCopyKept = false;
    QPointer<LanqiAddressDetailAction> m_addressDetailAction;
    QPointer<LanqiDeleteAddressAction> m_deleteAddressAction;
    QPointer<LanqiAddAddressAction> m_addAddressAction;
};
