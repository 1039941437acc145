#include <gtest/gtest.h>

#include <QImage>
#include <QPropertyAnimation>

#include "a_LifeCycleRecorder.h"
#include "platform/Animations.h"
#include "support/TestSupport.h"
#include "test_b_Finger.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/SidePanelController.h"
#include "ui/TabBarController.h"
#include "ui/TableView.h"
#include "ui/Transition.h"

namespace {

const QColor RowGreen(0, 160, 0);
const std::string RowGreenName = "#00a000";

// A screen of green rows reused by identifier, with a small picture that fades in each time the
// screen comes up, as a newly arrived picture does.
class RowsScreen : public ViewController, public TableViewDataSource {
public:
    TableView *table = nullptr;
    int made = 0;
    int tableBottom = -1;  // the table's lower edge; the whole screen when negative

    int numberOfRowsInSection(TableView *, int) override { return 40; }
    TableViewCell *cellForRowAtIndexPath(TableView *t, const IndexPath &p) override {
        TableViewCell *cell = t->dequeueReusableCell("row");
        if (!cell) {
            ++made;
            cell = new TableViewCell(TableViewCell::Style::Default, "row");
            cell->setBackgroundColor(RowGreen);
        }
        cell->textLabel()->setText(QString("第 %1 行").arg(p.row));
        return cell;
    }
    // Where the table ends, e.g. above a bar that comes and goes with the screen's data.
    void setTableBottom(int bottom) {
        tableBottom = bottom;
        layout();
    }

protected:
    void viewDidLoad() override {
        table = new TableView(TableView::Style::Plain, this);
        table->setDataSource(this);
        m_picture = new ImageView(this);
        m_picture->setGeometry(0, 0, 40, 40);
        layout();
    }
    void viewWillAppear(bool) override { Transition::fade(m_picture, 0.6); }
    void resizeEvent(QResizeEvent *) override { layout(); }

private:
    void layout() {
        if (table) table->setGeometry(0, 0, width(), tableBottom < 0 ? height() : tableBottom);
    }
    ImageView *m_picture = nullptr;
};

// What the window shows in the middle of the right half of each row in view that it shows
// whole.
std::vector<std::string> rowColours(QWidget *window, TableView *table) {
    const QImage shot = window->grab().toImage();
    std::vector<std::string> colours;
    for (TableViewCell *cell : table->visibleCells()) {
        const QRect r = cell->geometry();
        if (r.top() < 0 || r.bottom() >= table->height()) continue;
        colours.push_back(QColor(shot.pixel(table->mapTo(window, QPoint(r.width() * 3 / 4, r.center().y()))))
                              .name()
                              .toStdString());
    }
    return colours;
}

struct TransitionCase {
    const char *name;
    bool pop;  // back to the rows screen rather than on to it
};
void PrintTo(const TransitionCase &c, std::ostream *out) { *out << c.name; }

class RowsAfterTransition : public testing::TestWithParam<TransitionCase> {
protected:
    void TearDown() override { Animations::setEnabled(false); }
};

// Rows made while a transition renders the window (the fading picture's snapshot) paint, and so
// do the cells reused from them when a finger drags the table.
TEST_P(RowsAfterTransition, RowsMadeDuringTheTransitionAndTheirReusePaint) {
    Window window;
    auto *rows = new RowsScreen;
    auto *plain = new ViewController;
    auto *nav = new NavigationController(GetParam().pop ? static_cast<ViewController *>(rows) : plain);
    if (GetParam().pop) rows->setTableBottom(150);
    window.setRootViewController(nav);
    window.makeKeyAndVisible();
    Animations::setEnabled(true);
    if (GetParam().pop) {
        nav->pushViewController(plain, true);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return plain->isOnScreen(); }));
        // New data while the screen is under another: its bottom bar goes, the table lengthens.
        rows->setTableBottom(-1);
        nav->popViewController(true);
    } else {
        nav->pushViewController(rows, true);
    }
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rows->isOnScreen(); }));
    Animations::setEnabled(false);
    ASSERT_GE(rows->table->visibleCells().size(), 9);
    const std::vector<std::string> first = rowColours(&window, rows->table);
    EXPECT_EQ(first, std::vector<std::string>(first.size(), RowGreenName));

    // Drag the rows up: the cells leaving at the top come back at the bottom.
    const int madeBefore = rows->made;
    Finger(rows->table).drag(QPoint(160, 400), QPoint(160, 100));
    TestSupport::processEvents();
    ASSERT_GT(rows->table->indexPathsForVisibleRows().last().row, 12);
    EXPECT_LT(rows->made - madeBefore, 6);
    const std::vector<std::string> colours = rowColours(&window, rows->table);
    ASSERT_GE(colours.size(), 9u);
    EXPECT_EQ(colours, std::vector<std::string>(colours.size(), RowGreenName));
}

