#pragma once

#include <QList>
#include <QPointer>

#include "models/LQ_LuxuryData.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "views/TwoUpCardRows.h"

class CustomLuxuryViewDelegate {
public:
    virtual ~CustomLuxuryViewDelegate() = default;
    virtual void onScrollViewDidScroll(ScrollView *scrollView) = 0;
    virtual void onScrollViewDidEndDragging(ScrollView *scrollView) = 0;
    virtual void gotoDetailView(int index) = 0;
};

class CustomLuxuryView;

// A row of the luxury grid: a left and a right deal tile, rebuilt on each use.
class CustomLuxuryCell : public TwoUpCardCell {
    Q_OBJECT
public:
    explicit CustomLuxuryCell(Style style, const QString &reuseIdentifier, QWidget *parent = nullptr);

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
    QPointer<CustomLuxuryView> delegate;

private:
    void buildTile(const LQ_LuxuryData &deal, bool left);

    QPointer<Button> m_left, m_right;
    QPointer<ImageView> m_image1, m_image2, m_tag1, m_tag2;
    QPointer<Label> m_name1, m_price1, m_original1, m_discount1;
};

// The luxury list's body: rows of two deal tiles, uncovered five rows (ten deals) a step with a
// "loading" footer while the next step is added.
class CustomLuxuryView : public TwoUpCardRows {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 175;
    static constexpr int kLeftDownloadTag = kLeftMarkerTag;
    static constexpr int kRightDownloadTag = kRightMarkerTag;
    static inline const QString kCellIdentifier = QStringLiteral("LanQiLuxuryTableCellIdentifier");

    explicit CustomLuxuryView(const QRectF &frame, QWidget *parent = nullptr);

    void setDelegate(CustomLuxuryViewDelegate *delegate) { m_delegate = delegate; }
    void setDataarray(const QList<LQ_LuxuryData> &deals) { m_deals = deals; }
    const QList<LQ_LuxuryData> &dataarray() const { return m_deals; }
    void tapproduct(int index);
    // Loads the picture behind a download button (tag 101 left, 102 right) of the row.
    void downleftPic(Button *button, int row);

    // The next step is uncovered as soon as the last uncovered row shows.
    void willDisplayCell(TableView *, TableViewCell *, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return kRowHeight; }
    void scrollViewDidScroll(ScrollView *scrollView) override;
    void scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate) override;

protected:
    int cardCount() const override { return int(m_deals.size()); }
    TableViewCell *rowCell(TableView *table, int firstIndex) override;
    void fillCard(TableViewCell *row, int index, bool left) override;
    ImageView *cardPicture(TableViewCell *row, bool left) const override;

private:
    CustomLuxuryViewDelegate *m_delegate = nullptr;
    QList<LQ_LuxuryData> m_deals;
};
