#pragma once

#include <QString>
#include <functional>
#include <optional>

class QProcess;
class QWidget;
class VirtualClock;

namespace TestSupport {

// Runs the event loop until pred holds or timeoutMs passes; answers pred's last value. The
// ceiling costs a passing test nothing, and a loaded machine (a web page's first load beside
// other test programs) can take more than a few seconds.
bool waitUntil(const std::function<bool()> &pred, int timeoutMs = 15000);
// What a child program brings about comes at the machine's pace, not the test's: on a loaded
// machine a client's start alone (mapping the web engine's libraries) takes many seconds of
// wall time. Runs the event loop until pred holds, for as long as the child runs; false once the
// child has ended without it. The ceiling only keeps a hung child from holding the run.
bool waitForChild(const QProcess &child, const std::function<bool()> &pred);
// Waits for the child to end, on the same terms.
bool waitForExit(QProcess &child);
// What the web engine does (its first page starts the renderer and its helpers, each a program
// of its own; scripts answer from there) also comes at the machine's pace. For conditions a web
// view's load or a script's answer brings about: the load ends by itself, shown or failed, so
// the wait ends with it; the ceiling only keeps a hung engine from holding the run.
bool waitForPage(const std::function<bool()> &pred);
// The web engine's helper processes running: those this process started (generation 1, the
// zygotes), or those they forked (generation 2, the renderers, which keep their zygote's name).
int engineProcesses(int generation);
// Runs the event loop for a while (posted events, queued calls).
void processEvents(int ms = 0);
// Saves the widget's picture under <build>/screenshots/<name>.png and answers the path.
QString saveScreenshot(QWidget *widget, const QString &name);
// Swaps the current test's clock for a virtual one (undone at the end of the test).
VirtualClock &useVirtualClock(double start = 1.7e9);
// A file of the source tree, e.g. fixture("sandbox/fixtures/deal/home_deals_v2.json").
QString sourcePath(const QString &relative);
QByteArray readSourceFile(const QString &relative);
// The demo DES application key this test process generated (the "desKey" setting of every
// test, and LANQI_DES_KEY for the sandbox).
QString demoDesKey();
// Child tests: a test that runs only when this program is started again as a child, and
// skips itself in a normal run. runChildTest starts the program as its child test childTest
// ("Suite.Name") on the current container, asking for the case caseName, with files that cannot
// grow past fileLimit bytes: a write beyond fails (EFBIG) as on a full disk, and does not end the
// child. Answers what the child answered; nothing when it answered nothing.
std::optional<bool> runChildTest(const char *childTest, const QString &caseName, qint64 fileLimit);
// In the child test: the case asked for, once the parent's container and the file limit are in
// force; nothing in a normal run.
std::optional<QString> childCase();
// In the child test: the case's answer, for the parent.
void answerParent(bool answer);

}  // namespace TestSupport
