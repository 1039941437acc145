#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

#include "models/LQ_ReportData.h"

class LQCommentaryViewDelegate {
public:
    virtual ~LQCommentaryViewDelegate() = default;
    // Load the reports again.
    virtual void reloadCommentaryData() {}
    // 0..2: the report of that index; 4: the full list.
    virtual void commentaryListCellSelected(int index) {}
};

// The product page's block of customer reports: loading, failed with a retry, or the reports
// handed over. Its height after the success state sizes the row that holds it.
class LQCommentaryView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAllReportsTag = 4;

    explicit LQCommentaryView(const QRectF &frame, QWidget *parent = nullptr);

    void setDelegate(LQCommentaryViewDelegate *delegate);
    LQCommentaryViewDelegate *delegate() const;

    void chooseLoadingView();
    void chooseLoadingFaildedView();
    void chooseLoadingSuccessedView(const LQ_ReportData &data);
    void updateView() {}

    // The retry.
    void buttonClicked();
    // A report card (its index) or the button to the full list (4).
    void buttonClicked(int tag);

    enum class State { Loading, Failed, Loaded };
    State state() const { return m_state; }
    // The button of the state on screen: the retry, a card or the full-list button (by tag).
    QWidget *buttonWithTag(int tag) const;
    QWidget *retryButton() const { return m_retry; }

    // The pieces of the loaded state.
    QWidget *getSplitratingTitleView(const std::optional<LQ_ReportData_init_data> &summary);
    QWidget *getSplitratingView(const QList<LQ_ReportData_init_data_splitrating> &items);
    QWidget *getSplitratingItemView(const std::optional<LQ_ReportData_init_data_splitrating> &item);
    QWidget *getCommentListCellView(const LQ_ReportItemData &report, int index);

private:
    QWidget *container(qreal height);

    QPointer<QObject> m_delegateObject;
    LQCommentaryViewDelegate *m_delegate = nullptr;
    State m_state = State::Loading;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_retry;
};
