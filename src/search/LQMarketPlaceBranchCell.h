#pragma once

#include <QList>

#include "models/LQ_MallCategoryItemData.h"
#include "models/LQ_MallFunctionItemData.h"
#include "ui/Button.h"
#include "ui/TableViewCell.h"
#include "ui/ViewExtensions.h"

class LQMarketPlaceBranchCellDelegate {
public:
    virtual ~LQMarketPlaceBranchCellDelegate() = default;
    // A function tile (or a tile of a grid whose flag says so).
    virtual void LQMarketPlaceBranchCellDelegateWithMallFunction(int index, bool isMallFunction) = 0;
    // A category tile, with the touch that chose it.
    virtual void LQMarketPlaceBranchCellDelegateEvent(int index, const TouchEvent &event) = 0;
};

// A grid of three tiles a row, 42 points high: a top category's "全部" entry and its
// sub-categories, or all functions.
class LQMarketPlaceBranchCell : public TableViewCell {
    Q_OBJECT
public:
    LQMarketPlaceBranchCell(Style style, const QString &reuseIdentifier, QWidget *parent = nullptr);

    void addBranchArrayFromeClassify(const QList<LQ_MallCategoryItemData> &categories);
    void addBranchArrayFromeClassify(const QList<LQ_MallFunctionItemData> &functions);
    void setDelegate(LQMarketPlaceBranchCellDelegate *delegate) { m_delegate = delegate; }
    bool isMallFunction() const { return m_isMallFunction; }
    QList<Button *> tiles() const { return m_tiles; }

private:
    void clearGrid(bool isMallFunction);
    Button *addTile(int index, const QString &title);

    bool m_isMallFunction = false;
    QList<Button *> m_tiles;
    WeakDelegate<LQMarketPlaceBranchCellDelegate> m_delegate;
};
