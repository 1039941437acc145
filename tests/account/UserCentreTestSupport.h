#pragma once


#include "AccountTestSupport.h"
#include "account/MoreViewController.h"
#include "account/UserCentreScreens.h"
#include "platform/Analytics.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/KestrelTabBarController.h"
#include "shell/PlaceholderScreens.h"
#include "support/BadAnswers.h"

// The launched shop with the user centre as tab 4, driven with a finger: tab buttons, rows of
// its lists, buttons of its head and rows.
class UserCentreTest : public AccountTest {
protected:
    void TearDown() override {
        AccountTest::TearDown();
        UserCentreScreens::unregisterScreens();
        for (const QString &name : m_recorded) ScreenRegistry::unregisterScreen(name);
    }

    // Records the values each screen of that class is made with, while the test runs.
    std::shared_ptr<QList<QVariantMap>> recordScreen(const QString &className) {
        auto made = std::make_shared<QList<QVariantMap>>();
        ScreenRegistry::registerScreen(className, [className, made](const QVariantMap &values) {
            *made << values;
            return PlaceholderScreens::make(className, values);
        });
        m_recorded << className;
        return made;
    }
    MoreViewController *more() const {
        return dynamic_cast<MoreViewController *>(tab(4)->viewControllers().value(0));
    }
    static QString classOf(const QObject *screen) { return ScreenRegistry::classNameOf(screen); }
    QString topClass(int index = 4) const { return classOf(tab(index)->topViewController()); }

    // Lets pushes and fades end: time is virtual (0.4 s, below the login gate's resume).
    void settle() {
        TestSupport::processEvents();
        m_clock->advance(0.4);
        TestSupport::processEvents();
    }
    void tap(QWidget *widget) {
        ASSERT_TRUE(widget);
        ASSERT_TRUE(widget->isVisible());
        Finger(widget).tap(widget->rect().center());
        settle();
    }
    void tapTab(int index) { tap(tabs()->tabBar()->buttons().at(index)); }
    // Brings the row into view and taps its middle.
    void tapRow(TableView *table, const IndexPath &row) {
        table->scrollToRowAtIndexPath(row, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        TableViewCell *cell = table->cellForRowAtIndexPath(row);
        ASSERT_TRUE(cell);
        tap(cell);
    }
    // Taps the row whose title is the text in sections 1 to 3.
    void tapMoreRow(const QString &title) {
        for (int section = 1; section <= 3; ++section) {
            const int row = int(more()->rowTitles(section).indexOf(title));
            if (row >= 0) return tapRow(more()->contentTableView(), IndexPath{section, row});
        }
        FAIL() << "no row " << title.toStdString();
    }
    QStringList eventsSince(qsizetype before) const {
        QStringList names;
        for (const QString &entry : Analytics::current().recorded().mid(before))
            if (entry.startsWith(QLatin1String("event "))) names << entry.mid(6);
        return names;
    }
    // Opens tab 4 and waits for its requests to end.
    void openUserTab() {
        tapTab(4);
        ASSERT_TRUE(more());
        ASSERT_TRUE(waitIdle(more()));
        TestSupport::processEvents();
    }
    // Logs the demonstration shopper in through the head view's "登录".
    void logInFromHead() {
        tap(more()->accoutHeadView()->loginButton());
        ASSERT_TRUE(LoginDriver::logInOnShownScreen());
        ASSERT_TRUE(TestSupport::waitUntil([] { return LoginDriver::shownContainer() == nullptr; }));
        ASSERT_TRUE(loggedIn());
        ASSERT_TRUE(waitIdle(more()));
        TestSupport::processEvents();
    }

    // Taps a button of the three-button row with body scripted as the answer for path.
    void openWithAnswer(const char *button, const QString &path, const QByteArray &body) {
        m_server.clearScripts();
        m_server.script(path, ScriptedReply{200, body});
        more()->contentTableView()->scrollToRowAtIndexPath({0, 0}, TableView::ScrollPosition::Top, false);
        tap(more()->contentTableView()->findChild<Button *>(QString::fromLatin1(button)));
    }

    // Logs in, then for each answer in turn opens the list behind a button of the three-button
    // row with that answer scripted for the path: each ends in the shared message, the list then
    // draws nothing (drawsNothing checks it) and is left.
    void eachAnswerEndsInWords(const QString &path, const QList<QPair<QString, QByteArray>> &answers, const char *button,
                               const std::function<void(BaseViewController *)> &drawsNothing) {
        openUserTab();
        logInFromHead();
        for (const auto &[what, body] : answers) {
            SCOPED_TRACE(what.toStdString());
            openWithAnswer(button, path, body);
            auto *list = dynamic_cast<BaseViewController *>(tab(4)->topViewController());
            ASSERT_TRUE(list && list != more());
            EXPECT_EQ(BadAnswers::takeAlert(), LanqiRequestError::storedText(LanqiRequestError::NotJSONObject));
            ASSERT_TRUE(waitIdle(list));
            drawsNothing(list);
            tab(4)->popViewController(false);
            settle();
        }
    }

    QStringList m_recorded;
};

