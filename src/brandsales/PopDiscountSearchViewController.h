#pragma once

#include <QJsonArray>
#include <QPointer>

#include "brandsales/PopDiscountTypesController.h"
#include "shell/views/BaseSearchViewController.h"

// The brand-sale side panel: the shared search bar on top and the sale types below it.
// Choosing a type closes the panel and pushes that type's sales over tab 2.
class PopDiscountSearchViewController : public BaseSearchViewController, public PopDiscountTypesControllerDelegate {
    Q_OBJECT
public:
    explicit PopDiscountSearchViewController(QWidget *parent = nullptr);

    PopDiscountTypesController *typesCtrl() const { return m_typesCtrl; }
    const QJsonArray &popCategories() const { return m_popCategories; }
    void setPopCategories(const QJsonArray &categories) { m_popCategories = categories; }

    // Takes the types of the parent tab root's last answer; an answer without types changes nothing.
    void reloadPopTypesTableView();
    void selectedLQPopDiscountTypeItemData(const LQPopDiscountTypeItemData &type) override;

    void didReceiveMemoryWarning() override;
    QList<ViewController *> childrenForAppearance() const override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    QWidget *panelPages() const override;
    void viewWillAppear(bool animated) override;
    void viewDidUnload() override;

private:
    QPointer<PopDiscountTypesController> m_typesCtrl;
    QJsonArray m_popCategories;
};
