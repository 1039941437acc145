#pragma once

#include <QPixmap>
#include <QPointer>

#include "ui/ViewController.h"

class QPushButton;
class QLabel;
class NavigationController;

// The 44-point bar over a navigation stack: the top screen's title (or title view), its left
// and right views, and a back button when the screen below may be returned to.
class NavigationBar : public QWidget {
    Q_OBJECT
public:
    explicit NavigationBar(QWidget *parent = nullptr);

    static constexpr int Height = 44;

    // Draws this image stretched over the bar instead of the shop's pink.
    void setBackgroundImage(const QPixmap &image);
    QPixmap backgroundImage() const { return m_background; }
    void setTintColor(const QColor &color);
    QColor tintColor() const { return m_tint; }

    // What the bar shows now.
    NavigationItem *topItem() const { return m_item; }
    QPushButton *backButton() const { return m_backButton; }
    QLabel *titleLabel() const { return m_titleLabel; }

    // Shows item; backItem is the item below it (none for a root screen).
    void showItem(NavigationItem *item, NavigationItem *backItem);

signals:
    void backPressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutItem();
    void release(QWidget *view);

    QPointer<NavigationItem> m_item;
    QPointer<NavigationItem> m_backItem;
    QList<QPointer<QWidget>> m_shown;
    QPushButton *m_backButton;
    QLabel *m_titleLabel;
    QPixmap m_background;
    QColor m_tint;
};

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController *, ViewController *, bool animated) {}
    virtual void didShowViewController(NavigationController *, ViewController *, bool animated) {}
};

// A stack of screens under a navigation bar. Pushed screens belong to the stack; a screen
// that leaves it (pop, replace) is deleted on the next event-loop turn unless it has been put
// into a container or presented again by then.
class NavigationController : public ViewController {
    Q_OBJECT
public:
    explicit NavigationController(ViewController *root = nullptr, QWidget *parent = nullptr);
    ~NavigationController() override;

    QList<ViewController *> viewControllers() const;
    void setViewControllers(const QList<ViewController *> &controllers, bool animated = false);
    ViewController *topViewController() const;
    // The modal screen over the top screen when there is one, else the top screen.
    ViewController *visibleViewController() const;

    void pushViewController(ViewController *controller, bool animated = true);
    // Pushes on the next event-loop turn; the stack holds the screen until then.
    void pushViewControllerLater(ViewController *controller, bool animated = true);
    ViewController *popViewController(bool animated = true);
    QList<ViewController *> popToRootViewController(bool animated = true);
    QList<ViewController *> popToViewController(ViewController *controller, bool animated = true);

    NavigationBar *navigationBar() const { return m_bar; }
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    void setDelegate(NavigationControllerDelegate *delegate) { m_delegate = delegate; }
    NavigationControllerDelegate *delegate() const { return m_delegate.get(); }

    // The frame a screen of the stack gets.
    QRect contentFrame() const;

    QList<ViewController *> childrenForAppearance() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void finishRunning();
    void transition(ViewController *from, ViewController *to, bool animated, bool forward,
                    QList<ViewController *> removed);
    void updateBar();
    void discard(ViewController *controller);
    bool onScreen() const;

    NavigationBar *m_bar;
    QWidget *m_area;
    QList<QPointer<ViewController>> m_stack;
    bool m_barHidden = false;
    WeakDelegate<NavigationControllerDelegate> m_delegate;
    std::function<void()> m_pendingFinish;
};
