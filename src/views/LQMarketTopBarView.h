#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <variant>

#include "models/LQ_MallNewData.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"
#include "views/PagingViews.h"

class LQMarketTopBarViewDelegate {
public:
    virtual ~LQMarketTopBarViewDelegate() = default;
    // The user tapped the tab at this 0-based position, which was not selected.
    virtual void changeCatagoryEvent(int index) = 0;
};

// One tab: a mall category (titled by its name) or a plain title.
using LQMarketTopBarItem = std::variant<QString, LQ_MallNewData>;

// A strip of equally wide text tabs with a marker sliding under the selected one. The tabs are
// built on demand by an inner paging scroller and recycled when they scroll far out.
class LQMarketTopBarView : public QWidget, public LQUIScrollViewDataSource, public ScrollViewDelegate {
    Q_OBJECT
public:
    explicit LQMarketTopBarView(const QRectF &frame, QWidget *parent = nullptr);

    int viewType() const { return m_viewType; }
    void setViewType(int type);
    int selectIndex() const { return m_selectIndex; }
    void setSelectIndex(int index) { m_selectIndex = index; }
    int currentPageIndex() const { return m_currentPageIndex; }
    void setCurrentPageIndex(int index) { m_currentPageIndex = index; }
    const QList<LQMarketTopBarItem> &dataArray() const { return m_dataArray; }
    int pageNumber() const { return m_pageNumber; }
    int pageItemsNumber() const { return m_pageItemsNumber; }
    // Called once, before the first setViewDate.
    void setPageItemsNumber(int count);
    qreal everyWidth() const { return m_everyWidth; }
    LQUIScrollView *classScrollView() const { return m_classScrollView; }
    Button *selectButton() const { return m_selectButton; }
    ImageView *selectImageView() const { return m_selectImageView; }
    LQMarketTopBarViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(LQMarketTopBarViewDelegate *delegate) { m_delegate = delegate; }

    void setViewDate(const QList<LQMarketTopBarItem> &items);
    void setViewDate(const QStringList &titles);
    // Moves the marker / the selected look under a 0-based position, telling nobody.
    void reRefreshSelectImageView(int index);
    void reRefreshSelectButton(int index);

    // The built tab at a 0-based position, or null.
    Button *tabButton(int index) const;

    QWidget *scrollView(LQUIScrollView *scrollView, int pageIndex) override;
    void scrollViewDidScroll(ScrollView *scrollView) override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void createClassScrollViewIfNo();
    void createSelectImageViewIfNo(const QRectF &frame);
    void scrollEveryViewButton(Button *button);
    void statisticsButton(int tag);
    QRectF markerFrame(int index) const;

    int m_viewType = 0;
    int m_selectIndex = 0;
    int m_currentPageIndex = 0;
    QList<LQMarketTopBarItem> m_dataArray;
    int m_pageNumber = 0;
    int m_pageItemsNumber = 1;
    qreal m_everyWidth = 0;
    LQUIScrollView *m_classScrollView = nullptr;
    QPointer<Button> m_selectButton;
    QPointer<ImageView> m_selectImageView;
    WeakDelegate<LQMarketTopBarViewDelegate> m_delegate;
};
