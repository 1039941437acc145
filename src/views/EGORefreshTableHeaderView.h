/*
 * Declares the pull-to-refresh header, its delegate interfaces and its three states. The delegate
 * is held through WeakDelegate, and an owner may also implement EGORefreshTableHeaderLastUpdated
 * to supply a date. The constructors create the child views, which plain getters expose. The three
 * scroll callbacks and setState change the state.
 */
#pragma once

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include "platform/Clock.h"
#include "ui/ScrollView.h"
#include "ui/ViewExtensions.h"

class EGORefreshTableHeaderView;
class ImageView;
class Label;


class EGORefreshTableHeaderDelegate {
public:
    virtual ~EGORefreshTableHeaderDelegate() = default;
    // Called once per release past the pull threshold while no load is running, just before the
    // header enters Loading.
    virtual void egoRefreshTableHeaderDidTriggerRefresh(EGORefreshTableHeaderView *view) = 0;
    // Asked before each state change during a drag and on each release; true blocks all of them.
    virtual bool egoRefreshTableHeaderDataSourceIsLoading(EGORefreshTableHeaderView *view) = 0;
};

// Optional: a delegate that also implements this gives the last update date.
class EGORefreshTableHeaderLastUpdated {
public:
    virtual ~EGORefreshTableHeaderLastUpdated() = default;
    virtual QDateTime egoRefreshTableHeaderDataSourceLastUpdated(EGORefreshTableHeaderView *view) = 0;
};

// Pulling means past the threshold with the finger still down. Loading lasts until the owner
// reports that the load has finished.
enum EGOPullRefreshState {
    EGOOPullRefreshPulling = 0,
    EGOOPullRefreshNormal = 1,
    EGOOPullRefreshLoading = 2,
};

// The pull-to-refresh header placed just above a table's content (frame (0, -h, w, h)). The
// owner forwards its table's scroll and end-of-drag events and reports the end of its load.
class EGORefreshTableHeaderView : public QWidget {
    Q_OBJECT
public:
    // Pull distance in points above the list's top that arms a refresh while dragging and triggers
    // it on release.
    static constexpr qreal kPullThreshold = 80;
    // Top inset kept while loading, and also the cap on the inset as the list moves during a load.
    static constexpr qreal kLoadingInset = 75;

    explicit EGORefreshTableHeaderView(const QRectF &frame, QWidget *parent = nullptr);
    EGORefreshTableHeaderView(const QRectF &frame, const QString &arrowImageName,
                              const QColor &textColor, QWidget *parent = nullptr);
    ~EGORefreshTableHeaderView() override;

    void setDelegate(EGORefreshTableHeaderDelegate *delegate) { m_delegate = delegate; }
    EGORefreshTableHeaderDelegate *delegate() const { return m_delegate.get(); }
    bool isNotShowInScreen() const { return m_isNotShowInScreen; }
    void setIsNotShowInScreen(bool on) { m_isNotShowInScreen = on; }
    ImageView *animationGirlImageView() const { return m_girl; }
    ScrollView *parentScrollView() const { return m_parentScrollView; }
    // A QPointer, so it reads null once the scroll view is destroyed. This class only stores and
    // returns it.
    void setParentScrollView(ScrollView *view) { m_parentScrollView = view; }

    void refreshLastUpdatedDate();
    EGOPullRefreshState state() const { return m_state; }
    void setState(EGOPullRefreshState state);

    void egoRefreshScrollViewDidScroll(ScrollView *scrollView);
    void egoRefreshScrollViewDidEndDragging(ScrollView *scrollView);
    void egoRefreshScrollViewDataSourceDidFinishedLoading(ScrollView *scrollView);

    void startAutoUpdateLabelTimer();
    void cancelAutoUpdateLabelTimer();
    void updateStatusLabelText();
    // True from entering Loading until the next Normal or Pulling state cancels the timer.
    bool isAutoUpdateLabelTimerRunning() const { return m_timer.isValid(); }

    Label *statusLabel() const { return m_statusLabel; }
    Label *lastUpdatedLabel() const { return m_lastUpdatedLabel; }
    ImageView *arrowImage() const { return m_arrow; }
    ActivityIndicatorView *activityView() const { return m_activity; }
    // Set on entering Pulling; no method of this class clears it.
    bool isDoingFirstAnimation() const { return m_isDoingFirstAnimation; }

private:
    void build(const QString &arrowImageName, const QColor &textColor);
    bool delegateIsLoading();
    static void setTopInset(ScrollView *scrollView, qreal top);

    // Read only through get(), and every use checks the result for null.
    WeakDelegate<EGORefreshTableHeaderDelegate> m_delegate;
    EGOPullRefreshState m_state = EGOOPullRefreshNormal;
    Label *m_lastUpdatedLabel = nullptr;
    Label *m_statusLabel = nullptr;
    ImageView *m_arrow = nullptr;
    ActivityIndicatorView *m_activity = nullptr;
    bool m_isDoingFirstAnimation = false;
    ImageView *m_girl = nullptr;
    // Repeating 0.3-second timer that drives the loading dots; it is invalidated outside Loading.
    Timer m_timer;
    QPointer<ScrollView> m_parentScrollView;
    // Only stored and returned; no method of this class reads it.
    bool m_isNotShowInScreen = false;
};
