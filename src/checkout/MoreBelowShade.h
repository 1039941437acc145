#pragma once

#include <QPointer>
#include <QWidget>

class ScrollView;

// A soft shadow rising from a bar's edge over the foot of a list: rows below the list's end would
// otherwise look like its end. It sits over the list's last points, in the list's parent, and
// shows only while some of the list's content lies below its bottom.
class MoreBelowShade : public QWidget {
public:
    static constexpr int kHeight = 12;

    // Placed over the foot of `list` (a child of `parent`), following its scrolling.
    MoreBelowShade(ScrollView *list, QWidget *parent);

    // After a reload changed how much the list holds.
    void refresh();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QPointer<ScrollView> m_list;
};
