/*
 * Builds an action sheet's button list, places the sheet over a host and lays its tray along the
 * bottom edge. It passes button callbacks on to a weak delegate. The order is fixed: the
 * constructor sets the indexes, showInView records the sheet and calls present, which calls
 * layoutPanel, and dismissal through notifyDidDismiss drops the record. A file-wide list of shown
 * sheets backs visibleSheets and topSheet.
 */
#include "ui/ActionSheet.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>

#include "platform/Fonts.h"
#include "ui/ViewController.h"

namespace {

QList<QPointer<ActionSheet>> &shownSheets() {
    // Guarded pointers become null when a sheet is deleted, and visibleSheets skips them.
    static QList<QPointer<ActionSheet>> sheets;
    return sheets;
}

// The translucent white tray behind the buttons.
class SheetPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(252, 246, 249, 245));
        g.setColorAt(1, QColor(240, 232, 236, 245));
        p.fillRect(rect(), g);
        // A one-pixel pink line along the top edge of the tray.
        p.fillRect(0, 0, width(), 1, QColor(228, 56, 125));
    }
};

QString buttonStyle(const QColor &background, const QColor &text, const QColor &border) {
    return QStringLiteral(
               "QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 8px; }"
               "QPushButton:pressed { background: %4; }")
        .arg(text.name(), background.name(), border.name(), background.darker(110).name());
}

}  // namespace

ActionSheet::ActionSheet(const QString &title, ActionSheetDelegate *delegate,
                         const QString &cancelButtonTitle, const QString &destructiveButtonTitle,
                         const QStringList &otherButtonTitles)
    : m_title(title), m_delegate(delegate) {
    setObjectName("actionSheet");
    // For example, destructive "Delete", others "Share" and "Copy", and cancel "Cancel" give
    // titles Delete, Share, Copy, Cancel, with destructive 0 and cancel 3.
    if (!destructiveButtonTitle.isEmpty()) {
        m_titles.append(destructiveButtonTitle);
        m_destructiveIndex = 0;
    }
    m_titles.append(otherButtonTitles);
    if (!cancelButtonTitle.isEmpty()) {
        m_titles.append(cancelButtonTitle);
        m_cancelIndex = int(m_titles.size()) - 1;
    }
}

int ActionSheet::firstOtherButtonIndex() const {
    // Titles Delete and Cancel give first 1, which is the cancel index, so the result is -1; no
    // titles at all also gives -1.
    const int first = m_destructiveIndex == 0 ? 1 : 0;
    return first < m_titles.size() && first != m_cancelIndex ? first : -1;
}

void ActionSheet::showInView(QWidget *view) {
    // A sheet is shown at most once: a dismissed one is waiting to be deleted.
    if (m_showing || m_dismissed)
        return;
    QWidget *host = view ? view->window() : Window::overlayHost();
    // A view whose top-level widget is not a Window hosts the sheet itself; with no view the
    // overlay host is used, and present stands alone at screen size if that is null as well.
    if (view && !qobject_cast<Window *>(host))
        host = view;
    shownSheets().append(this);
    present(host);
}

void ActionSheet::layoutPanel() {
    // Deleting the old panel also deletes its buttons, so a repeated layout starts clean.
    delete m_panel;
    m_buttons.clear();
    auto *panel = new SheetPanel(this);
    panel->setObjectName("actionSheetPanel");
    m_panel = panel;
    const int w = width();
    int y = 10;
    if (!m_title.isEmpty()) {
        auto *label = new QLabel(m_title, panel);
        label->setFont(Fonts::system(13));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet("color: rgb(110,110,110); background: transparent;");
        const int h = label->heightForWidth(w - 40);
        label->setGeometry(20, y, w - 40, h);
        y += h + 10;
    }
    for (int i = 0; i < m_titles.size(); ++i) {
        QString style;
        if (i == m_destructiveIndex)
            style = buttonStyle(QColor(226, 52, 60), Qt::white, QColor(190, 40, 48));
        else if (i == m_cancelIndex)
            style = buttonStyle(QColor(120, 120, 124), Qt::white, QColor(100, 100, 104));
        else
            style = buttonStyle(Qt::white, QColor(228, 56, 125), QColor(235, 190, 210));
        // An extra 8-pixel gap sets the cancel button apart.
        if (i == m_cancelIndex)
            y += 8;
        QAbstractButton *button = makeButton(i, m_titles[i], style);
        button->setFont(Fonts::boldSystem(17));
        button->setGeometry(20, y, w - 40, 44);
        // 44 for the button plus an 8-pixel gap.
        y += 52;
    }
    y += 6;
    // Anchors the tray to the bottom: with no title and three buttons including cancel, y is 10 +
    // 3 × 52 + 8 + 6 = 180, so the tray fills the last 180 pixels.
    panel->setGeometry(0, height() - y, w, y);
    panel->show();
}

void ActionSheet::notifyClicked(int index) {
    if (m_delegate)
        m_delegate->actionSheetClickedButtonAtIndex(this, index);
}

void ActionSheet::notifyWillDismiss(int index) {
    if (m_delegate)
        m_delegate->actionSheetWillDismissWithButtonIndex(this, index);
}

void ActionSheet::notifyDidDismiss(int index) {
    // Dropped from the list before the delegate hears, so topSheet called in the callback no
    // longer returns this sheet.
    shownSheets().removeAll(this);
    if (m_delegate)
        m_delegate->actionSheetDidDismissWithButtonIndex(this, index);
}

QList<ActionSheet *> ActionSheet::visibleSheets() {
    QList<ActionSheet *> out;
    for (const auto &sheet : shownSheets())
        if (sheet && sheet->isShowing())
            out.append(sheet);
    return out;
}

ActionSheet *ActionSheet::topSheet() {
    const auto sheets = visibleSheets();
    // The last entry is the most recently shown sheet still on screen.
    return sheets.isEmpty() ? nullptr : sheets.last();
}
