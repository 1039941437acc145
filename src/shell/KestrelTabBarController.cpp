/*
 * KestrelTabBar lays one button per item across a fixed 320-point width. It keeps the selected
 * button and an arrow child found by tag, and places a shadow strip in its own parent widget.
 * Touch-down selects the tab and then tells the delegate; touch-up and drag events re-run
 * selection for the remembered button. KestrelTabBarController is the bar's delegate, answering
 * its arrow image and x positions from values set on the controller. It sends each selection to
 * the base TabBarController and then sizes the selected view controller to the transition view.
 */
#include "shell/KestrelTabBarController.h"

#include <QEvent>

#include "platform/Fonts.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/ShellArt.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ViewAnimation.h"

KestrelTabBar::KestrelTabBar(const QRect &frame, const QList<QVariantMap> &items,
                             qreal fontHeight, QWidget *parent)
    : QWidget(parent) {
    setGeometry(frame);
    // Created first, so it starts as the lowest child; addTabBarArrowAtIndex lowers it again
    // later.
    m_background = new ImageView(this);
    m_background->setGeometry(rect());
    // Drawn just above the bar's top edge, outside its bounds: it lives in the bar's parent.
    m_shadow = new ImageView;
    // Has no parent here; placeShadow moves it into the bar's parent, which is why it is held by a
    // QPointer.
    m_shadow->setImage(stretchableImage(ShellArt::picture("TabBarBgshadow"), 1, 0));
    m_shadow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_shadow->hide();
    placeShadow();

    const int n = int(items.size());
    // The frame's width is not used: 4 items give buttons 80 wide, and zero items make no buttons.
    const int width = n > 0 ? 320 / n : 320;
    for (int j = 0; j < n; ++j) {
        const QVariantMap &item = items[j];
        auto *button = new Button(Button::Type::Custom, this);
        View::setTag(button, j);
        // With 4 items, button 2 spans x 160 to 240.
        button->setGeometry(width * j, 0, width, frame.height());
        button->setImage(item.value("Default").value<QPixmap>());
        // Only "Default", "Seleted" and "Title" are read from an item here.
        button->setImage(item.value("Seleted").value<QPixmap>(), ControlState::Selected);
        // Pressing an already selected tab keeps its selected picture instead of falling back to
        // the default one.
        button->setImage(item.value("Seleted").value<QPixmap>(),
                         ControlState::Selected | ControlState::Highlighted);
        button->setAdjustsImageWhenHighlighted(false);
        // Moves the image 6 points up, leaving the bottom of the button for the title.
        button->setImageEdgeInsets(QMarginsF(0, -6, 0, 6));
        button->addTarget(this, ControlEvent::TouchDown,
                          [this, button](Control *, const TouchEvent &) {
                              tabBarButtonDownClicked(button);
                          });
        button->addTarget(this, ControlEvent::TouchUpInside,
                          [this, button](Control *, const TouchEvent &) {
                              tabBarButtonClicked(button);
                          });
        button->addTarget(this,
                          ControlEvent::TouchUpOutside | ControlEvent::TouchDragOutside |
                              ControlEvent::TouchDragInside,
                          [this, button](Control *, const TouchEvent &) {
                              otherTouchesAction(button);
                          });
        if (item.contains("Title")) {
            auto *label = new Label(button);
            View::setTag(label, kTitleTag);
            // The title sits 22 points above the bottom; for a bar 49 high that is y 27, 20 high.
            label->setGeometry(0, frame.height() - 22, width, 20);
            label->setTextAlignment(TextAlignment::Center);
            label->setFont(Fonts::named("STHeitiSC-Medium", fontHeight));
            // Takes the colour current at construction; setTextColors later recolours through
            // dealWithBtnText.
            label->setTextColor(m_textColor);
            label->setText(item.value("Title").toString());
            // Lets taps on the title reach the button underneath.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        m_buttons.append(button);
    }
}

KestrelTabBar::~KestrelTabBar() {
    // The shadow's parent is not the bar, so it is not deleted with the bar; the QPointer is null
    // if that parent already deleted it.
    if (m_shadow) m_shadow->deleteLater();
}

void KestrelTabBar::resizeEvent(QResizeEvent *) {
    m_background->setGeometry(rect());
    placeShadow();
}

void KestrelTabBar::moveEvent(QMoveEvent *) { placeShadow(); }

void KestrelTabBar::showEvent(QShowEvent *) { placeShadow(); }

void KestrelTabBar::hideEvent(QHideEvent *) {
    if (m_shadow) m_shadow->hide();
}

bool KestrelTabBar::event(QEvent *event) {
    // When the bar changes parent, the shadow has to move into the new parent as well.
    if (event->type() == QEvent::ParentChange) placeShadow();
    return QWidget::event(event);
}

void KestrelTabBar::placeShadow() {
    if (!m_shadow) return;
    QWidget *host = parentWidget();
    if (!host) {
        m_shadow->hide();
        return;
    }
    // Qt hides a widget when it is reparented; the setVisible call below shows it again when it
    // should be visible.
    if (m_shadow->parentWidget() != host) m_shadow->setParent(host);
    // A 3-point strip ending at the bar's top: a bar at y 431 gives a shadow from 428 to 431.
    m_shadow->setGeometry(x(), y() - 3, width(), 3);
    // A bar moved below the bottom edge (hidden) takes its shadow along, off the screen above.
    m_shadow->setVisible(isVisibleTo(host) && y() < host->height());
    // Keeps the shadow directly below the bar in its parent's stacking order.
    m_shadow->stackUnder(this);
}

void KestrelTabBar::setBackgroundImage(const QPixmap &image) { m_background->setImage(image); }

void KestrelTabBar::setTextColors(const QColor &normal, const QColor &selected) {
    m_textColor = normal;
    m_selectedTextColor = selected;
    for (Button *button : m_buttons)
        dealWithBtnText(button);
}

void KestrelTabBar::dealWithBtnText(Button *button) {
    for (QObject *child : button->children()) {
        auto *label = qobject_cast<Label *>(child);
        // Only the title label carries kTitleTag; other children are skipped.
        if (!label || View::tag(label) != kTitleTag)
            continue;
        label->setTextColor(m_textColor);
        label->setHighlightedTextColor(m_selectedTextColor);
        // A highlighted label uses the selected colour, so the selected tab's title shows
        // m_selectedTextColor.
        label->setHighlighted(button->isSelected());
    }
}

void KestrelTabBar::selectTabInIndex(int index) {
    for (int i = 0; i < m_buttons.size(); ++i) {
        Button *button = m_buttons[i];
        // An index outside the range, such as -1 from indexOf, deselects every button and leaves
        // m_selected unchanged.
        button->setSelected(i == index);
        button->setHighlighted(false);
        dealWithBtnText(button);
        if (i == index)
            m_selected = button;
    }
    // The arrow is found by its tag among the bar's direct children; if there are several, the
    // last one wins.
    QWidget *arrow = nullptr;
    for (QObject *child : children())
        if (auto *view = qobject_cast<QWidget *>(child); view && View::tag(view) == kArrowTag)
            arrow = view;
    if (arrow) {
        // Without a delegate the arrow moves to x 0.
        const qreal x = m_delegate ? m_delegate->horizontalLocationFor(index) : 0;
        ViewAnimation::animate(0.2, [arrow, x](ViewAnimation::Changes &changes) {
            changes.setFrame(arrow, QRectF(x, arrow->y(), arrow->width(), arrow->height()));
        });
    } else {
        // The first selection creates the arrow in place; later selections animate it over 0.2
        // seconds.
        addTabBarArrowAtIndex(index);
    }
}

void KestrelTabBar::addTabBarArrowAtIndex(int index) {
    const QPixmap image = m_delegate ? m_delegate->tabBarArrowImage() : QPixmap();
    auto *arrow = new ImageView(this);
    View::setTag(arrow, kArrowTag);
    View::setAlpha(arrow, 0.8);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A null image gives a zero size, so the arrow is created empty and zero-sized.
    const QSizeF size = image.isNull() ? QSizeF() : pointSize(image);
    if (!image.isNull())
        arrow->setImage(image);
    const qreal x = m_delegate ? m_delegate->horizontalLocationFor(index) : 0;
    // The arrow's bottom sits 1 point below the bar's bottom: on a bar 49 high, a 10-high arrow
    // gets y 40.
    arrow->setGeometry(int(x), int(height() - size.height() + 1), int(size.width()),
                       int(size.height()));
    // Just above the background, below the buttons.
    arrow->stackUnder(m_buttons.value(0, nullptr) ? static_cast<QWidget *>(m_buttons.first())
                                                  : static_cast<QWidget *>(m_background));
    // When there are no buttons the arrow was stacked under the background; lowering the
    // background puts the arrow back above it.
    m_background->lower();
    arrow->show();
}

qreal KestrelTabBar::horizontalLocationFor(int index) const {
    if (m_buttons.isEmpty())
        return 0;
    const QPixmap image = m_delegate ? m_delegate->tabBarArrowImage() : QPixmap();
    // Centres the arrow in the tab's slot: width 320, 4 buttons, index 1 and a 20-wide arrow give
    // 80 × 1.5 − 10 = 110.
    return (width() / qreal(m_buttons.size())) * (index + 0.5) - pointSize(image).width() / 2;
}

void KestrelTabBar::tabBarButtonDownClicked(Button *button) {
    const int index = int(m_buttons.indexOf(button));
    // The bar updates itself before the delegate hears of the tap, so the delegate does not need
    // to select the tab again.
    selectTabInIndex(index);
    if (m_delegate)
        m_delegate->tabBarDidSelectIndex(this, index);
}

void KestrelTabBar::tabBarButtonClicked(Button *button) {
    // Re-asserts the selected look after the button's own highlight handling.
    if (m_selected)
        selectTabInIndex(int(m_buttons.indexOf(m_selected)));
    else
        selectTabInIndex(int(m_buttons.indexOf(button)));
}

// Drags and releases outside the button are handled the same way as a release inside it.
void KestrelTabBar::otherTouchesAction(Button *button) { tabBarButtonClicked(button); }

KestrelTabBarController::KestrelTabBarController(const QList<ViewController *> &controllers,
                                                 const QList<QVariantMap> &imageArray,
                                                 qreal height, qreal fontHeight, QWidget *parent)
    : TabBarController(parent), m_imageArray(imageArray), m_height(height),
      m_fontHeight(fontHeight) {
    setTabBarHeight(int(height));
    // The bar is always built 320 wide at the origin, whatever the parent's size.
    m_tabBar = new KestrelTabBar(QRect(0, 0, 320, int(height)), imageArray, fontHeight);
    // The delegate is set before setViewControllers, so the bar can already ask this controller
    // for arrow data.
    m_tabBar->setDelegate(this);
    setTabBar(m_tabBar);
    setViewControllers(controllers);
}

qreal KestrelTabBarController::getViewShowHeight() const {
    // Returns 0 until the base class has a transition view.
    return transitionView() ? transitionView()->height() : 0;
}

void KestrelTabBarController::setTabBarTransparent(bool transparent) {
    // Stored before the check, so the flag is kept even when there is no transition view yet.
    m_transparent = transparent;
    if (!transitionView())
        return;
    // A transparent bar lets the contents fill the whole controller under the bar; otherwise, for
    // example, height 480, bar 49 and offset 0 give contents 431 high.
    if (transparent)
        transitionView()->setGeometry(rect());
    else
        transitionView()->setGeometry(0, 0, 320, int(height() - m_height + m_transOffset));
}

void KestrelTabBarController::refreshCurrentViewController() {
    // Makes the selected controller fill the transition view, whatever size setTabBarTransparent
    // gave that view.
    if (ViewController *now = selectedViewController())
        now->setGeometry(transitionView()->rect());
}

void KestrelTabBarController::viewDidLoad() {
    TabBarController::viewDidLoad();
    addViewToContainer();
    const int index = selectedIndex();
    // A stored index outside 0 to 5 falls back to the first tab.
    setSelectedIndex(index >= 0 && index <= 5 ? index : 0);
}

void KestrelTabBarController::addViewToContainer() {
    QWidget *container = transitionView();
    // Only the real panel lies behind the tabs; a build without it shows nothing there.
    if (m_screeningNavigation || !container ||
        !ScreenRegistry::isRegistered(QStringLiteral("LQScreeningConditionViewController")))
        return;
    ViewController *panel = ScreenRegistry::make(QStringLiteral("LQScreeningConditionViewController"));
    auto *navigation = new NavigationController(panel);
    navigation->setParent(container);
    // x 60 and width 260 cover the right part of the 320-wide container, the full screen height.
    navigation->setGeometry(60, 0, 260, VedUrEroVuzoziva::screenHeight());
    // Lowered so it sits behind the tab contents in the container.
    navigation->lower();
    navigation->show();
    // Loads the panel's view now instead of when it is first shown.
    panel->loadViewIfNeeded();
    m_screeningNavigation = navigation;
}

void KestrelTabBarController::doSelectedAction(int index) {
    // Re-selecting the current tab changes nothing in the base class or the view sizes.
    if (index == selectedIndex())
        return;
    // Calls the base class's version explicitly; this class's own setSelectedIndex calls
    // doSelectedAction, so an unqualified call would loop.
    TabBarController::setSelectedIndex(index);
    refreshCurrentViewController();
}

void KestrelTabBarController::setSelectedIndex(int index) {
    doSelectedAction(index);
    // The bar is updated even when doSelectedAction returned early for the same index.
    m_tabBar->selectTabInIndex(index);
}

void KestrelTabBarController::tabBarDidSelectIndex(KestrelTabBar *, int index) {
    // This is the bar's callback: the bar has already selected the tab itself, so only the
    // controller's side is handled here.
    tabBarDidSelectIndex(index);
}

void KestrelTabBarController::tabBarDidSelectIndex(int index) {
    doSelectedAction(index);
    // The delegate is told even when the tapped tab was already selected.
    if (m_delegate)
        m_delegate->onSelectedTabBar(index);
}
