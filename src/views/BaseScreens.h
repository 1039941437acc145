/*
 * Declares the base screen classes: a view controller that holds a title, navigation buttons,
 * loading state and the frames for the keyboard and picker, plus two list controllers built on it.
 * Each list controller acts as its own table data source and delegate. The fixed list takes its
 * row count from m_array_classfied. The paged list counts m_itemsCount plus one row and forwards
 * selection to a one-argument virtual method that subclasses override. A selection cell with two
 * layouts, a view that pushes and pops children, a release interface and a page container widget
 * complete the set.
 */
#pragma once

#include <QList>
#include <QPointer>
#include <QVariant>

#include "ui/TableView.h"
#include "ui/ViewController.h"
#include "views/EGORefreshTableHeaderView.h"

class ImageView;
class Label;

// The base library's own screen: title, navigation buttons, a loading panel and the shrinking
// of the view for the keyboard or a picker. No screen of the system derives from it.
class YK_BaseViewController : public ViewController {
    Q_OBJECT
public:
    explicit YK_BaseViewController(QWidget *parent = nullptr);

    virtual void layOutUI();
    // Only stores the text; titleString returns it unless a subclass overrides titleString.
    void prepareTitle(const QString &title) { m_titleString = title; }
    virtual QString titleString() const { return m_titleString; }

    // Both are virtual so a subclass supplies the request and the handling of its answer; the two
    // list controllers below replace startAsyncWebData with an empty body.
    virtual void startAsyncWebData();
    virtual void onResponseWebData(const QVariant &answer);
    void startUILoading();
    void stopUILoading();

    void setGoBackButton();
    void setGoBackButtonInModel();
    void setLeftButton(const QString &title, std::function<void()> action);
    void setRightButton(const QString &title, std::function<void()> action);
    void setLeftImageButton(const QString &imageName, std::function<void()> action);
    void setRightImageButton(const QString &imageName, std::function<void()> action);
    void disableGoBackButton();
    void buttonAction_goBACK();
    void doGoBackAnimation();
    ViewController *logicParentViewController() const;

    void registerForKeyboardNotifications();
    void unregisterForKeyboardNotifications();
    void keyboardWillShow();
    void keyboardWasHidden();
    void keyboardForceHidden();
    void pickerViewWillShow();
    void pickerViewWasHidden();
    void pickerViewWasForceHidden();

    // cellAtIndexPath is virtual, and layoutCellUI has an empty default body, so a cell is left as
    // it is unless a subclass fills it in.
    virtual TableViewCell *cellAtIndexPath(const IndexPath &indexPath, const QString &identifier);
    virtual void layoutCellUI(TableViewCell *cell, const IndexPath &indexPath) {}

    // Read-only access to private state; only this class's own members can change the locks and
    // the recorded frame.
    bool mKeyBoardLock() const { return m_keyBoardLock; }
    bool mPickerLock() const { return m_pickerLock; }
    QRectF mOriginalFrame() const { return m_originalFrame; }

protected:
    void viewDidLoad() override;
    // The empty body means the base ViewController's viewWillAppear does not run for these screens
    // unless a subclass calls it itself.
    void viewWillAppear(bool) override {}

private:
    void rememberOriginalFrame();
    void animateFrame(const QRectF &frame);
    QWidget *titledBarButton(const QString &image, const QString &highlighted, const QString &title,
                             std::function<void()> action);
    QString m_titleString;
    bool m_keyBoardLock = false;
    bool m_pickerLock = false;
    QRectF m_keyBoardFrame, m_pickerFrame, m_originalFrame;
    // Kept beside m_originalFrame because a default QRectF cannot tell "no frame recorded yet"
    // from a recorded empty frame.
    bool m_originalFrameIsSet = false;
};

// A fixed list: one section, rows dequeued with "YKClassfiedCellIdentifier".
class YKBaseClassfiedListController : public YK_BaseViewController,
                                      public TableViewDataSource,
                                      public TableViewDelegate {
    Q_OBJECT
public:
    explicit YKBaseClassfiedListController(QWidget *parent = nullptr);
    // A getter despite its field-like name; the table itself sits in the private m_table.
    TableView *m_tableView() const { return m_table; }
    // The rows' data: numberOfRowsInSection reads its size each time the table asks, so there is
    // one row per element and none when the list is empty.
    QVariantList m_array_classfied;
    bool m_hasList = false;

    void startAsyncWebData() override {}
    // Empty virtual hooks that subclasses override to receive the answer and a row selection.
    virtual void onStartAsyncWebData(const QVariant &) {}
    virtual void didSelectRowAtIndexPathByRix(const IndexPath &) {}
    void reAsyncWebData();
    void reloadData();
    void reloadDataOnThread();

    // The list's size is narrowed to int because the data source interface counts rows in int.
    int numberOfRowsInSection(TableView *, int) override { return int(m_array_classfied.size()); }
    TableViewCell *cellForRowAtIndexPath(TableView *, const IndexPath &) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override;
    // Zero-height headers and footers, so rows follow one another directly.
    qreal heightForHeaderInSection(TableView *, int) override { return 0; }
    qreal heightForFooterInSection(TableView *, int) override { return 0; }
    void didSelectRowAtIndexPath(TableView *, const IndexPath &) override;

protected:
    void viewDidLoad() override;

private:
    TableView *m_table;
};

