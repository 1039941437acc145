/*
 * Provides screen and view bases. The base controller sets the title, shows and hides a loading
 * indicator, builds navigation-bar buttons, goes back by popping or dismissing, and shifts its
 * view up for the keyboard or a picker. The two locks, m_keyBoardLock and m_pickerLock, keep one
 * of these from restoring the frame while the other is up. The classified-list controller loads
 * one list once. The paged-list controller puts a loading row after its items; when that row is
 * displayed and pages remain, it fetches the next page, and new items are appended as inserted
 * rows. Both lists build rows through the cellAtIndexPath factory and fill them through
 * layoutCellUI. A selection cell, a push/pop container view and a page container that releases its
 * pages complete the set.
 */
#include "views/BaseScreens.h"

#include <QPainter>

#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/Transition.h"
#include "ui/ViewAnimation.h"
#include "views/Buttons.h"

// ---- YK_BaseViewController

YK_BaseViewController::YK_BaseViewController(QWidget *parent) : ViewController(parent) {}

// Clearing m_originalFrameIsSet lets the first keyboard or picker show capture the unshifted
// frame. Setting m_pickerLock makes pickerViewWasHidden a no-op until a keyboard hide clears it.
void YK_BaseViewController::viewDidLoad() {
    layOutUI();
    m_pickerLock = true;
    m_originalFrameIsSet = false;
}

void YK_BaseViewController::layOutUI() {
    // A null title means none was set yet, so titleString() is read only then. A title that is
    // empty but not null is kept.
    if (m_titleString.isNull()) m_titleString = titleString();
    setTitle(m_titleString);
}

// The base versions only show and hide the loading indicator; the response is ignored.
void YK_BaseViewController::startAsyncWebData() { startUILoading(); }
void YK_BaseViewController::onResponseWebData(const QVariant &) { stopUILoading(); }

void YK_BaseViewController::startUILoading() {
    ProgressHUD::showHUDAddedTo(view(), true, QStringLiteral("加载中..."));
}

void YK_BaseViewController::stopUILoading() { ProgressHUD::hideHUDForView(view(), false); }

QWidget *YK_BaseViewController::titledBarButton(const QString &image, const QString &highlighted,
                                                const QString &title, std::function<void()> action) {
    return YK_ButtonUtility::customButtonViewWithImageName(image, highlighted, title, Fonts::boldSystem(14), this,
                                                           std::move(action));
}

// The inner button is found by its tag so its title can be nudged 3 points right of the arrow. The
// built-in back button is hidden so only this one shows.
void YK_BaseViewController::setGoBackButtonInModel() {
    QWidget *holder = titledBarButton(QStringLiteral("navigationBackButton.png"),
                                      QStringLiteral("navigationBackButton_SEL.png"), QStringLiteral("返回"),
                                      [this] { buttonAction_goBACK(); });
    if (auto *inner = qobject_cast<Button *>(View::viewWithTag(holder, YK_ButtonUtility::kTitledButtonTag)))
        inner->setTitleEdgeInsets(QMarginsF(3, 0, 0, 0));
    navigationItem()->setLeftBarView(holder);
    navigationItem()->setHidesBackButton(true);
}

// A root controller, or one without a navigation controller, gets no back button.
void YK_BaseViewController::setGoBackButton() {
    NavigationController *navigation = navigationController();
    if (!navigation || navigation->viewControllers().size() <= 1) return;
    setGoBackButtonInModel();
}

void YK_BaseViewController::setLeftButton(const QString &title, std::function<void()> action) {
    navigationItem()->setLeftBarView(titledBarButton(QStringLiteral("navigationRightButton.png"),
                                                     QStringLiteral("navigationRightButton_SEL.png"), title,
                                                     std::move(action)));
}

void YK_BaseViewController::setRightButton(const QString &title, std::function<void()> action) {
    navigationItem()->setRightBarView(titledBarButton(QStringLiteral("navigationRightButton.png"),
                                                      QStringLiteral("navigationRightButton_SEL.png"), title,
                                                      std::move(action)));
}

namespace {
// "search.png" becomes "search_SEL.png", "a.b.png" becomes "a.b_SEL.png", and "icon" with no dot
// becomes "icon_SEL.png". The result always ends in .png.
QString selectedName(const QString &imageName) {
    const int dot = int(imageName.lastIndexOf(QLatin1Char('.')));
    return QStringLiteral("%1_SEL.png").arg(dot < 0 ? imageName : imageName.left(dot));
}
}  // namespace

