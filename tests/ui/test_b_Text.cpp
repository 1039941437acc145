/*
 * Drives TextField, TextView and a search bar with its display controller, both by direct calls
 * and by key events, through delegates that log each callback so expectations compare exact call
 * orders. PhoneForm lets a field begin only when unlocked, caps text at 11 units and moves focus
 * to the next field on Return. Note and Limit check the text view's ask-before and tell-after
 * pair; Limit holds a 140-unit cap against many kinds of key, including editing shortcuts. Search
 * logs the begin and cancel sequence of a search display and feeds its result list. Range changes
 * are logged as location, length and replacement.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "platform/NotificationCenter.h"
#include "support/TestSupport.h"
#include "test_b_Finger.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/SearchBar.h"
#include "ui/SearchDisplayController.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

namespace {

// A phone-number form: at most 11 digits, Next moves on, begin refused while locked.
class PhoneForm : public QObject, public TextFieldDelegate {
public:
    QStringList log;
    bool locked = false;
    TextField *next = nullptr;
    bool textFieldShouldBeginEditing(TextField *) override { return !locked; }
    void textFieldDidBeginEditing(TextField *f) override { log << "begin:" + f->objectName(); }
    void textFieldDidEndEditing(TextField *f) override { log << "end:" + f->objectName(); }
    bool textFieldShouldChangeCharactersInRange(TextField *f, int location, int length,
                                                const QString &replacement) override {
        log << QString("change:%1,%2,%3").arg(location).arg(length).arg(replacement);
        // The resulting length is the current length minus the replaced part plus the replacement:
        // "13" plus "123456789" gives 2 - 0 + 9 = 11 and passes, then one more digit gives 12 and
        // is refused.
        return f->text().size() - length + replacement.size() <= 11;
    }
    bool textFieldShouldReturn(TextField *f) override {
        log << "return:" + f->objectName();
        // Focusing the next field here is what ends the phone field's editing, so the log shows
        // end:phone after return:phone.
        if (next) next->becomeFirstResponder();
        return true;
    }
};

struct FormFixture : ::testing::Test {
    PhoneForm form;
    QWidget window;
    TextField *phone = nullptr;
    TextField *password = nullptr;
    void SetUp() override {
        window.resize(320, 200);
        phone = new TextField(&window);
        phone->setObjectName("phone");
        phone->setGeometry(20, 20, 280, 31);
        // The number pad filters out letters before the delegate is asked.
        phone->setKeyboardType(KeyboardType::NumberPad);
        phone->setPlaceholderText("请输入手机号");
        phone->setBorderStyle(TextBorderStyle::RoundedRect);
        phone->setDelegate(&form);
        password = new TextField(&window);
        password->setObjectName("password");
        password->setGeometry(20, 60, 280, 31);
        password->setSecureTextEntry(true);
        password->setBorderStyle(TextBorderStyle::RoundedRect);
        password->setPlaceholderText("请输入密码");
        password->setDelegate(&form);
        // Return on the phone field moves focus to the password field.
        form.next = password;
        window.show();
    }
};

TEST_F(FormFixture, EveryEditIsAskedAsARangeChange) {
    // insertText on an unfocused field begins editing first, so the log starts with begin:phone.
    phone->insertText("138");
    phone->insertText("a");  // the number pad has no letters: not even asked
    // Deleting the last character is asked as a range of length 1 at location 2 with an empty
    // replacement.
    phone->deleteBackward();
    EXPECT_EQ(phone->text(), "13");
    // The letter never reaches the delegate.
    EXPECT_EQ(form.log, QStringList({"begin:phone", "change:0,0,138", "change:2,1,"}));
    phone->insertText("123456789");
    phone->insertText("0");  // a twelfth digit is refused by the delegate
    EXPECT_EQ(phone->text(), "13123456789");
    EXPECT_TRUE(phone->isFirstResponder());
}

TEST_F(FormFixture, ReturnMovesTheKeyboardToTheNextField) {
    phone->becomeFirstResponder();
    phone->pressReturn();
    EXPECT_TRUE(password->isFirstResponder());
    EXPECT_FALSE(phone->isFirstResponder());
    EXPECT_EQ(FirstResponder::current(), password);
    EXPECT_EQ(form.log,
              QStringList({"begin:phone", "return:phone", "end:phone", "begin:password"}));
    password->insertText("secret");
    EXPECT_TRUE(password->isSecureTextEntry());
    // Secure entry masks the displayed text.
    EXPECT_NE(password->displayText(), "secret");
    EXPECT_TRUE(password->resignFirstResponder());
    EXPECT_EQ(FirstResponder::current(), nullptr);
    TestSupport::saveScreenshot(&window, "b_text_fields");
}

TEST_F(FormFixture, ARefusedBeginKeepsTheFieldUntouched) {
    form.locked = true;
    EXPECT_FALSE(phone->becomeFirstResponder());
    // With begin refused, inserted text is dropped and not even asked.
    phone->insertText("1");
    EXPECT_EQ(phone->text(), "");
    EXPECT_TRUE(form.log.isEmpty());
}

TEST_F(FormFixture, KeysTypedIntoAFocusedFieldGoThroughTheDelegate) {
    phone->becomeFirstResponder();
    QKeyEvent five(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
    QCoreApplication::sendEvent(phone, &five);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    // Key events follow the same filter: the letter is dropped.
    QCoreApplication::sendEvent(phone, &letter);
    EXPECT_EQ(phone->text(), "5");
}

// Text that comes with a key but is no plain printable character is still asked for, so a
// full field takes none of it.
TEST_F(FormFixture, EveryKeyThatPutsTextInIsAsked) {
    password->becomeFirstResponder();
    // Eleven units fill the shared 11-unit limit, so any inserted text is refused.
    password->insertText("12345678901");
    struct Key {
        const char *name;
        Qt::KeyboardModifiers modifiers;
        QString text;
    } keys[] = {
        {"an emoji", Qt::NoModifier, QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"a zero-width joiner", Qt::ControlModifier | Qt::ShiftModifier, QString(QChar(0x200D))},
        {"a private-use character", Qt::NoModifier, QString(QChar(0xE000))},
    };
    for (const Key &key : keys) {
        SCOPED_TRACE(key.name);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, key.modifiers, key.text);
        QCoreApplication::sendEvent(password, &press);
        EXPECT_EQ(password->text(), "12345678901");
        // Each key is still asked, as an insertion at location 11, the end of the text.
        EXPECT_EQ(form.log.last(), "change:11,0," + key.text);
    }
}

class Note : public QObject, public TextViewDelegate {
public:
    QStringList log;
    bool textViewShouldChangeTextInRange(TextView *, int location, int length,
                                         const QString &text) override {
        log << QString("change:%1,%2,%3").arg(location).arg(length).arg(text);
        // Only a lone newline is refused; every other change passes.
        return text != "\n";  // a return is refused
    }
    void textViewDidChange(TextView *v) override { log << "did:" + v->text(); }
};

TEST(TextViews, AskTellAndPostTheChange) {
    Note note;
    TextView view;
    view.setDelegate(&note);
    int posted = 0;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(
        &observer, TextView::kTextDidChangeNotification, [&](const Notification &n) {
            EXPECT_EQ(n.object.value<QObject *>(), &view);
            ++posted;
        });
    view.insertText("好用");
    view.insertText("\n");
    view.deleteBackward();
    EXPECT_EQ(view.text(), "好");
    // The refused newline gets an ask but no did, and the deletion is asked at location 1, length
    // 1.
    EXPECT_EQ(note.log, QStringList({"change:0,0,好用", "did:好用", "change:2,0,\n", "change:1,1,",
                                     "did:好"}));
    // Two posts, one for each accepted change.
    EXPECT_EQ(posted, 2);
}

// A compose box's rule: at most 140 units, and every change is asked and told.
class Limit : public QObject, public TextViewDelegate {
public:
    int asked = 0, told = 0;
    bool textViewShouldChangeTextInRange(TextView *v, int, int length, const QString &text) override {
        ++asked;
        // Same length rule as the phone form, with a cap of 140.
        return v->text().size() - length + text.size() <= 140;
    }
    void textViewDidChange(TextView *) override { ++told; }
};

// Every key, typed into a view at its limit: the text stays within it, and whatever changes it
// was asked first and told after.
TEST(TextViews, EveryKeyKeepsTheLimitAndTellsItsChange) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    struct Key {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    QList<Key> keys{
        {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t"},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, "\t"},
        {"a typed emoji", Qt::Key_unknown, Qt::NoModifier, emoji},
        {"a zero-width joiner", Qt::Key_unknown, Qt::ControlModifier | Qt::ShiftModifier, QString(QChar(0x200D))},
        {"a private-use character", Qt::Key_unknown, Qt::NoModifier, QString(QChar(0xE000))},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, QString()},
    };
    // The editing shortcuts of this platform's key scheme.
    for (const auto standard : {QKeySequence::DeleteEndOfLine, QKeySequence::DeleteStartOfWord,
                                QKeySequence::DeleteEndOfWord, QKeySequence::DeleteCompleteLine, QKeySequence::Cut}) {
        // keyBindings lists this platform's shortcuts for each action, and only the first key of
        // each sequence is sent.
        for (const QKeySequence &sequence : QKeySequence::keyBindings(standard)) {
            const QKeyCombination combination = sequence[0];
            keys << Key{"an editing shortcut", combination.key(), combination.keyboardModifiers(), QString()};
        }
    }
    for (const bool atTheEnd : {true, false}) {
        for (const Key &key : keys) {
            SCOPED_TRACE(QStringLiteral("%1, caret %2").arg(key.name, atTheEnd ? "at the end" : "inside").toStdString());
            Limit limit;
            TextView view;
            view.setDelegate(&limit);
            // 70 + 1 + 69 = 140 units, exactly the cap.
            view.setText(QString(70, QLatin1Char('x')) + " " + QString(69, QLatin1Char('y')));
            ASSERT_TRUE(view.becomeFirstResponder());
            view.moveCursor(atTheEnd ? QTextCursor::End : QTextCursor::Start);
            // The inside position is just after the first character.
            if (!atTheEnd) view.moveCursor(QTextCursor::Right);
            const QString before = view.text();
            QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, key.text);
            QCoreApplication::sendEvent(&view, &press);
            EXPECT_LE(view.text().size(), 140);
            // Only a key that changed the text must have been asked at least once and told exactly
            // once.
            if (view.text() != before) {
                EXPECT_GE(limit.asked, 1);
                EXPECT_EQ(limit.told, 1);
            }
        }
    }
    // A unit left: the tab goes in and is told; then nothing more.
    Limit limit;
    TextView view;
    view.setDelegate(&limit);
    // 139 units leave room for one.
    view.setText(QString(139, QLatin1Char('x')));
    ASSERT_TRUE(view.becomeFirstResponder());
    view.moveCursor(QTextCursor::End);
    // The first tab makes 140; the second would make 141 and is refused.
    for (int i = 0; i < 2; ++i) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
        QCoreApplication::sendEvent(&view, &tab);
    }
    EXPECT_EQ(view.text(), QString(139, QLatin1Char('x')) + "\t");
    // Both tabs are asked; only the accepted one is told.
    EXPECT_EQ(limit.asked, 2);
    EXPECT_EQ(limit.told, 1);
}

// A search screen: its bar, the display controller and a result list over the contents.
class Search : public QObject,
               public SearchBarDelegate,
               public SearchDisplayDelegate,
               public TableViewDataSource,
               public TableViewDelegate {
public:
    QStringList log;
    QStringList results;
    QString submitted;
    void searchBarTextDidBeginEditing(SearchBar *) override { log << "bar:begin"; }
    void searchBarSearchButtonClicked(SearchBar *bar) override { submitted = bar->text(); }
    void searchBarCancelButtonClicked(SearchBar *bar) override {
        log << "bar:cancel:" + bar->text();
    }
    void searchDisplayControllerWillBeginSearch(SearchDisplayController *) override {
        log << "willBegin";
    }
    void searchDisplayControllerDidBeginSearch(SearchDisplayController *c) override {
        log << "didBegin";
        // Text is set to a single space as the search begins, so the result list shows.
        c->searchBar()->setText(" ");
    }
    void searchDisplayControllerWillEndSearch(SearchDisplayController *) override {
        log << "willEnd";
    }
    void searchDisplayControllerDidEndSearch(SearchDisplayController *) override {
        log << "didEnd";
    }
    // The section is ignored; every section would list all results.
    int numberOfRowsInSection(TableView *, int) override { return int(results.size()); }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &p) override {
        auto *cell = table->dequeueReusableCell("r");
        if (!cell) cell = new TableViewCell(TableViewCell::Style::Default, "r");
        cell->textLabel()->setText(results.value(p.row));
        return cell;
    }
};

TEST(SearchDisplay, BeginShowsTheResultsAndCancelEndsTheSearch) {
    Search screen;
    screen.results = {"面霜", "面膜", "洁面乳"};
    QWidget contents;
    contents.resize(320, 480);
    auto *bar = new SearchBar(&contents);
    bar->setGeometry(40, 0, 280, 44);
    bar->setPlaceholder("搜索商品名称、品牌、功效");
    bar->setDelegate(&screen);
    SearchDisplayController display(bar, &contents);
    display.setDelegate(&screen);
    display.setSearchResultsDataSource(&screen);
    display.setSearchResultsDelegate(&screen);
    contents.show();
    TestSupport::saveScreenshot(&contents, "b_search_idle");

    // Focusing the bar activates the search, logging in the order bar:begin, willBegin, didBegin.
    EXPECT_TRUE(bar->becomeFirstResponder());
    EXPECT_TRUE(display.isActive());
    EXPECT_EQ(screen.log, QStringList({"bar:begin", "willBegin", "didBegin"}));
    TableView *results = display.searchResultsTableView();
    EXPECT_TRUE(results->isVisible());  // the text is " ", so the list shows
    EXPECT_EQ(results->visibleCells().size(), 3);
    // The list spans the full contents width below the bar's 44 points, 480 - 44 = 436 tall, even
    // though the bar starts at x 40.
    EXPECT_EQ(results->geometry(), QRect(0, 44, 320, 436));
    EXPECT_TRUE(bar->showsCancelButton());
    bar->setText("面");
    bar->pressSearch();
    // pressSearch hands the bar's current text to the delegate.
    EXPECT_EQ(screen.submitted, "面");
    TestSupport::saveScreenshot(&contents, "b_search_active");

    Finger(bar->cancelButton()).tap(QPoint(5, 5));
    EXPECT_FALSE(display.isActive());
    // mid(3) skips the three begin entries; the cancel callback still sees the typed text, which
    // is cleared after the search ends.
    EXPECT_EQ(screen.log.mid(3), QStringList({"bar:cancel:面", "willEnd", "didEnd"}));
    EXPECT_FALSE(results->isVisible());
    EXPECT_FALSE(bar->isFirstResponder());
    EXPECT_EQ(bar->text(), "");
}

// With nothing listed, the field's lone blank shows no verdict; a typed word without a match
// shows "无结果".
TEST(SearchDisplay, NoResultsShowsOnlyForATypedWord) {
    Search screen;
    QWidget contents;
    contents.resize(320, 480);
    auto *bar = new SearchBar(&contents);
    bar->setGeometry(40, 0, 280, 44);
    bar->setDelegate(&screen);
    SearchDisplayController display(bar, &contents);
    display.setDelegate(&screen);
    display.setSearchResultsDataSource(&screen);
    display.setSearchResultsDelegate(&screen);
    contents.show();
    ASSERT_TRUE(bar->becomeFirstResponder());
    TableView *results = display.searchResultsTableView();
    ASSERT_TRUE(results->isVisible());
    // Collects visible, non-empty labels inside the result list.
    const auto verdicts = [results] {
        QStringList shown;
        for (Label *label : results->findChildren<Label *>())
            if (label->isVisible() && !label->text().isEmpty()) shown << label->text();
        return shown;
    };
    // With no results and only the blank text, no message is shown.
    EXPECT_TRUE(verdicts().isEmpty());
    bar->setText(QStringLiteral(" 面霜"));
    // A typed word with no results shows the expected message.
    EXPECT_EQ(verdicts(), QStringList{QStringLiteral("无结果")});
}

}  // namespace