// A bar that builds its green swatch when it learns its size, as headers sized by their
// screen do.
class SwatchBar : public QWidget {
public:
    using QWidget::QWidget;
    QWidget *swatch = nullptr;

protected:
    void resizeEvent(QResizeEvent *) override {
        delete swatch;
        swatch = new QWidget(this);
        swatch->setAutoFillBackground(true);
        QPalette palette = swatch->palette();
        palette.setColor(QPalette::Window, RowGreen);
        swatch->setPalette(palette);
        swatch->setGeometry(rect());
        swatch->show();
    }
};

TEST(UpdatesAcrossRenders, AViewBuiltWhileTheWindowIsRenderedPaintsOnceShown) {
    Window window;
    window.makeKeyAndVisible();
    auto *bar = new SwatchBar(window.contentView());
    bar->hide();
    bar->setGeometry(0, 100, 320, 40);  // hidden: the resize waits for the next render
    window.grab();
    ASSERT_TRUE(bar->swatch);
    bar->show();
    const QImage shot = window.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(160, 20 + 120)).name().toStdString(), RowGreenName);
}

TEST(UpdatesAcrossRenders, UpdatesSwitchedOffOnPurposeStayOffUntilSwitchedOn) {
    Window window;
    window.makeKeyAndVisible();
    auto *host = new QWidget(window.contentView());
    host->setUpdatesEnabled(false);
    auto *adopted = new QWidget;
    adopted->setParent(host);
    auto *made = new QWidget(host);
    auto *own = new QWidget;
    own->setUpdatesEnabled(false);
    own->setParent(window.contentView());
    EXPECT_FALSE(adopted->updatesEnabled());
    EXPECT_FALSE(made->updatesEnabled());
    EXPECT_FALSE(own->updatesEnabled());
    host->setUpdatesEnabled(true);
    EXPECT_TRUE(adopted->updatesEnabled());
    EXPECT_TRUE(made->updatesEnabled());
    EXPECT_FALSE(own->updatesEnabled());
}

// The navigation fixture with animations on.
struct AnimatedContainers : NavFixture {
    void SetUp() override {
        NavFixture::SetUp();
        Animations::setEnabled(true);
    }
    void TearDown() override {
        Animations::setEnabled(false);
        NavFixture::TearDown();
    }
};

TEST_F(AnimatedContainers, AModalClosedWhileItSlidesInGivesTheScreenBelowBack) {
    QPointer<LifeCycleRecorder> m = new LifeCycleRecorder("M", &log);
    nav->presentModal(m, true);
    m->dismissModal(true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m; }));
    EXPECT_TRUE(nav->isVisible());
    EXPECT_TRUE(a->isOnScreen());
    EXPECT_EQ(nav->modalViewController(), nullptr);
    EXPECT_EQ(log, QStringList({"M:load", "A:willDisappear", "M:willAppear", "A:didDisappear", "M:didAppear",
                                "M:willDisappear", "A:willAppear", "M:didDisappear", "A:didAppear", "M:destroy"}));
}