void YK_BaseViewController::setLeftImageButton(const QString &imageName, std::function<void()> action) {
    navigationItem()->setLeftBarView(YK_ButtonUtility::customButtonViewWithBackImageName(
        QStringLiteral("navigationRightButton.png"), imageName, QStringLiteral("navigationRightButton_SEL.png"),
        selectedName(imageName), this, std::move(action)));
}

void YK_BaseViewController::setRightImageButton(const QString &imageName, std::function<void()> action) {
    navigationItem()->setRightBarView(YK_ButtonUtility::customButtonViewWithBackImageName(
        QStringLiteral("navigationRightButton.png"), imageName, QStringLiteral("navigationRightButton_SEL.png"),
        selectedName(imageName), this, std::move(action)));
}

void YK_BaseViewController::disableGoBackButton() { navigationItem()->setHidesBackButton(true); }

// The pop or dismiss runs 0.3s later, not at the tap itself.
void YK_BaseViewController::buttonAction_goBACK() {
    performAfterDelay(0.3, this, [this] { doGoBackAnimation(); });
}

// With one controller on the stack, this screen is the root of a presented navigation, so the
// navigation is dismissed. With more, this screen is popped. With none, nothing happens.
void YK_BaseViewController::doGoBackAnimation() {
    NavigationController *navigation = navigationController();
    if (!navigation) return;
    const int count = int(navigation->viewControllers().size());
    if (count == 1)
        navigation->dismissModal(true);
    else if (count > 1)
        navigation->popViewController(true);
}

ViewController *YK_BaseViewController::logicParentViewController() const {
    NavigationController *navigation = navigationController();
    if (!navigation) return nullptr;
    const QList<ViewController *> stack = navigation->viewControllers();
    // indexOf gives -1 when absent, which the check below folds into "no parent".
    const int index = int(stack.indexOf(const_cast<YK_BaseViewController *>(this)));
    // Not on the stack, or first on it: no parent.
    return index > 0 ? stack[index - 1] : nullptr;
}

void YK_BaseViewController::registerForKeyboardNotifications() {
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Both handlers capture this.
    center.addObserver(this, Keyboard::WillShowNotification, [this](const Notification &) { keyboardWillShow(); });
    center.addObserver(this, Keyboard::WillHideNotification, [this](const Notification &) { keyboardWasHidden(); });
}

void YK_BaseViewController::unregisterForKeyboardNotifications() {
    // Paired with what registerForKeyboardNotifications observes.
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.removeObserver(this, Keyboard::WillShowNotification);
    center.removeObserver(this, Keyboard::WillHideNotification);
}

// Only the first show after viewDidLoad records the frame, so a second show does not save an
// already shifted frame as the one to restore.
void YK_BaseViewController::rememberOriginalFrame() {
    if (m_originalFrameIsSet) return;
    m_originalFrame = View::frame(view());
    m_originalFrameIsSet = true;
}

// Animates over 0.3s. The QPointer skips the change if the view is destroyed before the animation
// applies it.
void YK_BaseViewController::animateFrame(const QRectF &frame) {
    QPointer<QWidget> target = view();
    ViewAnimation::animate(0.3, [target, frame](ViewAnimation::Changes &c) {
        if (target) c.setFrame(target, frame);
    });
}

// Raising m_pickerLock keeps a picker hide from restoring the frame while the keyboard is up. The
// view shrinks to 320x220 at the origin. m_keyBoardFrame takes the frame just before this shift.
void YK_BaseViewController::keyboardWillShow() {
    m_pickerLock = true;
    rememberOriginalFrame();
    m_keyBoardFrame = View::frame(view());
    animateFrame(QRectF(0, 0, 320, 220));
}

// While a picker has set m_keyBoardLock, its shifted frame stays. Otherwise the view animates back
// and picker hides are allowed again.
void YK_BaseViewController::keyboardWasHidden() {
    if (m_keyBoardLock) return;
    animateFrame(m_originalFrame);
    m_pickerLock = false;
}

// Same as keyboardWasHidden but without animation.
void YK_BaseViewController::keyboardForceHidden() {
    if (m_keyBoardLock) return;
    View::setFrame(view(), m_originalFrame);
    m_pickerLock = false;
}

// The picker's frame is 320x176.
void YK_BaseViewController::pickerViewWillShow() {
    m_keyBoardLock = true;
    rememberOriginalFrame();
    m_pickerFrame = View::frame(view());
    animateFrame(QRectF(0, 0, 320, 176));
}

