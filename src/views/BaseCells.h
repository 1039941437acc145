#pragma once

#include <QPainter>
#include <QPointer>
#include <optional>

#include "ui/TableViewCell.h"
#include "ui/ViewExtensions.h"
#include "views/SmallViews.h"

class Button;
class Label;
class YKCustomMiddleLineLable;

// Cells are made in two steps so that subclasses' hooks run: construct, then setUp(). Use
// create<Cell>(arguments...) for both.
template <class Cell, class... Args>
Cell *createCell(Args &&...args) {
    auto *cell = new Cell(std::forward<Args>(args)...);
    cell->setUp();
    return cell;
}

// The common cell base: a style hook, a light-grey selected background and border lines.
class LQBaseTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LQBaseTableViewCell(Style style = Style::Default, const QString &reuseIdentifier = {},
                                 QWidget *parent = nullptr);
    // Runs the initialisation hooks; subclasses extend it and call the base first.
    virtual void setUp() { setTableViewCellStyle(); }

    virtual void setTableViewCellStyle() {}
    virtual void createSelectedBgView();
    QWidget *selectedBgView() const { return m_selectedBgView; }
    void setSelectedBgView(QWidget *view) { m_selectedBgView = view; }

    // For a subclass's painting, after the base painting.
    void drawCellBorderLineStyleOne(QPainter &painter);
    void drawCellBorderLineStyleTwo(QPainter &painter);
    void drawCellBorderLineStyleThree(QPainter &painter);

    static QColor selectedGrey();
    static QColor borderGrey();

private:
    void prepareBorder(QPainter &painter);
    QPointer<QWidget> m_selectedBgView;
};

class LQBaseImageCellDelegate {
public:
    virtual ~LQBaseImageCellDelegate() = default;
    virtual void tapCellImageWithCellIndexPath(const std::optional<IndexPath> &indexPath) = 0;
};

// Adds a product picture that loads lazily and respects the picture setting: when pictures may
// not load now, the cell shows a tap-to-load picture and loads on touch.
class LQBaseImageCell : public LQBaseTableViewCell, public LQTouchImageViewDelegate {
    Q_OBJECT
public:
    explicit LQBaseImageCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    void setUp() override;

    virtual void createProductImage();
    virtual void setProductImageURL(const QString &url);
    void imageViewWasTapped(LQTouchImageView *view) override;
    void imageViewStoppedTracking(LQTouchImageView *view) override;
    void prepareForReuse() override;

    LQTouchImageView *productImage() const { return m_productImage; }
    void setProductImage(LQTouchImageView *view) { m_productImage = view; }
    QString imageName() const { return m_imageName; }
    void setImageName(const QString &name) { m_imageName = name; }
    std::optional<IndexPath> cellIndexPath() const { return m_cellIndexPath; }
    void setCellIndexPath(const std::optional<IndexPath> &indexPath) { m_cellIndexPath = indexPath; }
    LQBaseImageCellDelegate *imageCellDelegate() const { return m_imageCellDelegate.get(); }
    void setImageCellDelegate(LQBaseImageCellDelegate *delegate) { m_imageCellDelegate = delegate; }

    // Pictures may load now: the user's setting allows it or the picture is cached.
    bool mayLoadPicture(const QString &url) const;

protected:
    QPointer<LQTouchImageView> m_productImage;
    QString m_imageName;
    std::optional<IndexPath> m_cellIndexPath;
    WeakDelegate<LQBaseImageCellDelegate> m_imageCellDelegate;
};

class LQBaseProductCellDelegate {
public:
    virtual ~LQBaseProductCellDelegate() = default;
    virtual void buyButtonClickedWithIndexPath(const std::optional<IndexPath> &indexPath) = 0;
};

// A product row: picture, name, sale price with "元", struck-through original price, discount
// text and a cart button. Subclasses move things through setCellFrame/setProductImageFrame.
class LQBaseProductCell : public LQBaseImageCell {
    Q_OBJECT
public:
    explicit LQBaseProductCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    void setUp() override;

    virtual void setCellFrame();
    virtual void createDefaultUI();
    virtual void setProductImageFrame();
    virtual void createProductNameLabel();
    virtual void createBuyButton();
    virtual void setBuyButtonUIStyle();
    virtual void setShareButtonUIStyle();
    virtual void setSoldOutButtonUIStyle();
    virtual void createDiscountedPriceLabel();
    virtual void createDiscountedPriceYuanLabel();
    virtual void createOriginalPriceLabel();
    virtual void createDiscountLabel();
    virtual void setDiscountedPriceLabelText(const QJsonValue &price);
    virtual void setDiscountedPriceLabelFrame(const QRectF &frame);
    virtual void setOriginPriceLabelText(const QJsonValue &price);
    virtual void setDiscountLabelText(const QString &discount);
    virtual void buyButtonClicked(Button *button);

    Label *productNameLabel() const { return m_productNameLabel; }
    Label *discountedPriceLabel() const { return m_discountedPriceLabel; }
    Label *discountedPriceYuanLabel() const { return m_discountedPriceYuanLabel; }
    YKCustomMiddleLineLable *originalPriceLabel() const { return m_originalPriceLabel; }
    Label *discountLabel() const { return m_discountLabel; }
    Button *buyButton() const { return m_buyButton; }
    LQBaseProductCellDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(LQBaseProductCellDelegate *delegate) { m_delegate = delegate; }

    static QColor priceRed();
    static QColor mutedGrey();

protected:
    Label *m_productNameLabel = nullptr;
    Label *m_discountedPriceLabel = nullptr;
    Label *m_discountedPriceYuanLabel = nullptr;
    YKCustomMiddleLineLable *m_originalPriceLabel = nullptr;
    Label *m_discountLabel = nullptr;
    Button *m_buyButton = nullptr;
    WeakDelegate<LQBaseProductCellDelegate> m_delegate;
};
