/*
 * Declares the cart screen as one controller that takes on every role the screen's parts call back
 * into: table data source and delegate, picker and text field delegate, the success callbacks of
 * the show, update, add, confirmation and clear requests, the cell delegates and the animation
 * delegate. Requests and widgets therefore report straight back to this one object, and their
 * answers meet in the shared state below: the parsed cart, the product list, edit and picker
 * positions, the badge count and the pending request handles. Widgets and requests are held
 * through QPointer, so a handle reads as null once its object is deleted. A free function in
 * ShopCarScreens registers the screen.
 */
#pragma once

#include <QList>
#include <QPointer>
#include <QRecursiveMutex>
#include <optional>

#include "api/requests/cart/CartRequests.h"
#include "checkout/LQShopCartMananger.h"
#include "checkout/ShopCarCells.h"
#include "models/LQ_CartConfirmData.h"
#include "models/LQ_CartData.h"
#include "shell/BaseViewController.h"
#include "ui/KeyframeAnimation.h"
#include "ui/PickerView.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "views/BaseCells.h"
#include "views/Controls.h"
#include "views/FormCells.h"

class Button;
class CustomUIButton;
class ImageView;
class Label;
class LanQiCartProductCell;

// The cart tab's root screen. It keeps no cart of its own: every change is a request and
// every answer redraws the whole screen (lines, notice, recommendations, exchange entry,
// totals strip, badge). Quantities are edited with minus, plus and a picker; lines go by
// swipe or minus at 1; recommendations go into the cart with a flight to the tab; the pay
// buttons ask for the order confirmation behind the login gate and open the pay centre.
class LanQiShopCarViewController : public BaseViewController,
                                   public LanQiShopCarViewControllerMarker,
                                   public TableViewDataSource,
                                   public TableViewEditingDataSource,
                                   public TableViewDelegate,
                                   public TextFieldDelegate,
                                   public PickerViewDataSource,
                                   public PickerViewDelegate,
                                   public LanqiCommonPickerViewDelegate,
                                   public LanqiCommonPickerViewSelection,
                                   public LanqiCartShowActionDelegate,
                                   public LanqiCartUpdateActionDelegate,
                                   public LanqiCartAddActionDelegate,
                                   public LanqiCartConfirmationActionDelegate,
                                   public LanqiCartClearActionDelegate,
                                   public LQLargeButtonCellDelegate,
                                   public LQBaseProductCellDelegate,
                                   public LQBaseImageCellDelegate,
                                   public LQShopCartManangerDelegate,
                                   public RedemptionpageOwner,
                                   public AnimationDelegate {
    Q_OBJECT
public:
    // Alert tags. alertViewWillDismissWithButtonIndex receives only the AlertView and a button
    // index, so the tag given to showAlertWithMessage is what tells these four alerts apart; their
    // values must stay distinct from one another.
    static constexpr int kDeleteAlertTag = 1000;
    static constexpr int kPayAlertTag = 10221;
    static constexpr int kLoginAlertTag = 1123;
    static constexpr int kGiftAlertTag = 101;
    // The quantity picker and the size picker each have a tag and a wheel tag, matching the two
    // arguments of makePicker; visiblePicker looks a picker up by its tag.
    static constexpr int kQuantityPickerTag = 72301;
    static constexpr int kQuantityWheelTag = 72302;
    static constexpr int kSizePickerTag = 2020;
    static constexpr int kSizeWheelTag = 2021;
    static constexpr int kDefaultQuantityRows = 20;
    // Posted by the pay centre when the server has taken an order: the cart's lines went into it.
    static inline const QString kOrderSubmittedNotification = QStringLiteral("LQ_CART_ORDER_SUBMITTED");

    explicit LanQiShopCarViewController(QWidget *parent = nullptr);
    ~LanQiShopCarViewController() override;

    // Loading and redraw.
    void ignoreAppearOnceNext();
    void forgetCartAfterOrder();
    void requestClearShoppingcart();
    void onCartClearActionSuccess() override;
    void startCartShowAction();
    void cancelCartShowAction();
    void onCartShowActionSuccessWithData(const LQ_CartData &data) override;
    // Shared redraw. The show and update answers both deliver a whole LQ_CartData, so each can
    // hand it here instead of patching the screen piece by piece.
    void updateShopcartViewWithData(const LQ_CartData &data);
    // True when every number the cart as a whole needs is one the shop can mean: the totals and
    // each line's price, line total, quantity and limit (an exchange offer or a recommendation
    // without its price is left out by the request). Amounts are to the cent and quantities whole.
    static bool amountsUsable(const LQ_CartData &data);
    // Both setters take ready text, so any formatting of amounts and counts is the caller's job.
    void updateLabelTotalAmountText(const QString &amount);
    void updateLabelProductCountText(const QString &count);
    void onShopCarEmpty();
    void onShopCarNotEmpty();
    void onRequestError(const Error &error) override;
    void cancelAllAction();
    void buttonAction_gotoLimit();
    void showAlertWithMessage(const QString &message, int tag);
    // Takes the same LQ_CartAddData type that both add callbacks receive; m_badgeCountKnown then
    // records whether that answer carried a whole count.
    void takeBadgeCount(const LQ_CartAddData &data);
    void alertViewWillDismissWithButtonIndex(AlertView *alert, int buttonIndex) override;

    // The table.
    int numberOfSectionsInTableView(TableView *) override;
    int numberOfRowsInSection(TableView *, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    qreal heightForHeaderInSection(TableView *, int section) override;
    qreal heightForFooterInSection(TableView *, int section) override;
    QWidget *viewForHeaderInSection(TableView *, int section) override;
    QWidget *viewForFooterInSection(TableView *, int section) override;
    void didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    // The kind of a row of section 0 (notice, product, exchange strip).
    int cellPos(int row) const;
    // Collapses every position above 2 to 1. Positions 0, 1 and 2 pass through, while 3 or 7 both
    // give 1, so callers switch over three kinds only. cellPos is called a second time whenever it
    // returns 2 or less.
    int cellType(int row) const { return cellPos(row) > 2 ? 1 : cellPos(row); }
    // Turns a section-0 row into an index into the product list; notice and exchange rows share
    // that section with the products, so rows and item indexes differ.
    int itemIndexOfRow(int row) const;

    // Editing.
    void modifyShoppingCarNum(CustomUIButton *button);
    void textFieldDidBeginEditing(TextField *field) override;
    void showPickerViewAtRow(int row);
    void lanqiCommonPickerView(LanqiCommonPickerView *view, int row, int component) override;
    std::optional<int> numberOfCellsForPickerView(LanqiCommonPickerView *view) override;
    // Always empty: the common picker gets no titles from this controller.
    std::optional<QStringList> titleForPickerView(LanqiCommonPickerView *) override { return std::nullopt; }
    int numberOfComponentsInPickerView(PickerView *picker) override;
    int pickerViewNumberOfRowsInComponent(PickerView *picker, int component) override;
    QString pickerViewTitleForRow(PickerView *picker, int row, int component) override;
    QWidget *pickerViewViewForRow(PickerView *picker, int row, int component, QWidget *reusing) override;
    int pickerViewRowHeightForComponent(PickerView *picker, int component) override;
    int pickerViewWidthForComponent(PickerView *picker, int component) override;
    // The flag chooses whether the picker's choice is committed or dropped when the picker goes
    // away.
    void resignPickerViewAndSave(bool save);
    void updateShopCartTopView();
    void minusnumber(const TouchEvent &event);
    void plusnumber(const TouchEvent &event);
    void buttonAction_gotoEditing();
    void buttonAction_cancelEdit();
    void buttonAction_completeEdit();
    bool canEditRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    QString titleForDeleteConfirmationButtonForRowAtIndexPath(TableView *, const IndexPath &) override;
    void commitEditingStyle(TableView *, TableViewCellEditingStyle style, const IndexPath &indexPath) override;
    void startDeleteProductActionWithProduct(const LQ_CartShowProductData &item);
    // The update's answer comes back as a whole cart through onCartUpdateActionSuccessWithData,
    // not as a single changed line.
    void startCartUpdateActionWithProduct(const LQ_CartShowProductData &item, int quantity);
    void cancelCartUpdateAction();
    void onCartUpdateActionSuccessWithData(const LQ_CartData &data) override;

    // Recommendations, adding and the exchange.
    void productImageClick(const TouchEvent &event);
    void tapCellImageWithCellIndexPath(const std::optional<IndexPath> &indexPath) override;
    void buyButtonClickedWithIndexPath(const std::optional<IndexPath> &indexPath) override;
    void addProductToShopCartWithType(const QString &type, const QString &hashID, const QString &productID);
    void getProductSkus(const QList<LQ_ProductSizeData> &skus) override;
    void getProductSkusWithErrorString(const QString &text) override;
    void addShopCartSuccessWithData(const LQ_CartAddData &data) override;
    void showSelectSkusPickerView();
    void startAddToCartAnimation();
    void animationDidStop(KeyframeAnimation *animation, bool finished) override;
    void gotoGiftItemsView();
    void requestAddToShoppingCart(const QString &sku, const QString &hashId) override;
    void onGiftAction(const QString &link);
    void startCartAddActionWithItemString(const QString &items);
    void cancelCartAddAction();
    void onCartAddActionSuccessWithData(const LQ_CartAddData &data) override;
    // Returned by value. QList shares its storage until one side writes, so the copy is cheap and
    // a later change to m_giftDataArray leaves the caller's copy as it was.
    QList<QList<LanQiGiftDataItem>> giftGroups() const override { return m_giftDataArray; }
    void openGiftProduct(const QString &hashId) override;

    // The road to the pay centre.
    void largeGotoPayBtn_clicked();
    void buttonAction_gotoPay();
    void largeButtonClickedWitnIndexPath(const std::optional<IndexPath> &indexPath) override;
    void startGotoPayCenter();
    void gotoPayCenterConfirm();
    void cancelPayConfirmAction();
    void onCartConfirmationActionSuccessWithData(const LQ_CartConfirmData &data) override;

    // What the screen holds (tests, the gallery and the benchmark read it).
    TableView *m_tableView() const { return m_table; }
    QWidget *m_TitleView() const { return m_titleView; }
    QWidget *m_EmptyView() const { return m_emptyView; }
    Label *emptyCartMessageLabel() const { return m_emptyMessage; }
    Button *gotoDealButton() const { return m_gotoDeal; }
    Label *labelProductCount() const { return m_count; }
    Label *labelTotalAmountTitle() const { return m_amountTitle; }
    Label *labelTotalAmount() const { return m_amount; }
    Label *labelTotalAmountYuan() const { return m_amountYuan; }
    Button *m_button_submit() const { return m_submit; }
    RedemptionpageView *m_giftView() const { return m_gift; }
    // A reference into the controller: it changes with each redraw and lives only as long as the
    // controller does.
    const std::optional<LQ_CartData> &parsedCartData() const { return m_parsed; }
    const QList<LQ_CartShowProductData> &cartProducts() const { return m_cartProducts; }
    QStringList giftKeyArray() const { return m_giftKeyArray; }
    bool showActivityContent() const { return m_showActivityContent; }
    bool m_IsEditMode() const { return m_editMode; }
    bool isAutoGotoPayCenter() const { return m_autoGotoPayCenter; }
    bool isRequestingCartConfirmation() const { return m_requestingConfirmation; }
    int currentOriQuantity() const { return m_oriQuantity; }
    int currentNewQuantity() const { return m_newQuantity; }
    int countLimit() const { return m_countLimit; }
    LanqiCartUpdateAction *cartUpdateAction() const { return m_cartUpdateAction; }
    LanqiCartShowAction *cartShowAction() const { return m_cartShowAction; }
    QWidget *addToCartAnimationImageView() const { return m_flyingView; }
    unsigned shopCartBadgeCount() const { return m_badgeCount; }
    LanqiCommonPickerView *visiblePicker(int tag) const;
    // The product row's cell in view, or none.
    LanQiCartProductCell *productCellAtRow(int row) const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidUnload() override;

private:
    void resetShopCartUI();
    void buildTitleView();
    void buildEmptyView();
    void resetEmptyView();
    void addShopCartNotiView();
    void addGotoDealBtn();
    void setNavigationButtonsByMode();
    void removeNavigationButtons();
    void showWaitHUD(bool hideAfterDelay);
    void hideAllHUDs();
    void openPayCenter();
    void showRemovalQuestion(int row);
    std::optional<IndexPath> rowUnderTouch(const TouchEvent &event) const;
    const LQ_CartShowProductData *itemAt(int index) const;
    LQ_CartShowProductData *itemAt(int index);
    QList<LQ_RecommendationProduct> recommendations() const;
    TableViewCell *productSectionCell(const IndexPath &indexPath);
    void fillProductSectionCell(TableViewCell *cell, int row);
    TableViewCell *recommendationCell(const IndexPath &indexPath);
    QWidget *createSectionHeaderTitleView();
    QWidget *createSectionOneFooterView();
    Button *createPayLargeButton();
    QWidget *createSalesActionView();
    // Builds a picker that carries both tags, so visiblePicker can later find it by the first one.
    LanqiCommonPickerView *makePicker(int tag, int wheelTag);

    // Widgets held weakly: each QPointer turns null when its widget is deleted, so stale widgets
    // show up as null rather than as dangling pointers.
    QPointer<TableView> m_table;
    QPointer<QWidget> m_titleView;
    QPointer<Label> m_count;
    QPointer<Label> m_amountTitle;
    QPointer<Label> m_amount;
    QPointer<Label> m_amountYuan;
    QPointer<Button> m_submit;
    QPointer<QWidget> m_emptyView;
    QPointer<Label> m_emptyMessage;
    QPointer<Button> m_gotoDeal;
    QPointer<RedemptionpageView> m_gift;
    QPointer<QWidget> m_flyingView;
    QPointer<TextField> m_editingField;
    QPointer<CustomUIButton> m_countButton;

    // An empty optional keeps "no cart parsed" apart from a parsed cart that happens to hold no
    // lines.
    std::optional<LQ_CartData> m_parsed;
    QList<LQ_CartShowProductData> m_cartProducts;
    QList<QList<LanQiGiftDataItem>> m_giftDataArray;
    QStringList m_giftKeyArray;
    bool m_showActivityContent = false;
    bool m_showTableData = false;
    bool m_editMode = false;
    bool m_autoGotoPayCenter = false;
    bool m_requestingConfirmation = false;
    // Quantity before and during an edit. Both start at 1, the least a line keeps, since minus at
    // 1 removes the line rather than lowering it.
    int m_oriQuantity = 1;
    int m_newQuantity = 1;
    int m_countLimit = 0;
    int m_deleteRow = 0;
    // Rows tied to an edit or a selection; none while nothing is being edited or selected.
    std::optional<IndexPath> m_curEditIndexPath;
    std::optional<IndexPath> m_selectedIndexPath;
    QList<LQ_ProductSizeData> m_currentProductSkus;
    unsigned m_badgeCount = 0;
    bool m_badgeCountKnown = true;  // the last add answered a whole count
    bool m_addingAnimation = false;
    bool m_resigningPicker = false;
    std::optional<LQ_CartConfirmData> m_confirmData;
    // Recursive, so a method already holding the lock can call another that takes it again on the
    // same thread without deadlocking.
    QRecursiveMutex m_lock;

    // Pending request handles held through QPointer, which reads as null once a request object is
    // deleted, so a finished request cannot be reached through a stale pointer.
    QPointer<LanqiCartShowAction> m_cartShowAction;
    QPointer<LanqiCartClearAction> m_cartClearAction;
    QPointer<LanqiCartUpdateAction> m_cartUpdateAction;
    QPointer<LanqiCartAddAction> m_cartAddAction;       // the gift controls' request
    QPointer<LanqiCartAddAction> m_panelCartAddAction;  // the exchange panel's, reused
    QPointer<LanqiCartConfirmationAction> m_payConfirmAction;
    QPointer<LQShopCartMananger> m_shopCartMananger;
};

namespace ShopCarScreens {
// Registers the cart tab's screen with the screen registry.
void registerScreens();
}  // namespace ShopCarScreens