// Ignored while m_pickerLock is set, which is the case from viewDidLoad until a keyboard hide.
// pickerViewWasForceHidden does not check the lock.
void YK_BaseViewController::pickerViewWasHidden() {
    if (m_pickerLock) return;
    animateFrame(m_originalFrame);
    m_keyBoardLock = false;
}

void YK_BaseViewController::pickerViewWasForceHidden() {
    View::setFrame(view(), m_originalFrame);
    m_keyBoardLock = false;
}

// Returning null makes the lists fall back to a plain default cell and the table's row height.
TableViewCell *YK_BaseViewController::cellAtIndexPath(const IndexPath &, const QString &) { return nullptr; }

// ---- YKBaseClassfiedListController

YKBaseClassfiedListController::YKBaseClassfiedListController(QWidget *parent) : YK_BaseViewController(parent) {
    m_table = new TableView(TableView::Style::Plain, this);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
}

// A list that is already loaded is not fetched again.
void YKBaseClassfiedListController::viewDidLoad() {
    YK_BaseViewController::viewDidLoad();
    View::setFrame(m_table, QRectF(0, 0, width(), height()));
    m_table->show();
    if (!m_hasList) startAsyncWebData();
}

// Clears the data and the flag before refetching, so a failed fetch leaves an empty list rather
// than a stale one. The table is not reloaded here.
void YKBaseClassfiedListController::reAsyncWebData() {
    m_array_classfied.clear();
    m_hasList = false;
    startAsyncWebData();
}

void YKBaseClassfiedListController::reloadData() { m_table->reloadData(); }

// For results that arrive off the main thread, the reload is posted to the main thread.
void YKBaseClassfiedListController::reloadDataOnThread() {
    performOnMainThread(this, [this] { reloadData(); });
}

// A reused cell, a cell from the subclass factory and a plain fallback cell all pass through
// layoutCellUI, so reused cells are always refilled.
TableViewCell *YKBaseClassfiedListController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    const QString identifier = QStringLiteral("YKClassfiedCellIdentifier");
    TableViewCell *cell = table->dequeueReusableCell(identifier);
    if (!cell) cell = cellAtIndexPath(indexPath, identifier);
    if (!cell) cell = new TableViewCell(TableViewCell::Style::Default, identifier);
    layoutCellUI(cell, indexPath);
    return cell;
}

// Each height query builds a throwaway cell from the factory and deletes it after reading its
// height, so the factory must give a fully sized cell without needing the table.
qreal YKBaseClassfiedListController::heightForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    // The height of the cell the data source gives for the row.
    TableViewCell *cell = cellAtIndexPath(indexPath, QStringLiteral("YKClassfiedCellIdentifier"));
    if (!cell) return table->rowHeight();
    const qreal height = cell->height();
    delete cell;
    return height;
}

void YKBaseClassfiedListController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    didSelectRowAtIndexPathByRix(indexPath);
}

// ---- YKBasePageListViewController

YKBasePageListViewController::YKBasePageListViewController(int isAdd, QWidget *parent)
    : YK_BaseViewController(parent), isadd(isAdd) {
    m_table = new TableView(TableView::Style::Plain, this);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
}

YKBasePageListViewController::~YKBasePageListViewController() {
    if (m_refreshHeaderView) m_refreshHeaderView->setIsNotShowInScreen(true);
}

// The list starts empty, so the first row drawn is the loading row. The refresh header is built
// only when isadd is 1.
void YKBasePageListViewController::viewDidLoad() {
    YK_BaseViewController::viewDidLoad();
    View::setFrame(m_table, QRectF(0, 0, width(), height()));
    m_table->show();
    m_listData.clear();
    m_table->reloadData();
    if (isadd == 1) CreateEGORefreshTableHeaderView();
}

// The header is as tall as the table and sits just above the content at -h, so it appears only
// when the list is pulled down. The date is refreshed even when the header already exists.
void YKBasePageListViewController::CreateEGORefreshTableHeaderView() {
    if (!m_refreshHeaderView) {
        const qreal h = m_table->height();
        m_refreshHeaderView = new EGORefreshTableHeaderView(QRectF(0, -h, width(), h));
        m_refreshHeaderView->setDelegate(this);
        m_table->addSubview(m_refreshHeaderView, QRectF(0, -h, width(), h));
        m_refreshHeaderView->show();
    }
    m_refreshHeaderView->refreshLastUpdatedDate();
}

