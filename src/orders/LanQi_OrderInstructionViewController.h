#pragma once

#include "shell/BaseViewController.h"
#include "ui/TableViewCell.h"

class Button;
class Label;
class ScrollView;

// "订单说明": notes on how orders go, from paying to rating.
class LanQi_OrderInstructionViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit LanQi_OrderInstructionViewController(QWidget *parent = nullptr);
    ScrollView *notesView() const { return m_notesView; }
    // The notes as (heading, text) pairs.
    static QList<QPair<QString, QString>> notes();

protected:
    void viewDidLoad() override;

private:
    ScrollView *m_notesView = nullptr;
};

// Plain cells with label and button outlets; no screen shows them.
class LanQi_OrderItemCell : public TableViewCell {
    Q_OBJECT
public:
    using TableViewCell::TableViewCell;
    Label *m_label_content = nullptr;
};

class LanQi_OrderNumberCell : public TableViewCell {
    Q_OBJECT
public:
    using TableViewCell::TableViewCell;
    Label *labelOrderNumber = nullptr;
    Label *labelItemCount = nullptr;
    Label *labelTitleOrdreNumber = nullptr;
    Label *labelTitleItemCount = nullptr;
    Label *labelCreattime = nullptr;
};

class LanQi_OrderStatusCell : public TableViewCell {
    Q_OBJECT
public:
    using TableViewCell::TableViewCell;
    Label *labelTotalPrice = nullptr;
    Label *labelOrderStatus = nullptr;
    Button *buttonDoAction = nullptr;
};
