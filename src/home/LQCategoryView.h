#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "models/LQ_HomecCategoriesItemData.h"
#include "ui/ViewExtensions.h"

class Button;
class ScrollView;

// A tapped entry of a row: entry index and list index (0 brands, 1 categories, 2 functions).
class LQCategoryRowViewDelegate {
public:
    virtual ~LQCategoryRowViewDelegate() = default;
    virtual void button(QWidget *view, int buttonTag, int arrayTag) = 0;
};

class LQCategoryViewDelegate {
public:
    virtual ~LQCategoryViewDelegate() = default;
    virtual void button(QWidget *view, int buttonTag, int arrayTag) = 0;
};

// One horizontally scrolling row of the filter strip: a button per entry of one list, the
// highlighted entry on "category", the others on "clear".
class LQCategoryRowView : public QWidget {
    Q_OBJECT
public:
    LQCategoryRowView(const QRectF &frame, const QList<LQ_HomecCategoriesItemData> &categorys,
                      int buttonTag, int arrayTag, QWidget *parent = nullptr);

    void setDelegate(LQCategoryRowViewDelegate *delegate) { m_delegate = delegate; }
    void buttonClicked(Button *button);

    int arrayTag() const { return m_arrayTag; }
    int buttonTag() const { return m_buttonTag; }
    ScrollView *scrollView() const { return m_scrollView; }
    // The entries' buttons, in list order (each tagged with its entry index).
    QList<Button *> buttons() const;
    Button *buttonWithTag(int tag) const;

    // The chosen entry shows "category" (and is the selected button), the others "clear".
    static void setHighlighted(Button *button, bool highlighted);
    static bool isHighlighted(const Button *button);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ScrollView *m_scrollView;
    QList<QPointer<Button>> m_buttons;
    int m_arrayTag;
    int m_buttonTag;
    WeakDelegate<LQCategoryRowViewDelegate> m_delegate;
};

// The filter strip: the rows of brands, categories and functions, one above the other.
class LQCategoryView : public QWidget, public LQCategoryRowViewDelegate {
    Q_OBJECT
public:
    explicit LQCategoryView(const QRectF &frame, QWidget *parent = nullptr);

    // Builds the three rows from the three lists, each with entry e highlighted.
    void scrollViewWidth(const QList<QList<LQ_HomecCategoriesItemData>> &lists, int buttonTag,
                         int arrayTag);
    // Row b shows entry a; the other rows show their "all" entry; the previous choice (entry
    // c of row d) is cleared.
    void reloadButtonWithButtonTag(int buttonTag, int arrayTag, int lastButtonTag,
                                   int lastArrayTag);

    void setDelegate(LQCategoryViewDelegate *delegate) { m_delegate = delegate; }
    LQCategoryViewDelegate *delegate() const { return m_delegate.get(); }
    // The row of a list index (0, 1, 2), or none before the rows are built.
    LQCategoryRowView *rowView(int arrayTag) const;

    void button(QWidget *view, int buttonTag, int arrayTag) override;

private:
    QPointer<LQCategoryRowView> m_scrollView1;
    QPointer<LQCategoryRowView> m_scrollView2;
    QPointer<LQCategoryRowView> m_scrollView3;
    WeakDelegate<LQCategoryViewDelegate> m_delegate;
};

// A plain view that lets touches go on to the views behind it.
class LQBackgroundView : public QWidget {
    Q_OBJECT
public:
    explicit LQBackgroundView(const QRectF &frame, QWidget *parent = nullptr);
};
