#pragma once

#include <QFontMetrics>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QVariant>
#include <optional>

#include "models/LQ_AddressItemData.h"
#include "platform/Fonts.h"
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

// A delivery day on the wheel, in the wheel's own bold title but smaller where the longest day
// would run past the column's edges and lose its first and last words.
inline QWidget *deliveryDayRow(PickerView *wheel, const QString &day) {
    const int column = wheel ? wheel->componentRect(0).width() : 0;
    const int room = (column > 0 ? column : 300) - 12;
    QFont font = Fonts::boldSystem(20);
    while (font.pixelSize() > 12 && QFontMetrics(font).horizontalAdvance(day) > room)
        font.setPixelSize(font.pixelSize() - 1);
    auto *label = new QLabel(day);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: rgb(40,40,40); background: transparent;"));
    return label;
}

}  // namespace LotteryForms
