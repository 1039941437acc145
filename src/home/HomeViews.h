#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "models/LQ_MallNewData.h"
#include "platform/Clock.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"
#include "ui/TableViewCell.h"
#include "views/LQMetroView.h"
#include "views/SmallViews.h"

class Button;
class Control;
class GrayPageControl;
class ImageView;

// ---- Focus-image carousel

class LQFocusImageScrollViewDelegate {
public:
    virtual ~LQFocusImageScrollViewDelegate() = default;
    virtual void selectFocusImageItemAtIndex(int index) = 0;
};

// The banner of the list header: one picture at a time, the next one every 6 seconds, wrapping
// from the last to the first, page dots at the lower right, taps reported to the owner.
class LQFocusImageScrollView : public QWidget, public ScrollViewDelegate, public LQTouchImageViewDelegate {
    Q_OBJECT
public:
    static constexpr double kRotationSeconds = 6.0;
    explicit LQFocusImageScrollView(const QRectF &frame, QWidget *parent = nullptr);
    ~LQFocusImageScrollView() override;

    // One picture address per item; an empty text gives an empty item (no placeholder).
    void setActivitys(const QStringList &activitys);
    QStringList activitys() const { return m_activitys; }
    void reloadData();
    void setFocusImageScrollViewDelegate(LQFocusImageScrollViewDelegate *delegate) { m_delegate = delegate; }

    void beginAutoScrollTimer();
    void updateAutoScrollTimer();
    void invalidateAutoScrollTimer();
    void autoScrollFocusImageViews();
    bool hasValidTimer() const { return m_autoScrollTimer.isValid(); }

    int currentItemIndex() const { return m_current; }
    int nextIndex() const { return m_nextIndex; }
    ScrollView *carousel() const { return m_carousel; }
    GrayPageControl *pageControl() const { return m_pageControl; }
    // Moves to the item (index == count wraps to the first), as the carousel's scroll does.
    void scrollToItemAtIndex(int index, bool animated);

    void imageViewWasTapped(LQTouchImageView *view) override;
    void scrollViewDidEndDecelerating(ScrollView *) override;
    void scrollViewDidEndDragging(ScrollView *, bool willDecelerate) override;

private:
    void updatePageControl();
    void currentItemChanged();
    ScrollView *m_carousel;
    GrayPageControl *m_pageControl;
    QList<QPointer<LQTouchImageView>> m_items;
    QStringList m_activitys;
    Timer m_autoScrollTimer;
    int m_nextIndex = 0;
    int m_current = 0;
    WeakDelegate<LQFocusImageScrollViewDelegate> m_delegate;
};

// ---- Bottom advertisement strip and the advertisement row

class LanQiBottomAdView : public QWidget {
    Q_OBJECT
public:
    LanQiBottomAdView(const QRectF &frame, const QString &image, QWidget *parent = nullptr);
    ImageView *m_image_ad() const { return m_image; }
    Control *eventControl() const { return m_eventControl; }
    Button *m_btn_off() const { return m_btnOff; }
    QString imageAddress() const { return m_address; }

private:
    ImageView *m_image;
    Control *m_eventControl;
    Button *m_btnOff;
    QString m_address;
};

class LanQi_HomeAdTableCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LanQi_HomeAdTableCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    ImageView *m_image_ad() const { return m_image; }

private:
    ImageView *m_image;
};

// ---- Menus

class MenuItemSelectedViewDelegate {
public:
    virtual ~MenuItemSelectedViewDelegate() = default;
    virtual void menuItemBeSelected(int item) = 0;  // 1 the magic box, 2 the QR code
};

// The base of the home menus: a popover content that tells its delegate the chosen entry.
class MenuItemSelectedView : public LQPopoverContentView {
    Q_OBJECT
public:
    explicit MenuItemSelectedView(const QRectF &frame = {}, QWidget *parent = nullptr)
        : LQPopoverContentView(frame, parent) {}
    void setDelegate(MenuItemSelectedViewDelegate *delegate) { m_delegate = delegate; }
    MenuItemSelectedViewDelegate *delegate() const { return m_delegate.get(); }

private:
    WeakDelegate<MenuItemSelectedViewDelegate> m_delegate;
};

// The magic-wand menu: the magic box (while it is open) and the QR code scanner.
class MagicMenuItemSelectView : public MenuItemSelectedView {
    Q_OBJECT
public:
    MagicMenuItemSelectView(const QRectF &frame, bool isShowMagicBox, QWidget *parent = nullptr);
    bool isShowMagicBox() const { return m_isShowMagicBox; }
    QWidget *magicView() const { return m_magicView; }
    QWidget *qrCodeView() const { return m_qrCodeView; }
    void magicboxTapped();
    void qrCodeTapped();

private:
    QWidget *makeRow(const QRectF &frame, const QString &icon, const QString &title,
                     std::function<void()> tapped);
    void markChosen(QWidget *chosen, QWidget *other);
    bool m_isShowMagicBox;
    QWidget *m_magicView = nullptr;
    QWidget *m_qrCodeView = nullptr;
};

// ---- The app-rating prompt

// A picture with two picture buttons that drops in over the dimmed screen: the upper one opens
// the store's review page, the lower one closes the prompt.
class LQAppEvaluateAlertView : public QObject {
    Q_OBJECT
public:
    explicit LQAppEvaluateAlertView(const QString &imageName, QObject *parent = nullptr);
    ~LQAppEvaluateAlertView() override;
    void show();
    void dismissWithClickedAnimated(bool animated);
    void evaluateButtonEvent();
    void cancelEvaluateButtonEvent();
    QWidget *view() const { return m_view; }
    Button *evaluateButton() const { return m_evaluate; }
    Button *cancelEvaluateButton() const { return m_cancel; }
    // The review page address ("itms-apps" scheme), from the settings' App Store id.
    static QString reviewURL();

private:
    QPointer<QWidget> m_view;
    QPointer<Button> m_evaluate;
    QPointer<Button> m_cancel;
};
