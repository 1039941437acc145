#pragma once

#include <QList>

#include "models/LQ_ProductSizeData.h"
#include "ui/PickerView.h"
#include "views/Controls.h"

// The one-column size picker that the detail page and its screen both offer: a row per size
// with the size's name centred; the chosen row comes back through lanqiCommonPickerView.
class SizePickerRows : public LanqiCommonPickerViewDelegate,
                       public LanqiCommonPickerViewSelection,
                       public PickerViewDataSource,
                       public PickerViewDelegate {
public:
    // The sizes the rows show.
    virtual const QList<LQ_ProductSizeData> &pickerSizes() const = 0;

    std::optional<int> numberOfCellsForPickerView(LanqiCommonPickerView *) override { return 0; }
    int numberOfComponentsInPickerView(PickerView *) override { return 1; }
    int pickerViewNumberOfRowsInComponent(PickerView *, int) override {
        return int(pickerSizes().size());
    }
    QWidget *pickerViewViewForRow(PickerView *, int row, int component,
                                  QWidget *reusingView) override;
    int pickerViewRowHeightForComponent(PickerView *, int) override { return 44; }

protected:
    // Slides the picker up over window, its top 259 points above the screen's bottom.
    LanqiCommonPickerView *openSizePicker(QWidget *window, qreal height);
};
