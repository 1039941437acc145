#pragma once

#include "brandsales/LQPopDiscountViewController.h"

// The sales of one sale type, opened from the side panel's type list: asked by type id once
// when the view loads and again only by pull-to-refresh; the side panel stays shut over it.
class PopBrandsListViewController : public LQPopDiscountViewController {
    Q_OBJECT
public:
    static inline const QString kLogoPlaceholder = QStringLiteral("mall_load_2.png");

    PopBrandsListViewController(const QString &typeID, const QString &navTitle, QWidget *parent = nullptr);

    QString typeID() const { return m_typeID; }
    QString navTitle() const { return m_navTitle; }
    const QList<LQPopDiscountItemData> &popBrands() const { return m_popBrands; }

    void createSearchBtn() override {}
    void checkPopBrandsNeedReload() override {}
    void doRefresh() override;
    void requestPopDiscountSuccess(const LQPopDiscountList &data) override;
    // No side panel sits beside this list; nothing calls it.
    void setDeckControllerRightController() {}

    int numberOfRowsInSection(TableView *, int) override { return int(m_popBrands.size()); }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override;

private:
    QString m_typeID;
    QString m_navTitle;
    QList<LQPopDiscountItemData> m_popBrands;
};
