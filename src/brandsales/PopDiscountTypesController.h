#pragma once

#include <QJsonArray>

#include "models/LQPopDiscountList.h"
#include "models/LQPopDiscountTypeItemData.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"
#include "ui/ViewExtensions.h"

class PopDiscountTypesControllerDelegate {
public:
    virtual ~PopDiscountTypesControllerDelegate() = default;
    virtual void selectedLQPopDiscountTypeItemData(const LQPopDiscountTypeItemData &type) = 0;
};

// The sale types of the brand-sale side panel: one row a type, right of the 40 points of the
// centre that stay in view and below the panel's search bar.
class PopDiscountTypesController : public ViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kBrokenRowText = QStringLiteral("名品特卖分类数据错误");

    explicit PopDiscountTypesController(QWidget *parent = nullptr);

    // The answer's "type" elements as received; an element that is not an object is no type.
    static QJsonArray typesOf(const LQPopDiscountList &list);
    const QJsonArray &popTypes() const { return m_popTypes; }
    void setPopTypes(const QJsonArray &types) { m_popTypes = types; }
    PopDiscountTypesControllerDelegate *popDiscountTypesControllerDelegate() const { return m_delegate.get(); }
    void setPopDiscountTypesControllerDelegate(PopDiscountTypesControllerDelegate *delegate) { m_delegate = delegate; }
    TableView *tableView() const { return m_table; }
    void reloadData();

    int numberOfRowsInSection(TableView *, int) override { return int(m_popTypes.size()); }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override;

private:
    void createTableFooterView();
    QJsonArray m_popTypes;
    TableView *m_table = nullptr;
    WeakDelegate<PopDiscountTypesControllerDelegate> m_delegate;
};
