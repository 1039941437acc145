#pragma once

#include <QPointer>

#include "ui/ViewController.h"

class QAbstractButton;

// The kit's plain tab bar: one button per tab with the tab's title; the shell draws its own
// bar and hands it to TabBarController::setTabBar.
class TabBar : public QWidget {
    Q_OBJECT
public:
    explicit TabBar(QWidget *parent = nullptr);
    void setTitles(const QStringList &titles);
    void setSelectedIndex(int index);
    QList<QAbstractButton *> buttons() const;

signals:
    void tapped(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QAbstractButton *> m_buttons;
    int m_selected = -1;
};

// The base of the shop's tab bar controller: tab screens over a bar that can be hidden.
// Selecting a tab makes the old one disappear and the new one appear; appearance of the
// controller itself goes to the selected tab.
class TabBarController : public ViewController {
    Q_OBJECT
public:
    explicit TabBarController(QWidget *parent = nullptr);

    QList<ViewController *> viewControllers() const;
    void setViewControllers(const QList<ViewController *> &controllers);
    int selectedIndex() const { return m_selected; }  // -1 while none is selected
    void setSelectedIndex(int index);
    ViewController *selectedViewController() const;

    // The bar view (the kit's TabBar until the shell sets its own, which then belongs here).
    QWidget *tabBar() const { return m_bar; }
    void setTabBar(QWidget *bar);
    int tabBarHeight() const { return m_barHeight; }
    void setTabBarHeight(int height);
    bool isTabBarHidden() const { return m_barHidden; }
    // Moves the bar below the bottom edge (the tabs then use the whole height) or back.
    virtual void hidesTabBar(bool hide, bool animated);

    // The area above the bar that holds the selected tab's view.
    QWidget *transitionView() const { return m_transition; }
    QRect contentFrame() const;

    QList<ViewController *> childrenForAppearance() const override;

signals:
    void selectedIndexChanged(int index);
    // A tap on the kit's own bar, after the selection.
    void tabTapped(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutTabs();

    QWidget *m_transition;
    QWidget *m_bar;
    QList<QPointer<ViewController>> m_tabs;
    int m_selected = -1;
    int m_barHeight = 49;
    bool m_barHidden = false;
};
