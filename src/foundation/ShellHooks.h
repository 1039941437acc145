#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// What the foundation asks of the application shell, which is built on top of it. The shell
// fills these in at start-up; until then each has a harmless answer.
namespace ShellHooks {

// The main tab bar's height and the height of its content area, in points.
extern std::function<double()> tabBarHeight;
extern std::function<double()> viewShowHeight;
// Starts the application's version check (no callback object, silent).
extern std::function<void()> startVersionCheck;
// Shows an alert with title, message and buttons; onButton (may be empty) is told the index.
extern std::function<void(const QString &title, const QString &message,
                          const QStringList &buttons, std::function<void(int)> onButton)>
    showAlert;

}  // namespace ShellHooks

// The process-wide network status until the shell's own holder takes over: 0 no network,
// 1 cellular, 2 Wi-Fi. The shell sets it whenever reachability changes.
namespace NetworkStatus {
enum Status { NotReachable = 0, ReachableViaWWAN = 1, ReachableViaWiFi = 2 };
int currentNetworkStatus();
void setCurrentNetworkStatus(int status);
}  // namespace NetworkStatus
