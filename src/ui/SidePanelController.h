#pragma once

#include <QPointer>

#include "ui/ViewController.h"

class SidePanelController;

class SidePanelDelegate {
public:
    virtual ~SidePanelDelegate() = default;
    virtual void sidePanelWillOpenRight(SidePanelController *) {}
    virtual void sidePanelDidCloseRight(SidePanelController *) {}
};

// The side-panel container: a centre screen that slides left to uncover a right panel,
// leaving `rightLedge` points of the centre in view. With panning on, dragging the centre
// more than 80 points left opens the panel (unless a scroll view took the drag). While open,
// a tap or a drag on the centre's ledge closes it, whatever the panning mode.
class SidePanelController : public ViewController {
    Q_OBJECT
public:
    enum PanningMode { NoPanning = 0, FullViewPanning = 1 };

    explicit SidePanelController(ViewController *center = nullptr, ViewController *right = nullptr,
                                 QWidget *parent = nullptr);

    ViewController *centerController() const { return m_center; }
    void setCenterController(ViewController *controller);
    ViewController *rightController() const { return m_right; }
    // The panel replaced is deleted.
    void setRightController(ViewController *controller);

    bool isEnabled() const { return m_enabled; }
    // A disabled container stays closed: neither panning nor toggling opens it.
    void setEnabled(bool enabled);
    int panningMode() const { return m_panning; }
    void setPanningMode(int mode) {
        m_panning = mode;
        if (mode != FullViewPanning) m_dragging = false;
    }
    int rightLedge() const { return m_ledge; }
    void setRightLedge(int points);

    bool isRightOpen() const { return m_open; }
    void openRight(bool animated = true);
    void closeRight(bool animated = true);
    void toggleRight(bool animated = true);

    // Closes the right panel at once, pushes screen (not animated) onto the navigation stack
    // of from, and slides a picture of the old view away over 0.3 s with input blocked.
    // Nothing is pushed when from has no navigation controller.
    void pushOverCenter(ViewController *screen, ViewController *from);

    void setDelegate(SidePanelDelegate *delegate) { m_delegate = delegate; }

    QList<ViewController *> childrenForAppearance() const override;

signals:
    void rightOpened();
    void rightClosed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRect centerFrame(bool open) const;
    void placeLedge();

    QPointer<ViewController> m_center;
    QPointer<ViewController> m_right;
    bool m_enabled = true;
    int m_panning = FullViewPanning;
    int m_ledge = 40;
    bool m_open = false;
    WeakDelegate<SidePanelDelegate> m_delegate;
    bool m_dragging = false;
    QPointF m_dragStart;
    // Covers the centre's visible strip while the panel is open: a tap or drag there closes.
    QPointer<QWidget> m_ledgeCatcher;
};
