#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QVariant>
#include <optional>

#include "models/LQ_AddressItemData.h"
#include "ui/PickerView.h"
#include "views/Controls.h"

// Steps the lottery's claim and purchase forms share.
namespace LotteryForms {

// The address the address book hands back (a JSON object or a map); none when it handed nothing.
inline std::optional<LQ_AddressItemData> chosenAddress(const QVariant &address) {
    if (!address.isValid() || address.isNull()) return std::nullopt;
    const QJsonObject object = address.typeId() == QMetaType::QJsonObject ? address.toJsonObject()
                                                                         : QJsonObject::fromVariantMap(address.toMap());
    return LQ_AddressItemData(QJsonValue(object));
}

// Brings up a made delivery-time picker whose wheel `screen` fills and hears (tag 1000), and
// keeps it as the screen's picker.
template <class Screen>
void presentPicker(QPointer<LanqiCommonPickerView> &slot, LanqiCommonPickerView *picker, Screen *screen) {
    picker->setM_delegate(screen);
    if (PickerView *wheel = picker->m_pickerView()) {
        wheel->setDataSource(screen);
        wheel->setDelegate(screen);
        wheel->setTag(1000);
        wheel->reloadAllComponents();
    }
    picker->show();
    picker->raise();
    picker->appearView();
    slot = picker;
}

}  // namespace LotteryForms
