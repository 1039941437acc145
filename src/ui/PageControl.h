#pragma once

#include "ui/Button.h"

// A row of page dots. A tap on either side of the current dot moves one page that way and
// sends ValueChanged, as on the phone.
class PageControl : public Control {
    Q_OBJECT
public:
    explicit PageControl(QWidget *parent = nullptr);

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    void setHidesForSinglePage(bool on);
    void setPageIndicatorTintColor(const QColor &color);
    void setCurrentPageIndicatorTintColor(const QColor &color);
    // Optional dot images (the grey page control of the shop).
    void setDotImages(const QPixmap &normal, const QPixmap &current);
    QSizeF sizeForNumberOfPages(int pages) const;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    void updateVisibility();
    int m_pages = 0;
    int m_current = 0;
    bool m_hidesForSinglePage = false;
    QColor m_color{255, 255, 255, 128};
    QColor m_currentColor{255, 255, 255};
    QPixmap m_dot, m_currentDot;
};