// Nothing is fetched here. After the reload, the loading row is displayed with m_page 0 <
// m_pageCount 1, so willDisplayCell moves to page 1 and starts the fetch.
void YKBasePageListViewController::reAsyncWebData() {
    m_page = 0;
    m_pageCount = 1;
    m_listData.clear();
    m_itemsCount = 0;
    m_table->reloadData();
}

// With 20 items and 10 new ones, rows 20..29 are inserted and m_itemsCount becomes 30. When m_page
// equals m_pageCount (for example 1 and 1 after a reset), the loading row, now at row 30, is
// deleted and the count is decremented.
void YKBasePageListViewController::appendData(const QVariantList &items) {
    const int oldCount = int(m_listData.size());
    QList<IndexPath> rows;
    for (int i = 0; i < items.size(); ++i) {
        rows.append(IndexPath{0, oldCount + i});
        m_listData.append(items[i]);
    }
    m_itemsCount = int(m_listData.size());
    m_table->insertRowsAtIndexPaths(rows, TableView::RowAnimation::Top);
    if (m_pageCount == m_page) {
        // The last page is in: the loading row goes.
        m_itemsCount -= 1;
        m_table->deleteRowsAtIndexPaths({IndexPath{0, int(m_listData.size())}}, TableView::RowAnimation::Bottom);
    }
}

// The lambda copies items, so the caller's list may go away before it runs.
void YKBasePageListViewController::appendDataOnThread(const QVariantList &items) {
    performOnMainThread(this, [this, items] { appendData(items); });
}

// Resizes this widget at the origin; the table's frame is not changed here.
void YKBasePageListViewController::restrictTableViewArea(const QSizeF &size) {
    View::setFrame(this, QRectF(0, 0, size.width(), size.height()));
}

TableViewCell *YKBasePageListViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    // The row just after the last item is the loading row.
    if (indexPath.row == m_listData.size()) {
        const QString identifier = QStringLiteral("YKListLoadingTipsCell");
        TableViewCell *cell = table->dequeueReusableCell(identifier);
        if (!cell) {
            cell = new TableViewCell(TableViewCell::Style::Default, identifier);
            // The text and style are set only when the cell is created; a reused loading cell
            // keeps them.
            cell->textLabel()->setText(QStringLiteral("正在加载..."));
            cell->textLabel()->setTextAlignment(TextAlignment::Center);
            cell->textLabel()->setFont(Fonts::boldSystem(17));
            cell->textLabel()->setTextColor(Color::white(0.3));
        }
        return cell;
    }
    const QString identifier = QStringLiteral("YKListItemCell");
    TableViewCell *cell = table->dequeueReusableCell(identifier);
    if (!cell) cell = cellAtIndexPath(indexPath, identifier);
    if (!cell) cell = new TableViewCell(TableViewCell::Style::Default, identifier);
    layoutCellUI(cell, indexPath);
    return cell;
}

qreal YKBasePageListViewController::heightForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    // The loading row is never passed to the subclass factory.
    if (indexPath.row == m_listData.size()) return table->rowHeight();
    TableViewCell *cell = cellAtIndexPath(indexPath, QStringLiteral("YKListItemCell"));
    if (!cell) return table->rowHeight();
    const qreal height = cell->height();
    delete cell;
    return height;
}

void YKBasePageListViewController::willDisplayCell(TableView *, TableViewCell *cell, const IndexPath &) {
    // Advancing the page before the fetch lets startAsyncWebData read the page to request. Once
    // m_page reaches m_pageCount, showing the loading row fetches nothing more.
    if (cell->reuseIdentifier() == u"YKListLoadingTipsCell" && m_page < m_pageCount) {
        m_page += 1;
        startAsyncWebData();
    }
}

void YKBasePageListViewController::scrollViewDidScroll(ScrollView *scrollView) {
    // Scroll and drag events are forwarded so the header can track the pull; both are skipped when
    // the header was not built.
    if (m_refreshHeaderView) m_refreshHeaderView->egoRefreshScrollViewDidScroll(scrollView);
}

void YKBasePageListViewController::scrollViewDidEndDragging(ScrollView *scrollView, bool) {
    if (m_refreshHeaderView) m_refreshHeaderView->egoRefreshScrollViewDidEndDragging(scrollView);
}

// Refresh finishes after a fixed 3s delay, not when new data arrives.
void YKBasePageListViewController::egoRefreshTableHeaderDidTriggerRefresh(EGORefreshTableHeaderView *) {
    m_reloading = true;
    performAfterDelay(3.0, this, [this] { doneLoadingTableViewData(); });
}