TEST_F(AnimatedContainers, AModalOpenedWhileAnotherSlidesAwayIsPresentedByTheScreenBelowAndCloses) {
    QPointer<LifeCycleRecorder> m = new LifeCycleRecorder("M", &log);
    nav->presentModal(m, false);
    log.clear();
    m->dismissModal(true);
    QPointer<LifeCycleRecorder> m2 = new LifeCycleRecorder("M2", &log);
    a->presentModal(m2, true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m2->isOnScreen() && !m; }));
    EXPECT_EQ(nav->modalViewController(), m2.data());
    EXPECT_EQ(m2->presentingViewController(), nav);
    EXPECT_FALSE(a->isOnScreen());

    m2->dismissModal(true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m2; }));
    EXPECT_TRUE(nav->isVisible());
    EXPECT_TRUE(a->isOnScreen());
    log.removeAll("M:destroy");  // on the next turn, whenever that comes
    EXPECT_EQ(log, QStringList({"M:willDisappear", "A:willAppear", "M:didDisappear", "A:didAppear",
                                "M2:load", "A:willDisappear", "M2:willAppear", "A:didDisappear",
                                "M2:didAppear", "M2:willDisappear", "A:willAppear", "M2:didDisappear",
                                "A:didAppear", "M2:destroy"}));
}

// Whether no container move runs on the view any more.
bool settled(QWidget *view) {
    for (auto *animation : view->findChildren<QPropertyAnimation *>(Qt::FindDirectChildrenOnly))
        if (animation->state() == QAbstractAnimation::Running) return false;
    return true;
}

TEST_F(AnimatedContainers, TheTabBarShownAgainWhileItSlidesAwayEndsShown) {
    auto *tabs = new TabBarController;
    tabs->setViewControllers({new ViewController, new ViewController});
    window.setRootViewController(tabs);
    tabs->hidesTabBar(true, true);
    tabs->hidesTabBar(false, true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return settled(tabs->tabBar()); }));
    EXPECT_FALSE(tabs->isTabBarHidden());
    EXPECT_EQ(tabs->tabBar()->geometry(), QRect(0, 548 - 49, 320, 49));
    EXPECT_EQ(tabs->selectedViewController()->height(), 548 - 49);
}

// As the share screens are opened: pushed with a slide, then the tab bar hidden at once.
TEST_F(AnimatedContainers, TheTabBarHiddenWhileAScreenSlidesInLeavesItTheWholeHeight) {
    window.setRootViewController(nullptr);
    auto *tabs = new TabBarController;
    auto *stack = new NavigationController(new ViewController);
    tabs->setViewControllers({stack, new ViewController});
    window.setRootViewController(tabs);
    auto *pushed = new ViewController;
    stack->pushViewController(pushed, true);
    tabs->hidesTabBar(true, true);
    // The slide goes on rather than jumping to its end.
    EXPECT_GT(pushed->x(), 0);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return pushed->isOnScreen() && settled(pushed) && settled(tabs->tabBar()); }));
    EXPECT_EQ(pushed->geometry(), QRect(0, 44, 320, 548 - 44));
    EXPECT_EQ(pushed->mapTo(&window, QPoint(0, pushed->height())).y(), window.height());

    // And back: the bar shown again while the screen below slides back in.
    stack->popViewController(true);
    tabs->hidesTabBar(false, true);
    ViewController *below = stack->topViewController();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return below->isOnScreen() && settled(below) && settled(tabs->tabBar()); }));
    EXPECT_EQ(below->geometry(), QRect(0, 44, 320, 548 - 44 - 49));
}

