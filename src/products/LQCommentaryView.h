#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

#include "models/LQ_ReportData.h"
#include "models/LQ_ReportDataRating.h"
#include "ui/TableViewCell.h"

class ImageView;
class Label;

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

// The five-row distribution of a product's ratings: the average, the good rate and one red
// bar per star count over a grey track.
class LQCommentaryTitleView : public QWidget {
    Q_OBJECT
public:
    explicit LQCommentaryTitleView(const QRectF &frame, QWidget *parent = nullptr);
    // None shows "0", "好评率0%" and bars 2 wide.
    void addDataToView(const std::optional<LQ_ReportDataRating> &data);

    Label *ratingLabel() const { return m_ratingLabel; }
    Label *praiseRateLabel() const { return m_praiseRateLabel; }
    // The red bar of row index (0 five stars ... 4 one star).
    ImageView *bar(int index) const { return m_bars.value(index); }

private:
    Label *m_ratingLabel;
    Label *m_praiseRateLabel;
    QList<ImageView *> m_bars;
};

class LQSimilarProductsRecommendedCellDelegate {
public:
    virtual ~LQSimilarProductsRecommendedCellDelegate() = default;
    virtual void LQSimilarProductsRecommendedCellSelected(int index) = 0;
};

// A strip of similar products' pictures, four to a row; a tap reports the picture's index.
class LQSimilarProductsRecommendedCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LQSimilarProductsRecommendedCell(const QString &reuseIdentifier = {});
    void setDelegate(LQSimilarProductsRecommendedCellDelegate *delegate);
    // Each product's "img" picture over the loading picture; the source is not used.
    void addSimilarProductsRecommendedArray(const QList<QJsonObject> &products, const QString &frome);
    void buttonClicked(int tag);

private:
    QPointer<QObject> m_delegateObject;
    LQSimilarProductsRecommendedCellDelegate *m_delegate = nullptr;
};
