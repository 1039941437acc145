#pragma once

#include <QPointer>

#include "shell/KestrelTabBarController.h"
#include "ui/SidePanelController.h"
#include "views/Labels.h"

class NavigationController;

// The main tab bar: five tabs (0 today's deals, 1 mall, 2 brand sales, 3 cart, 4 user centre),
// the cart badge, the tap rules (pop to root, usage events, side panels) and the touch shield
// while a side panel is open.
class DuzIvUduvAdivizerev : public KestrelTabBarController,
                            public KestrelTabBarControllerDelegate,
                            public SidePanelDelegate {
    Q_OBJECT
public:
    using KestrelTabBarController::KestrelTabBarController;

    // The badge shows number (hidden below 1 and while the bar is hidden); the application
    // icon's badge gets the same number.
    void setBadgeNumber(int number);
    BadgeView *m_badgeView() const { return m_badge; }
    QWidget *bgViewWhenDeckShow() const { return m_shield; }

    void hidesTabBar(bool hide, bool animated) override;

    void onSelectedTabBar(int index) override;
    void changeToDealRightDectView();
    void changeToMallRightDectView();
    void changeToPopRightDectView();
    void viewControllerBackRoot(int index, bool animated = true);
    void LimitTableLoad();
    void callViewControllerFresh(int index);
    void showMyOrdersViewController() { viewControllerBackRoot(3); }
    void tabBarDidSelectIndex(int index) override;
    using KestrelTabBarController::tabBarDidSelectIndex;

    NavigationController *navigationControllerAt(int index) const;

    void sidePanelWillOpenRight(SidePanelController *) override;
    void sidePanelDidCloseRight(SidePanelController *) override;

protected:
    void viewDidLoad() override;

private:
    void changeToRightPanel(int index, const QString &rootClass, const QString &panelClass);
    SidePanelController *deck() const;

    QPointer<BadgeView> m_badge;
    QPointer<QWidget> m_shield;
};
