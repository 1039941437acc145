/*
 * Tests the Weibo compose screens inside a tab shell. The editor is held to 140 UTF-16 units on
 * every way text can enter it, and the counter label follows each change. Other tests cover the
 * preview picture's box and loading for each page source, the layout reaching the window's bottom
 * edge when the tab bar is hidden, and the publish button's enabled state. Each case pushes a
 * screen onto tab 0 with pushCompose and later pops it without animation, then processes events,
 * so the next case starts from an empty stack.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPropertyAnimation>
#include <functional>

#include "ShareTestSupport.h"
#include "platform/Animations.h"
#include "share/SinaShareViewController.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

class ComposeScreenTest : public ShareTest {};

// The limit counts QString units, so an emoji counts as two. For example, at 137 the paste "ab"
// plus emoji is four units: "ab" brings it to 139, the emoji would make 141, so the paste is cut
// before the emoji and the counter shows 1.
TEST_F(ComposeScreenTest, TheEditorKeepsToOneHundredFortyUnitsAndNeverSplitsAnEmoji) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
    struct Case {
        const char *name;
        int startLength;   // plain characters already typed
        QString inserted;  // what the shopper types or pastes
        int backspaces;
        int expectedLength;
    };
    const QList<Case> cases{
        {"typing at the limit is refused", 140, QStringLiteral("a"), 0, 140},
        {"a backspace at the limit goes through", 140, QString(), 1, 139},
        {"a paste at 139 is cut to one unit", 139, QStringLiteral("abcdef"), 0, 140},
        {"an emoji with one unit left is refused whole", 139, emoji, 0, 139},
        {"an emoji with two units left fits", 138, emoji, 0, 140},
        {"a paste ending in an emoji is cut before it", 137, QStringLiteral("ab") + emoji, 0, 139},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *screen = pushCompose<SinaShareViewController>("SinaShareViewController",
                                                            {{"mdes", QString(c.startLength, QLatin1Char('x'))},
                                                             {"m_pageSource", "magic"}});
        ASSERT_TRUE(screen);
        TextView *editor = screen->mTextView();
        // The caret is moved to the end so inserted text lands after the pre-filled characters.
        tap(editor);
        editor->moveCursor(QTextCursor::End);
        if (!c.inserted.isEmpty()) editor->insertText(c.inserted);
        for (int i = 0; i < c.backspaces; ++i) editor->deleteBackward();
        EXPECT_EQ(editor->text().size(), c.expectedLength);
        // The last unit is never a lone high surrogate, so no cut leaves half an emoji behind.
        EXPECT_FALSE(editor->text().back().isHighSurrogate());
        // The remaining count and the label both show 140 minus the final length.
        EXPECT_EQ(screen->textLeftLength(), 140 - c.expectedLength);
        EXPECT_EQ(screen->mLabel()->text(), QStringLiteral("您还可以输入%1个字.").arg(140 - c.expectedLength));
        tab(0)->popViewController(false);
        TestSupport::processEvents();
    }
}

// Opens the editor's context menu with a right click and picks the action of that name.
void chooseFromEditorMenu(TextView *editor, const char *name) {
    // The menu is shown as a top-level widget, so it is found by polling the visible top-level
    // QMenu rather than from the event. A failed ASSERT here only leaves this helper.
    const QPoint at = editor->viewport()->rect().center();
    QContextMenuEvent open(QContextMenuEvent::Mouse, at, editor->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(editor->viewport(), &open);
    QMenu *menu = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<QMenu *>(w); m && m->isVisible()) menu = m;
        return menu != nullptr;
    }));
    // Actions are matched by objectName such as "edit-paste"; a missing name is reported, and the
    // menu is closed so it does not stay open into the next case.
    bool found = false;
    for (QAction *action : menu->actions())
        if (action->objectName() == QLatin1String(name)) {
            found = true;
            action->trigger();
        }
    EXPECT_TRUE(found) << name;
    menu->close();
}

// Each road text takes into the editor, at 139 units with "abcdef" coming: the editor's
// delegate cuts it to one unit and the counter follows.
TEST_F(ComposeScreenTest, EveryRoadInKeepsTheLimitAndTheCounter) {
    const QString pasted = QStringLiteral("abcdef");
    // The typed-key road sends Key_A carrying the whole text "abcdef", so a single key press tries
    // to insert six characters.
    const auto key = [](TextView *editor, QKeyEvent event) { QCoreApplication::sendEvent(editor, &event); };
    struct Road {
        const char *name;
        std::function<void(TextView *)> insert;
    };
    const QList<Road> roads{
        {"a typed key", [&](TextView *e) { key(e, QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, pasted)); }},
        {"Ctrl+V", [&](TextView *e) { key(e, QKeyEvent(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier)); }},
        {"an input method",
         [](TextView *e) {
             QInputMethodEvent commit;
             commit.setCommitString(QStringLiteral("abcdef"));
             QCoreApplication::sendEvent(e, &commit);
         }},
        {"the menu's Paste", [](TextView *e) { chooseFromEditorMenu(e, "edit-paste"); }},
        {"dropped text",
         [](TextView *e) {
             QMimeData data;
             data.setText(QStringLiteral("abcdef"));
             // Dropped after the last character, where the editor's caret is.
             const QPoint at = e->cursorRect().center();
             QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(e->viewport(), &enter);
             QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(e->viewport(), &drop);
         }},
    };
    // The clipboard is filled once for Ctrl+V and the menu's Paste, and cleared after the loop so
    // later tests do not see it.
    QApplication::clipboard()->setText(pasted);
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        auto *screen = pushCompose<SinaShareViewController>(
            "SinaShareViewController", {{"mdes", QString(139, QLatin1Char('x'))}, {"m_pageSource", "magic"}});
        ASSERT_TRUE(screen);
        TextView *editor = screen->mTextView();
        tap(editor);
        editor->moveCursor(QTextCursor::End);
        road.insert(editor);
        // From 139 units only one is left, so every road ends with the same text: the first
        // character of "abcdef" appended, and the counter at 0.
        EXPECT_EQ(editor->text(), QString(139, QLatin1Char('x')) + QLatin1Char('a'));
        EXPECT_EQ(screen->textLeftLength(), 0);
        EXPECT_EQ(screen->mLabel()->text(), QStringLiteral("您还可以输入0个字."));
        tab(0)->popViewController(false);
        TestSupport::processEvents();
    }
    QApplication::clipboard()->clear();
}

// The menu's Cut and Delete are changes too: the counter hears of them.
TEST_F(ComposeScreenTest, TheMenusCutAndDeleteUpdateTheCounter) {
    // Starting at the limit, the first ten characters are selected (anchor 0, caret 10) and
    // removed through the menu, leaving 130 units and a count of 10.
    for (const char *name : {"edit-cut", "edit-delete"}) {
        SCOPED_TRACE(name);
        auto *screen = pushCompose<SinaShareViewController>(
            "SinaShareViewController", {{"mdes", QString(140, QLatin1Char('x'))}, {"m_pageSource", "magic"}});
        TextView *editor = screen->mTextView();
        tap(editor);
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(0);
        cursor.setPosition(10, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
        chooseFromEditorMenu(editor, name);
        EXPECT_EQ(editor->text().size(), 130);
        EXPECT_EQ(screen->textLeftLength(), 10);
        tab(0)->popViewController(false);
        TestSupport::processEvents();
    }
    QApplication::clipboard()->clear();
}

// At the limit an insert is refused, but a backspace over the ten selected characters (10 to 20)
// must remove all of them.
TEST_F(ComposeScreenTest, ASelectionOfSeveralCharactersCanBeDeletedAtTheLimit) {
    auto *screen = pushCompose<SinaShareViewController>("SinaShareViewController",
                                                        {{"mdes", QString(140, QLatin1Char('x'))}, {"m_pageSource", "deal"}});
    TextView *editor = screen->mTextView();
    tap(editor);
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(10);
    cursor.setPosition(20, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    editor->deleteBackward();
    EXPECT_EQ(editor->text().size(), 130);
}

TEST_F(ComposeScreenTest, ThePreviewFollowsThePageSource) {
    // A picture of its own for each source: the image cache keeps what it loaded.
    const auto picture = [this](const char *name) { return m_server.origin() + "/img/" + name; };
    struct Case {
        QString source;
        QString url;
        QSize box;
        bool loads;
        bool shows;
    };
    // Magic expects a 200x125 box and a shown picture with no image request; mall a 160x160 box
    // and a load; deal a load; and media, with no URL, nothing shown and nothing loaded.
    const QList<Case> cases{
        {"magic", picture("deal_hd1001_300x300.png"), {200, 125}, false, true},
        {"mall", picture("deal_hd1002_300x300.png"), {160, 160}, true, true},
        {"deal", picture("deal_hd1003_300x300.png"), {200, 125}, true, true},
        {"media", QString(), {200, 125}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        m_server.clearRequests();
        auto *screen = pushCompose<SinaShareViewController>(
            "SinaShareViewController", {{"mdes", "text"}, {"m_pageSource", c.source}, {"shareImgUrl", c.url}});
        ImageView *preview = screen->mImageInfo();
        EXPECT_EQ(preview->size(), c.box);
        if (c.shows) {
            EXPECT_TRUE(TestSupport::waitUntil([&] { return !screen->previewImage().isNull(); }));
        }
        // After 100 more event rounds the shown state is checked both ways, so a picture arriving
        // late for media would also fail the case.
        TestSupport::processEvents(100);
        EXPECT_EQ(!screen->previewImage().isNull(), c.shows);
        bool loaded = false;
        // A picture counts as loaded if any request path starts with "img/".
        for (const SandboxRequest &r : m_server.requests()) loaded = loaded || r.path.startsWith("img/");
        EXPECT_EQ(loaded, c.loads);
        tab(0)->popViewController(false);
        TestSupport::processEvents();
    }
}

// The callers push a compose screen with its slide and hide the tab bar at once: the screen
// takes the height the bar leaves, down to the window's bottom edge, with no strip below.
TEST_F(ComposeScreenTest, WithTheTabBarHiddenTheScreenReachesTheWindowsBottomEdge) {
    // A view is still once none of its direct child property animations is running.
    const auto still = [](QWidget *view) {
        for (auto *animation : view->findChildren<QPropertyAnimation *>(Qt::FindDirectChildrenOnly))
            if (animation->state() == QAbstractAnimation::Running) return false;
        return true;
    };
    for (const char *name : {"SinaShareViewController", "TencentShareViewController"}) {
        SCOPED_TRACE(name);
        ViewController *screen = ScreenRegistry::make(QString::fromLatin1(name), {{"mdes", "text"}, {"m_pageSource", "magic"}});
        // Animations are on only for the push and the bar hiding, so the real slide runs, and are
        // turned off again before the assert so a failed wait does not leave them on.
        Animations::setEnabled(true);
        tab(0)->pushViewController(screen, true);
        tabs()->hidesTabBar(true, true);
        const bool settled = TestSupport::waitUntil(
            [&] { return screen->isOnScreen() && still(screen) && still(tabs()->tabBar()); });
        Animations::setEnabled(false);
        ASSERT_TRUE(settled);
        // The screen's bottom edge, mapped into the window, must land exactly on the window's
        // height.
        EXPECT_EQ(screen->mapTo(m_window.get(), QPoint(0, screen->height())).y(), m_window->height());
        // Where the bar was, down to the window's last row, the screen's own grey shows.
        const QImage shot = m_window->grab().toImage();
        QList<int> otherRows;
        // Column 160 is scanned from four rows above the bar's height up to the last row; listing
        // the rows that differ from grey 245 makes a failure show where the strip is.
        for (int y = shot.height() - tabs()->tabBarHeight() - 4; y < shot.height(); ++y)
            if (QColor(shot.pixel(160, y)) != QColor(245, 245, 245)) otherRows << y;
        EXPECT_EQ(otherRows, QList<int>());
        tab(0)->popViewController(false);
        // The bar is brought back without animation so the next screen starts with it shown.
        tabs()->hidesTabBar(false, false);
        TestSupport::processEvents();
    }
}

TEST_F(ComposeScreenTest, PublishingDisablesTheButtonAndShowsTheIndicatorUntilReady) {
    auto *screen = pushCompose<WeiboShareViewController>("SinaShareViewController", {{"mdes", "text"}});
    // Disabling the share button also marks the screen as requesting, and enabling it clears that
    // state.
    screen->setShareButtonItemEnable(false);
    EXPECT_FALSE(screen->publishButton()->isEnabled());
    EXPECT_TRUE(screen->isRequesting());
    screen->setShareButtonItemEnable(true);
    EXPECT_TRUE(screen->publishButton()->isEnabled());
    EXPECT_FALSE(screen->isRequesting());
}

}  // namespace
