#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "models/LQ_MallNewData.h"
#include "models/LQ_MallProductItemData.h"
#include "ui/Button.h"
#include "ui/TableViewCell.h"
#include "views/SmallViews.h"

class Button;
class ImageView;
class Label;
class TapGestureRecognizer;

// The blocks of the mall home page and of the category pages, and the rows of the store list
// and the picks screen. Section bars post "kAllFlagshipTouchNotitfication" with their type.
namespace MallModuleViews {
// A section bar of the mall's blocks: grey band, title, detail text and type.
LQModuleHeadView *makeHeadView(const QRectF &frame, const QString &title, const QString &detail, int type,
                               QWidget *parent);
// "%@元" with the price text.
QString priceText(const QString &salePrice);
}  // namespace MallModuleViews

// The tiles' owner is told the tapped tile's index (the home page's target and action).
using MallTileAction = std::function<void(int index)>;

// "品牌旗舰店": up to three store banners, each framed to its picture once it arrives.
class LQMarkFlagshipStoresView : public QWidget, public LQTouchImageViewDelegate {
    Q_OBJECT
public:
    explicit LQMarkFlagshipStoresView(const QRectF &frame, QWidget *parent = nullptr);

    LQModuleHeadView *headView() const { return m_headView; }
    // target and action: performed with the tile's index; empty for none.
    void setTargetAndAction(MallTileAction action) { m_action = std::move(action); }
    void setFlagshipStoreData(const QList<LQ_MallNewData> &stores);
    QList<LQTouchImageView *> tiles() const { return m_tiles; }
    // Told the block's new height when the third banner's picture has arrived.
    void setRelayout(std::function<void(qreal)> relayout) { m_relayout = std::move(relayout); }

    void imageViewStoppedTracking(LQTouchImageView *view) override;

private:
    void pictureArrived(int index, const QImage &image);
    LQModuleHeadView *m_headView;
    MallTileAction m_action;
    std::function<void(qreal)> m_relayout;
    QList<LQTouchImageView *> m_tiles;
};

// One numbered hot product: badge, picture, name and price. With pictures off the first touch
// on the picture fetches it and the next one opens the product.
class LQHotGoodsCellView : public QWidget, public LQTouchImageViewDelegate {
    Q_OBJECT
public:
    explicit LQHotGoodsCellView(const QRectF &frame, QWidget *parent = nullptr);

    Label *numberLabel() const { return m_numberLabel; }
    LQTouchImageView *contentImageView() const { return m_contentImageView; }
    Label *titleLabel() const { return m_titleLabel; }
    Label *priceLabel() const { return m_priceLabel; }
    QString productId() const { return m_productId; }
    QString imageFileUrl() const { return m_imageFileUrl; }
    void setGoodCellData(const LQ_MallProductItemData &item);

    void imageViewStoppedTracking(LQTouchImageView *view) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void tapViewEvent();
    Label *m_numberLabel;
    LQTouchImageView *m_contentImageView;
    Label *m_titleLabel;
    Label *m_priceLabel;
    QString m_productId;
    QString m_imageFileUrl;
    bool m_pressed = false;
};

// "最近热销": up to three numbered hot products.
class LQMarkHotView : public QWidget {
    Q_OBJECT
public:
    explicit LQMarkHotView(const QRectF &frame, QWidget *parent = nullptr);
    LQModuleHeadView *headView() const { return m_headView; }
    void setHotGoodsData(const QList<LQ_MallProductItemData> &products);
    QList<LQHotGoodsCellView *> rows() const { return m_rows; }

private:
    LQModuleHeadView *m_headView;
    QList<LQHotGoodsCellView *> m_rows;
};

// "品牌推荐": a grid of brand logos with thin lines between them.
class LQRecommendedBrandsView : public QWidget, public LQTouchImageViewDelegate {
    Q_OBJECT
public:
    explicit LQRecommendedBrandsView(const QRectF &frame, QWidget *parent = nullptr);
    LQModuleHeadView *headView() const { return m_headView; }
    int row() const { return m_row; }
    void setRow(int row) { m_row = row; }
    int column() const { return m_column; }
    void setColumn(int column) { m_column = column; }
    void setTargetAndAction(MallTileAction action) { m_action = std::move(action); }
    void createGoodsCellViews(const QList<LQ_MallNewData> &logos);
    QList<LQTouchImageView *> tiles() const { return m_tiles; }