// A list loaded page after page, with a loading row at the end and optional pull-to-refresh.
class YKBasePageListViewController : public YK_BaseViewController,
                                     public TableViewDataSource,
                                     public TableViewDelegate,
                                     public EGORefreshTableHeaderDelegate,
                                     public EGORefreshTableHeaderLastUpdated {
    Q_OBJECT
public:
    explicit YKBasePageListViewController(int isadd = 0, QWidget *parent = nullptr);
    ~YKBasePageListViewController() override;

    // Returns the list by value; setListItems replaces it wholesale and does not change
    // m_itemsCount.
    QVariantList listItems() const { return m_listData; }
    void setListItems(const QVariantList &items) { m_listData = items; }
    // Paging counters, defaulting to 0, 1 and 0. m_itemsCount, not the size of m_listData, decides
    // how many rows the table shows.
    int m_page = 0;
    int m_pageCount = 1;
    int m_pageSize = 0;
    int m_itemsCount = 0;
    int isadd = 0;
    bool reloading() const { return m_reloading; }
    TableView *m_tableView() const { return m_table; }
    EGORefreshTableHeaderView *refreshHeaderView() const { return m_refreshHeaderView; }

    void CreateEGORefreshTableHeaderView();
    void startAsyncWebData() override {}
    virtual void onStartAsyncWebData(const QVariant &) {}
    void reAsyncWebData();
    void appendData(const QVariantList &items);
    void appendDataOnThread(const QVariantList &items);
    void restrictTableViewArea(const QSizeF &size);
    virtual int cellsSectionNumber() { return 1; }
    virtual void didSelectRowAtIndexPath(const IndexPath &) {}
    void doneLoadingTableViewData();

    // The section count comes from the virtual cellsSectionNumber, 1 by default, so a subclass can
    // change it without touching the data source method.
    int numberOfSectionsInTableView(TableView *) override { return cellsSectionNumber(); }
    // One row more than the item count: with m_itemsCount at 0 the table still shows a single row,
    // and with 20 items it shows 21.
    int numberOfRowsInSection(TableView *, int) override { return m_itemsCount + 1; }
    TableViewCell *cellForRowAtIndexPath(TableView *, const IndexPath &) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override;
    qreal heightForHeaderInSection(TableView *, int) override { return 0; }
    qreal heightForFooterInSection(TableView *, int) override { return 0; }
    void willDisplayCell(TableView *, TableViewCell *, const IndexPath &) override;
    // Forwards to the one-argument virtual, so subclasses override didSelectRowAtIndexPath(const
    // IndexPath &) instead of the table callback.
    void didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath) override { didSelectRowAtIndexPath(indexPath); }
    void scrollViewDidScroll(ScrollView *) override;
    void scrollViewDidEndDragging(ScrollView *, bool) override;

    void egoRefreshTableHeaderDidTriggerRefresh(EGORefreshTableHeaderView *) override;
    // The refresh header's loading check is answered from m_reloading.
    bool egoRefreshTableHeaderDataSourceIsLoading(EGORefreshTableHeaderView *) override { return m_reloading; }
    QDateTime egoRefreshTableHeaderDataSourceLastUpdated(EGORefreshTableHeaderView *) override;

protected:
    void viewDidLoad() override;

private:
    QVariantList m_listData;
    TableView *m_table;
    // A QPointer, so it reads null once the header view has been destroyed instead of dangling.
    QPointer<EGORefreshTableHeaderView> m_refreshHeaderView;
    bool m_reloading = false;
};

// A selectable list row: icon and title (type 0) or a centred title (type 1).
class YKBaseSelectionTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    explicit YKBaseSelectionTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    ImageView *m_imageView_icon() const { return m_icon; }
    Label *m_label_title() const { return m_title; }
    QString m_id;
    int m_cellType() const { return m_type; }
    void setM_cellType(int type);
    void layoutUI();
    void setSelected(bool selected, bool animated = false) override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    ImageView *m_icon;
    Label *m_title;
    // Layout type, starting at 0; it is changed through setM_cellType.
    int m_type = 0;
};

// Pushes and pops child views with push transitions.
class YK_BaseView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    void pushView(QWidget *view, bool animated);
    void popViewWithAnimation(bool animated);
};

// Asks its pages to let go of what they hold when it is torn down.
class YKReleasable {
public:
    virtual ~YKReleasable() = default;
    // Pure virtual: each implementer must say how it lets go of what it holds.
    virtual void releaseAllRetain() = 0;
};

class YK_PAGECONTAINERVIEW : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    ~YK_PAGECONTAINERVIEW() override;
};
