#pragma once

#include <QJsonArray>
#include <QPointer>
#include <optional>

#include "models/LanQiGiftDataItem.h"
#include "shell/views/BaseProductsListController.h"
#include "ui/TableView.h"
#include "views/BaseCells.h"

class Label;
class LQModuleHeadView;

// One low-price exchange offer: picture, name, exchange and struck price, the cart button.
class LQShopCartGiftItemCell : public LQBaseProductCell {
    Q_OBJECT
public:
    explicit LQShopCartGiftItemCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    void setCellFrame() override;
    void setProductImageFrame() override;
    void createProductNameLabel() override;
    void createDiscountedPriceLabel() override;
    void setBuyButtonUIStyle() override;
    void setTableViewCellStyle() override;
    void setLanQiGiftDataItem(const LanQiGiftDataItem &item);

protected:
    void paintEvent(QPaintEvent *) override;
};

// The cart's low-price exchange offers, presented over everything: one section per group,
// one row per offer; adding one piece closes the list and sets the cart badge. The list base
// gives the table, its footer and the add request; no sorting, refresh or paging here.
class ShopCartGiftItemsViewController : public BaseProductsListController,
                                        public LQBaseProductCellDelegate {
    Q_OBJECT
public:
    explicit ShopCartGiftItemsViewController(const QJsonArray &giftItems,
                                             QWidget *parent = nullptr);
    ~ShopCartGiftItemsViewController() override;

    const QJsonArray &giftItems() const { return m_giftItems; }
    TableView *m_tableView() const { return listTableView(); }

    void createListViewUI() override;
    void createTableView() override;
    void createLeftbackButton();
    void backsNextControllerEvent() override;
    LQModuleHeadView *createLQModuleHeadViewWithTitle(const QString &title, bool hideRightButton);

    void buyButtonClickedWithIndexPath(const std::optional<IndexPath> &indexPath) override;
    void onCartAddActionSuccessWithData(const LQ_CartAddData &data) override;

    int numberOfSectionsInTableView(TableView *) override { return int(m_giftItems.size()); }
    int numberOfRowsInSection(TableView *, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 95; }
    qreal heightForHeaderInSection(TableView *, int section) override {
        return section == 0 ? 40 : 30;
    }
    qreal heightForFooterInSection(TableView *, int) override { return 0.01; }
    QWidget *viewForHeaderInSection(TableView *, int section) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void didReceiveMemoryWarning() override;

private:
    // The group's offers when the group and its "deals" have the right kinds.
    std::optional<QJsonArray> dealsOf(int section) const;
    std::optional<LanQiGiftDataItem> itemAt(const IndexPath &indexPath) const;

    QJsonArray m_giftItems;
};