TEST_F(AnimatedContainers, ASidePanelTurnedBackWhileItSlidesEndsWhereItWasSentWithPairedCalls) {
    window.setRootViewController(nullptr);
    auto *right = new LifeCycleRecorder("R", &log);
    auto *side = new SidePanelController(new NavigationController(new ViewController), right);
    window.setRootViewController(side);
    QStringList signals_;
    QObject::connect(side, &SidePanelController::rightOpened, [&] { signals_ << "opened"; });
    QObject::connect(side, &SidePanelController::rightClosed, [&] { signals_ << "closed"; });
    QWidget *centre = side->centerController();
    const QStringList openAndClose({"R:willAppear", "R:didAppear", "R:willDisappear", "R:didDisappear"});

    struct Step {
        bool closeAnimated;
        bool closeFirst;  // an open panel closes and opens again
    };
    for (const Step step : {Step{true, false}, Step{false, false}, Step{true, true}}) {
        SCOPED_TRACE(testing::Message() << "animated close " << step.closeAnimated << ", close first " << step.closeFirst);
        log.clear();
        signals_.clear();
        if (step.closeFirst) {
            side->openRight(false);
            log.clear();
            signals_.clear();
            side->closeRight(true);
            side->openRight(true);
        } else {
            side->openRight(true);
            side->closeRight(step.closeAnimated);
        }
        ASSERT_TRUE(TestSupport::waitUntil([&] { return settled(centre); }));
        const bool open = step.closeFirst;
        EXPECT_EQ(side->isRightOpen(), open);
        EXPECT_EQ(centre->x(), open ? -(320 - 40) : 0);
        EXPECT_EQ(right->isVisible(), open);
        log.removeAll("R:load");
        if (open) {
            EXPECT_EQ(log, openAndClose.mid(2) + openAndClose.mid(0, 2));
            EXPECT_EQ(signals_, QStringList({"closed", "opened"}));
            side->closeRight(false);
        } else {
            EXPECT_EQ(log, openAndClose);
            EXPECT_EQ(signals_, QStringList({"opened", "closed"}));
        }
    }
}

TEST_F(AnimatedContainers, TheBarHiddenOrShownWhileAScreenSlidesInLeavesItTheRightFrame) {
    auto *b = new LifeCycleRecorder("B", &log);
    nav->pushViewController(b, true);
    nav->setNavigationBarHidden(true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return b->isOnScreen() && settled(b); }));
    EXPECT_FALSE(nav->navigationBar()->isVisible());
    EXPECT_EQ(b->geometry(), QRect(0, 0, 320, 548));

    nav->popViewController(true);
    nav->setNavigationBarHidden(false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return a->isOnScreen() && settled(a); }));
    EXPECT_TRUE(nav->navigationBar()->isVisible());
    EXPECT_EQ(a->geometry(), QRect(0, 44, 320, 548 - 44));
}

INSTANTIATE_TEST_SUITE_P(PushAndPop, RowsAfterTransition,
                         testing::Values(TransitionCase{"Push", false}, TransitionCase{"Pop", true}),
                         [](const testing::TestParamInfo<TransitionCase> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace

// A view that fills no background of its own fades its old look over what lies behind it: the
// fade's first frame shows the ground below it, never the palette's colour in its place.
TEST(FadeOfAClearView, ShowsTheGroundBehindItAndTheOldDrawing) {
    Window window;
    window.makeKeyAndVisible();
    auto *ground = new QWidget(window.contentView());
    ground->setAutoFillBackground(true);
    QPalette palette = ground->palette();
    palette.setColor(QPalette::Window, RowGreen);
    ground->setPalette(palette);
    ground->setGeometry(0, 0, 320, 300);
    ground->show();
    // Above the ground as its sibling (as a box view lies over its screen's picture), so it
    // has the palette's own colour, not the ground's.
    auto *clear = new QWidget(window.contentView());
    clear->setGeometry(0, 0, 320, 300);
    clear->show();
    clear->raise();
    auto *mark = new QWidget(clear);
    mark->setAutoFillBackground(true);
    QPalette red = mark->palette();
    red.setColor(QPalette::Window, Qt::red);
    mark->setPalette(red);
    mark->setGeometry(100, 100, 40, 40);
    mark->show();
    TestSupport::processEvents();
    Animations::setEnabled(true);
    Transition::apply(clear, Transition::Type::Fade, Transition::Subtype::FromLeft, 5.0);
    mark->hide();  // the new look: the mark is gone
    const QImage shot = window.grab().toImage();
    Animations::setEnabled(false);
    const QPoint origin = ground->mapTo(&window, QPoint(0, 0));
    EXPECT_EQ(QColor(shot.pixel(origin + QPoint(20, 20))).name().toStdString(), RowGreenName);
    const QColor onMark(shot.pixel(origin + QPoint(120, 120)));
    EXPECT_GT(onMark.red(), 200);  // the old drawing still shows as the fade begins
    EXPECT_LT(onMark.green(), 60);
}
