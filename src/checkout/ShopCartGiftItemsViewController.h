#pragma once

#include <QJsonArray>
#include <QPointer>
#include <optional>

#include "api/requests/cart/CartRequests.h"
#include "models/LanQiGiftDataItem.h"
#include "shell/BaseViewController.h"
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
// one row per offer; adding one piece closes the list and sets the cart badge.
class ShopCartGiftItemsViewController : public BaseViewController,
                                        public TableViewDataSource,
                                        public TableViewDelegate,
                                        public LQBaseProductCellDelegate,
                                        public LanqiCartAddActionDelegate {
    Q_OBJECT
public:
    explicit ShopCartGiftItemsViewController(const QJsonArray &giftItems,
                                             QWidget *parent = nullptr);
    ~ShopCartGiftItemsViewController() override;

    const QJsonArray &giftItems() const { return m_giftItems; }
    TableView *m_tableView() const { return m_table; }
    Label *footerLabel() const { return m_footerLabel; }

    void createListViewUI();
    void createTableView();
    void createLeftbackButton();
    void backsNextControllerEvent() override;
    LQModuleHeadView *createLQModuleHeadViewWithTitle(const QString &title, bool hideRightButton);
    void requestAddToShoppingCartWithSku(const QString &sku, const QString &hashid);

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

private:
    // The group's offers when the group and its "deals" have the right kinds.
    std::optional<QJsonArray> dealsOf(int section) const;
    std::optional<LanQiGiftDataItem> itemAt(const IndexPath &indexPath) const;

    QJsonArray m_giftItems;
    TableView *m_table = nullptr;
    QPointer<Label> m_footerLabel;
    QPointer<LanqiCartAddAction> m_cartAddAction;
};
