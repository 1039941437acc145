#pragma once

#include <QList>
#include <memory>

#include "foundation/LQ_BrowserData.h"
#include "shell/BaseViewController.h"
#include "ui/Button.h"
#include "ui/TableView.h"
#include "views/SmallViews.h"

class LQLineLabel;

// One viewed product: picture, name, sale price, struck market price with the discount,
// buyers and the time of viewing.
class BrowsingHistroyTabelCell : public TableViewCell {
    Q_OBJECT
public:
    explicit BrowsingHistroyTabelCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    LQTouchImageView *goodsImageView() const { return m_goodsImageView; }
    Label *goodsTitleLabel() const { return m_goodsTitleLabel; }
    Label *goodsSalePriceLabel() const { return m_goodsSalePriceLabel; }
    LQLineLabel *costPriceLineLabel() const { return m_costPriceLineLabel; }
    Label *goodsNumberBuyLabel() const { return m_goodsNumberBuyLabel; }
    Label *browsingTimeLabel() const { return m_browsingTimeLabel; }

    // Fills the texts and the two price labels' places from a row.
    void setRow(const LQ_BrowserData &row);

private:
    LQTouchImageView *m_goodsImageView;
    Label *m_goodsTitleLabel;
    Label *m_goodsSalePriceLabel;
    LQLineLabel *m_costPriceLineLabel;
    Label *m_goodsNumberBuyLabel;
    Label *m_browsingTimeLabel;
};

// "浏览记录": the products viewed on this device, newest first, opened again by a tap and
// emptied with "清空" after a confirmation.
class BrowsingHistroyViewController : public BaseViewController,
                                      public TableViewDataSource,
                                      public TableViewDelegate,
                                      public LQTouchImageViewDelegate {
    Q_OBJECT
public:
    static constexpr int kClearAlertTag = 1;

    explicit BrowsingHistroyViewController(QWidget *parent = nullptr);

    TableView *browsingHistroyTableView() const { return m_table; }
    const QList<std::shared_ptr<LQ_BrowserData>> &browsingHistroyListArray() const { return m_rows; }
    Button *clearButton() const { return m_clearButton; }

    void clearBrowHistroy();
    void backsNextControllerEvent() override;
    void alertViewClickedButtonAtIndex(AlertView *alert, int buttonIndex) override;
    void imageViewStoppedTracking(LQTouchImageView *view) override;

    int numberOfRowsInSection(TableView *, int) override { return int(m_rows.size()); }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 121; }
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // Row r shows the snapshot's element n - 1 - r: newest on top.
    std::shared_ptr<LQ_BrowserData> rowAt(int row) const;
    void showEmptyFooter();

    TableView *m_table = nullptr;
    QList<std::shared_ptr<LQ_BrowserData>> m_rows;
    QPointer<Button> m_clearButton;
};
