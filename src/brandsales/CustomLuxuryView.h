#pragma once

#include <QList>
#include <QPointer>

#include "models/LQ_LuxuryData.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

class CustomLuxuryViewDelegate {
public:
    virtual ~CustomLuxuryViewDelegate() = default;
    virtual void onScrollViewDidScroll(ScrollView *scrollView) = 0;
    virtual void onScrollViewDidEndDragging(ScrollView *scrollView) = 0;
    virtual void gotoDetailView(int index) = 0;
};

class CustomLuxuryView;

// A row of the luxury grid: a left and a right deal tile, rebuilt on each use.
class CustomLuxuryCell : public TableViewCell {
    Q_OBJECT
public:
    explicit CustomLuxuryCell(Style style, const QString &reuseIdentifier, QWidget *parent = nullptr);

    void removeallSubviews();
    void BuildCell(const LQ_LuxuryData &deal);
    void BuildSecondCell(const LQ_LuxuryData &deal);

    Button *m_btnleft() const { return m_left; }
    Button *m_btnright() const { return m_right; }
    ImageView *imageview1() const { return m_image1; }
    ImageView *imageview2() const { return m_image2; }
    ImageView *imageviewtag1() const { return m_tag1; }
    ImageView *imageviewtag2() const { return m_tag2; }
    Label *productname1() const { return m_name1; }
    Label *discoundpriceLabel1() const { return m_price1; }
    Label *origipriceLabel1() const { return m_original1; }
    Label *discoundLabel1() const { return m_discount1; }
    int m_curentFirst = 0;
    int m_totalCount = 0;
    QPointer<CustomLuxuryView> delegate;

private:
    void buildTile(const LQ_LuxuryData &deal, bool left);

    QPointer<Button> m_left, m_right;
    QPointer<ImageView> m_image1, m_image2, m_tag1, m_tag2;
    QPointer<Label> m_name1, m_price1, m_original1, m_discount1;
};

// The luxury list's body: rows of two deal tiles, uncovered five rows (ten deals) a step with a
// "loading" footer while the next step is added.
class CustomLuxuryView : public QWidget, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 175;
    static constexpr int kLeftDownloadTag = 101;
    static constexpr int kRightDownloadTag = 102;
    static inline const QString kCellIdentifier = QStringLiteral("LanQiLuxuryTableCellIdentifier");

    explicit CustomLuxuryView(const QRectF &frame, QWidget *parent = nullptr);

    TableView *m_tableview() const { return m_table; }
    void setDelegate(CustomLuxuryViewDelegate *delegate) { m_delegate = delegate; }
    void setDataarray(const QList<LQ_LuxuryData> &deals) { m_deals = deals; }
    const QList<LQ_LuxuryData> &dataarray() const { return m_deals; }
    void setM_totalRow(int steps) { m_totalRow = steps; }
    int m_totalRowValue() const { return m_totalRow; }
    void setM_curRow(int step) { m_curRow = step; }
    int m_curRowValue() const { return m_curRow; }
    QWidget *footerView() const { return m_footer; }
    void tablereloadData();
    void setupFootSpinnerView();
    void tapproduct(int index);
    // Loads the picture behind a download button (tag 101 left, 102 right) of the row.
    void downleftPic(Button *button, int row);

    int numberOfRowsInSection(TableView *, int section) override;
    void willDisplayCell(TableView *, TableViewCell *, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return kRowHeight; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void scrollViewDidScroll(ScrollView *scrollView) override;
    void scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate) override;

private:
    void showPicture(CustomLuxuryCell *cell, const LQ_LuxuryData &deal, bool left);

    TableView *m_table = nullptr;
    CustomLuxuryViewDelegate *m_delegate = nullptr;
    QList<LQ_LuxuryData> m_deals;
    int m_totalRow = 0, m_curRow = 1;
    int m_isleft = 1;
    QPointer<QWidget> m_footer;
};
