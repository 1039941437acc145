#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QVariantMap>

#include "ui/TabBarController.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
class KestrelTabBar;

class KestrelTabBarDelegate {
public:
    virtual ~KestrelTabBarDelegate() = default;
    virtual QPixmap tabBarArrowImage() = 0;
    virtual qreal horizontalLocationFor(int index) = 0;
    virtual void tabBarDidSelectIndex(KestrelTabBar *, int) {}
};

class KestrelTabBarControllerDelegate {
public:
    virtual ~KestrelTabBarControllerDelegate() = default;
    // After a user's tap on a tab.
    virtual void onSelectedTabBar(int) {}
};

// The shop's own tab bar: a background picture, a shadow above the top edge, one button per
// tab with its pictures and title, and an arrow under the selected tab. Touch-down selects.
class KestrelTabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleTag = 2356854;
    static constexpr int kArrowTag = 2394859;

    // Item dictionaries: "Default", "Highlighted", "Seleted" (pixmaps), "Title" (optional).
    KestrelTabBar(const QRect &frame, const QList<QVariantMap> &items, qreal fontHeight = 13,
                  QWidget *parent = nullptr);

    void setDelegate(KestrelTabBarDelegate *delegate) { m_delegate = delegate; }
    void setBackgroundImage(const QPixmap &image);
    ImageView *backgroundView() const { return m_background; }
    // The 3-point shadow strip standing just above the bar's top edge (in the bar's parent, so
    // the bar does not clip it); it follows the bar's place and visibility.
    ImageView *shadowView() const { return m_shadow; }
    QList<Button *> buttons() const { return m_buttons; }
    Button *selectedButton() const { return m_selected; }
    void setTextColors(const QColor &normal, const QColor &selected);

    void selectTabInIndex(int index);
    void tabBarButtonClicked(Button *button);
    void tabBarButtonDownClicked(Button *button);
    void otherTouchesAction(Button *button);
    void dealWithBtnText(Button *button);
    void addTabBarArrowAtIndex(int index);
    qreal horizontalLocationFor(int index) const;

    ~KestrelTabBar() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool event(QEvent *event) override;

private:
    void placeShadow();

    KestrelTabBarDelegate *m_delegate = nullptr;
    ImageView *m_background;
    QPointer<ImageView> m_shadow;
    QList<Button *> m_buttons;
    QPointer<Button> m_selected;
    QColor m_textColor = Qt::white;
    QColor m_selectedTextColor = Qt::white;
};

// The tab bar controller over the kit's base: the shop's bar, the arrow positions, the
// transparent-bar option and the selection road (a user's tap tells the delegate).
class KestrelTabBarController : public TabBarController, public KestrelTabBarDelegate {
    Q_OBJECT
public:
    KestrelTabBarController(const QList<ViewController *> &controllers,
                            const QList<QVariantMap> &imageArray, qreal height,
                            qreal fontHeight = 13, QWidget *parent = nullptr);

    KestrelTabBar *tabBar() const { return m_tabBar; }
    qreal tabBarHeight() const { return m_height; }
    qreal getViewShowHeight() const;
    qreal mfontHeight() const { return m_fontHeight; }
    qreal tabBarTransOffset() const { return m_transOffset; }
    void setTabBarTransOffset(qreal offset) { m_transOffset = offset; }
    bool tabBarTransparent() const { return isTabBarHidden() || m_transparent; }
    void setTabBarTransparent(bool transparent);
    bool tabBarHidden() const { return isTabBarHidden(); }
    QList<QVariantMap> imageArray() const { return m_imageArray; }

    void setTabBarArrowImage(const QPixmap &image) { m_arrowImage = image; }
    QPixmap tabBarArrowImage() override { return m_arrowImage; }
    QList<qreal> array_tabBarX() const { return m_arrowX; }
    void setArray_tabBarX(const QList<qreal> &positions) { m_arrowX = positions; }
    qreal horizontalLocationFor(int index) override { return m_arrowX.value(index); }

    void setDelegate(KestrelTabBarControllerDelegate *delegate) { m_delegate = delegate; }
    KestrelTabBarControllerDelegate *delegate() const { return m_delegate; }

    // Programmatic selection: no usage event, no side-panel change.
    void setSelectedIndex(int index);
    void doSelectedAction(int index);
    void refreshCurrentViewController();
    // The user's tap.
    void tabBarDidSelectIndex(KestrelTabBar *bar, int index) override;
    virtual void tabBarDidSelectIndex(int index);
    // The screening panel's navigation, made once behind the tab contents at x 60, width 260.
    void addViewToContainer();
    ViewController *screeningNavigation() const { return m_screeningNavigation; }

protected:
    void viewDidLoad() override;

private:
    KestrelTabBar *m_tabBar;
    QList<QVariantMap> m_imageArray;
    QPixmap m_arrowImage;
    QList<qreal> m_arrowX;
    KestrelTabBarControllerDelegate *m_delegate = nullptr;
    qreal m_height;
    qreal m_fontHeight;
    qreal m_transOffset = 0;
    bool m_transparent = false;
    QPointer<ViewController> m_screeningNavigation;
};
