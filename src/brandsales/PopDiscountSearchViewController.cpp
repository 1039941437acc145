#include "brandsales/PopDiscountSearchViewController.h"

#include "brandsales/LQPopDiscountViewController.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/SidePanelController.h"

PopDiscountSearchViewController::PopDiscountSearchViewController(QWidget *parent) : BaseSearchViewController(parent) {}

void PopDiscountSearchViewController::loadView() {
    BaseSearchViewController::loadView();
    auto *types = new PopDiscountTypesController(this);
    types->setPopDiscountTypesControllerDelegate(this);
    types->show();
    m_typesCtrl = types;
    placeBesideLedge();
}

void PopDiscountSearchViewController::viewDidLoad() {
    // The base switches the container's panning off, as for a screen coming into the centre.
    // The panel loads beside the centre, often when the tab root's answer hands it the types,
    // after the root switched panning on: the centre keeps its panning.
    VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    SidePanelController *container = app ? app->deckController() : nullptr;
    const int panning = container ? container->panningMode() : SidePanelController::NoPanning;
    BaseSearchViewController::viewDidLoad();
    if (container) container->setPanningMode(panning);
}

QWidget *PopDiscountSearchViewController::panelPages() const { return m_typesCtrl; }

QList<ViewController *> PopDiscountSearchViewController::childrenForAppearance() const {
    if (m_typesCtrl) return {m_typesCtrl.data()};
    return {};
}

void PopDiscountSearchViewController::viewWillAppear(bool animated) {
    BaseSearchViewController::viewWillAppear(animated);
    reloadPopTypesTableView();
}

void PopDiscountSearchViewController::reloadPopTypesTableView() {
    auto *root = dynamic_cast<LQPopDiscountViewController *>(parentController());
    if (!root) return;
    // The panel keeps every answer's types from the start, shown or not.
    loadViewIfNeeded();
    if (!m_typesCtrl) return;
    const QJsonArray types = PopDiscountTypesController::typesOf(root->popDiscountListData());
    if (types.isEmpty()) return;
    m_typesCtrl->setPopTypes(types);
    m_typesCtrl->reloadData();
}

void PopDiscountSearchViewController::selectedLQPopDiscountTypeItemData(const LQPopDiscountTypeItemData &type) {
    VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    SidePanelController *container = app ? app->deckController() : nullptr;
    ViewController *root = parentController();
    if (!container || !root) {
        if (container) container->closeRight(true);
        return;
    }
    ViewController *list = ScreenRegistry::make(QStringLiteral("PopBrandsListViewController"),
                                                {{"typeID", type.typeID()}, {"navTitle", type.typeName()}});
    container->pushOverCenter(list, root);
}

void PopDiscountSearchViewController::viewDidUnload() {
    m_popCategories = QJsonArray();
    if (m_typesCtrl) m_typesCtrl->deleteLater();
    m_typesCtrl = nullptr;
    BaseSearchViewController::viewDidUnload();
}

void PopDiscountSearchViewController::didReceiveMemoryWarning() {
    // The type list stays: its view is still on screen.
    m_popCategories = QJsonArray();
    BaseSearchViewController::didReceiveMemoryWarning();
}
