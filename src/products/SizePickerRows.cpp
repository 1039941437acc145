/*
 * Supplies a new centred label view for each size row, and opens the common picker with this
 * object as its delegate, the wheel's data source and the wheel's delegate.
 */
#include "products/SizePickerRows.h"

#include "platform/DeviceInfo.h"
#include "ui/Color.h"
#include "ui/Label.h"
#include "ui/ViewExtensions.h"

QWidget *SizePickerRows::pickerViewViewForRow(PickerView *, int row, int, QWidget *) {
    auto *view = new QWidget;
    View::setFrame(view, QRectF(0, 0, 300, 44));
    // QList::value gives a default size for a row outside the list instead of failing; reusingView
    // is ignored, so each call makes a new view.
    auto *label = new Label(pickerSizes().value(row).name(), view);
    View::setFrame(label, QRectF(0, 0, 300, 44));
    label->setTextAlignment(TextAlignment::Center);
    label->setBackgroundColor(Color::clear());
    return view;
}

LanqiCommonPickerView *SizePickerRows::openSizePicker(QWidget *window, qreal height) {
    const qreal screen = DeviceInfo::current().screenSize.height();
    // On a screen 568 high the picker's top sits at 309; the width is always 320.
    const QRectF frame(0, screen - 259, 320, height);
    auto *picker = new LanqiCommonPickerView(frame, window);
    View::setFrame(picker->m_showView(), frame);
    picker->setM_delegate(this);
    if (PickerView *wheel = picker->m_pickerView()) {
        wheel->setDataSource(this);
        wheel->setDelegate(this);
        wheel->setTag(1000);
        wheel->reloadAllComponents();
    }
    return picker;
}
