#pragma once

#include <QStringList>
#include <QWidget>

#include "platform/Clock.h"

class Label;
class ScrollView;

// The winners ticker under the magic box: one line of the recent winners at a time, the next
// sliding up from below every 3 seconds; a fixed line while nobody has won.
class LanQiMagicBoxBottomView : public QWidget {
    Q_OBJECT
public:
    explicit LanQiMagicBoxBottomView(const QRectF &frame, QWidget *parent = nullptr);
    ~LanQiMagicBoxBottomView() override;

    static inline const QString kNobodyText = QStringLiteral("还没有人中奖啊，赶紧摇一摇吧");

    void buildView();
    QStringList m_textArray() const { return m_texts; }
    void setM_textArray(const QStringList &texts) { m_texts = texts; }
    // Fills the lines from the texts and starts stepping (again).
    void startScroll();
    void repeatScroll();
    // The ticker's timer ends with its screen.
    void stopScroll();

    ScrollView *m_textSrollview() const { return m_scroll; }
    int offSet() const { return m_offSet; }
    bool isStepping() const { return m_timer.isValid(); }
    QList<Label *> lines() const { return m_lines; }

private:
    ScrollView *m_scroll = nullptr;
    QStringList m_texts;
    QList<Label *> m_lines;
    Timer m_timer;
    int m_offSet = 0;
};