    void imageViewStoppedTracking(LQTouchImageView *view) override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    LQModuleHeadView *m_headView;
    int m_row = 0;
    int m_column = 0;
    MallTileAction m_action;
    QList<LQTouchImageView *> m_tiles;
};

// A category's three editor picks between "小琪推荐" and the category's hot-list bar.
class LQClassRecommendView : public QWidget, public LQTouchImageViewDelegate {
    Q_OBJECT
public:
    explicit LQClassRecommendView(const QRectF &frame, QWidget *parent = nullptr);
    LQModuleHeadView *headView() const { return m_headView; }
    LQModuleHeadView *footView() const { return m_footView; }
    LQTouchImageView *recommendGoodsView(int index) const { return m_tiles.value(index); }
    void setClassRecommendViewData(const QList<LQ_MallNewData> &picks);

    void imageViewStoppedTracking(LQTouchImageView *view) override;

private:
    LQModuleHeadView *m_headView;
    LQModuleHeadView *m_footView;
    QList<LQTouchImageView *> m_tiles;
};

class LQRecommendDetailCellDelegate {
public:
    virtual ~LQRecommendDetailCellDelegate() = default;
    virtual void refreshCurrentView(QObject *sender) = 0;
    virtual void pushRecommendGoodsDetail(int index) = 0;
};

// A row of two picks, or of one pick and the button on to the next category's picks.
class LQRecommendDetailCell : public TableViewCell, public LQTouchImageViewDelegate {
    Q_OBJECT
public:
    LQRecommendDetailCell(Style style, const QString &reuseIdentifier, QWidget *parent = nullptr);

    void setDelegate(LQRecommendDetailCellDelegate *delegate) { m_delegate = delegate; }
    QString changeTitle() const { return m_changeTitle; }
    void setChangeTitle(const QString &title) { m_changeTitle = title; }
    Button *refreshButton() const { return m_refreshButton; }
    void setRefreshButton(Button *button) { m_refreshButton = button; }
    QList<LQTouchImageView *> tiles() const { return m_tiles; }

    void createGoodsEveryView(const QList<LQ_MallNewData> &items);
    void setGoodsViewData(const QList<LQ_MallNewData> &items);

    void imageViewStoppedTracking(LQTouchImageView *view) override;

private:
    int tileTag(int i) const;
    void createRefreshButtonIfNo();
    WeakDelegate<LQRecommendDetailCellDelegate> m_delegate;
    QString m_changeTitle;
    QPointer<Button> m_refreshButton;
    QList<LQTouchImageView *> m_tiles;
    QList<LQ_MallNewData> m_storeArray;
};

// A numbered row with one store banner.
class LQBrandShopListCell : public TableViewCell {
    Q_OBJECT
public:
    LQBrandShopListCell(Style style, const QString &reuseIdentifier, QWidget *parent = nullptr);
    Label *numberLabel() const { return m_numberLabel; }
    ImageView *brandShopImageView() const { return m_brandShopImageView; }

private:
    Label *m_numberLabel;
    ImageView *m_brandShopImageView;
};

// The row of the hot lists: rank badge, number, picture, name and price; the list fills it.
class LQHotGoodTableCell : public TableViewCell {
    Q_OBJECT
public:
    LQHotGoodTableCell(Style style, const QString &reuseIdentifier, QWidget *parent = nullptr);
    ImageView *numberImageView() const { return m_numberImageView; }
    Label *numberLabel() const { return m_numberLabel; }
    LQTouchImageView *contentImageView() const { return m_contentImageView; }
    Label *titleLabel() const { return m_titleLabel; }
    Label *priceLabel() const { return m_priceLabel; }
    // A reused row drops the previous product's picture and its pending load.
    void prepareForReuse() override;

private:
    ImageView *m_numberImageView;
    Label *m_numberLabel;
    LQTouchImageView *m_contentImageView;
    Label *m_titleLabel;
    Label *m_priceLabel;
};