QDateTime YKBasePageListViewController::egoRefreshTableHeaderDataSourceLastUpdated(EGORefreshTableHeaderView *) {
    // Clock's time is multiplied by 1000 to give milliseconds, so "last updated" is always the
    // current time.
    return QDateTime::fromMSecsSinceEpoch(qint64(Clock::current().now() * 1000));
}

// The list is reset before the header is told loading finished, so paging restarts from the
// loading row.
void YKBasePageListViewController::doneLoadingTableViewData() {
    m_reloading = false;
    reAsyncWebData();
    if (m_refreshHeaderView) m_refreshHeaderView->egoRefreshScrollViewDataSourceDidFinishedLoading(m_table);
}

// ---- YKBaseSelectionTableViewCell

YKBaseSelectionTableViewCell::YKBaseSelectionTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    // The icon has corners of radius 3 and a light-grey 1px border.
    m_icon = new ImageView(Extend::noCacheImageNamed(QStringLiteral("logo.png")), this);
    View::setCornerRadius(m_icon, 3, true);
    View::setBorder(m_icon, 1, Color::lightGray());
    m_title = new Label(this);
    setAccessoryType(AccessoryType::DisclosureIndicator);
    layoutUI();
}

// Changing the type re-runs the layout at once.
void YKBaseSelectionTableViewCell::setM_cellType(int type) {
    m_type = type;
    layoutUI();
}

// Type 0 shows the icon on the left with the title beside it. Type 1 hides the icon and centres a
// title 90% as wide: in the 320x72 row, w is 288, x is 16 and y is (72 - 29) / 2 = 21.5. Any other
// type keeps the previous frames.
void YKBaseSelectionTableViewCell::layoutUI() {
    View::setFrame(this, QRectF(0, 0, 320, 72));
    if (m_type == 0) {
        m_icon->show();
        View::setFrame(m_icon, QRectF(10, 3, 66, 66));
        View::setFrame(m_title, QRectF(97, 22, 203, 29));
    } else if (m_type == 1) {
        m_icon->hide();
        const int w = int(width() * 0.9);
        View::setFrame(m_title, QRectF((width() - w) / 2.0, (height() - 29) / 2.0, w, 29));
    }
    m_title->show();
}

void YKBaseSelectionTableViewCell::setSelected(bool selected, bool animated) {
    TableViewCell::setSelected(selected, animated);
    // The selected-background image is installed on the first deselect if none exists.
    if (!selected && !selectedBackgroundView())
        setSelectedBackgroundView(new ImageView(Extend::noCacheImageNamed(QStringLiteral("class_cell_background_sel.png"))));
}

void YKBaseSelectionTableViewCell::paintEvent(QPaintEvent *event) {
    TableViewCell::paintEvent(event);
    // Only unselected rows draw the background image over the whole cell; selected rows rely on
    // the selected background view.
    if (isSelected()) return;
    QPainter painter(this);
    const QPixmap background = Extend::noCacheImageNamed(QStringLiteral("class_cell_background.png"));
    if (!background.isNull()) painter.drawPixmap(rect(), background);
}

// ---- YK_BaseView and YK_PAGECONTAINERVIEW

void YK_BaseView::pushView(QWidget *view, bool animated) {
    // An animated push forces full opacity and slides the view in from the right over 0.5s.
    view->setParent(this);
    if (animated) {
        View::setAlpha(view, 1);
        Transition::apply(view, Transition::Type::Push, Transition::Subtype::FromRight, 0.5);
    }
    view->show();
}

// Only the last subview, the most recent push, is removed. Without animation it goes at once. With
// animation it fades to 0 and slides from the left, and cleanup runs in the completion, where the
// QPointer skips a view that is already gone.
void YK_BaseView::popViewWithAnimation(bool animated) {
    const QList<QWidget *> children = View::subviews(this);
    if (children.isEmpty()) return;
    QPointer<QWidget> view = children.last();
    if (!animated) {
        view->hide();
        view->deleteLater();
        view->setParent(nullptr);
        return;
    }
    View::setAlpha(view, 0);
    Transition::apply(view, Transition::Type::Push, Transition::Subtype::FromLeft, 0.5, [view] {
        if (!view) return;
        view->hide();
        view->setParent(nullptr);
        view->deleteLater();
    });
}

YK_PAGECONTAINERVIEW::~YK_PAGECONTAINERVIEW() {
    // Only subviews that implement YKReleasable are released; any other subview is left alone.
    for (QWidget *child : View::subviews(this))
        if (auto *page = dynamic_cast<YKReleasable *>(child)) page->releaseAllRetain();
}
