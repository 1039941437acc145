#pragma once

#include <QList>
#include <QWidget>
#include <optional>

#include "models/LQ_MallNewData.h"
#include "views/SmallViews.h"

class LQMetroViewDelegate {
public:
    virtual ~LQMetroViewDelegate() = default;
    virtual void clickMetroViewPushEvent(int index) = 0;
};

// Tiles placed by their codes "RC_WH" (row, column, width, height in cells, one digit each) on
// square cells: 80 points for type 0 (home), 75 otherwise.
class LQMetroView : public QWidget, public LQTouchImageViewDelegate {
    Q_OBJECT
public:
    explicit LQMetroView(const QRectF &frame, QWidget *parent = nullptr);

    struct Placement {
        int row = 0, column = 0, width = 0, height = 0;
    };
    // The code's placement, or none for a malformed code.
    static std::optional<Placement> parseCode(const QString &metro);

    void setMetroViewData(const QList<LQ_MallNewData> &items, qint8 type);
    void setDelegate(LQMetroViewDelegate *delegate) { m_delegate = delegate; }
    int metroRow() const { return m_metroRow; }
    int metroCount() const { return int(m_metroArray.size()); }
    qreal cellSize() const { return m_metroType == 0 ? 80 : 75; }
    QList<LQTouchImageView *> tiles() const;

    // Only finished taps open a tile; a touch taken away by a scroll opens nothing.
    void imageViewWasTapped(LQTouchImageView *view) override;

private:
    QList<LQ_MallNewData> m_metroArray;
    int m_metroRow = 0;
    qint8 m_metroType = 0;
    WeakDelegate<LQMetroViewDelegate> m_delegate;
};
