#include "foundation/ShellHooks.h"

#include <atomic>

namespace ShellHooks {

std::function<double()> tabBarHeight;
std::function<double()> viewShowHeight;
std::function<void()> startVersionCheck;
std::function<void(const QString &, const QString &, const QStringList &,
                   std::function<void(int)>)>
    showAlert;

}  // namespace ShellHooks

namespace NetworkStatus {

namespace {
// Until the shell reports otherwise, assume a working connection as on a desktop.
std::atomic<int> current{ReachableViaWiFi};
}  // namespace

int currentNetworkStatus() {
    return current.load();
}

void setCurrentNetworkStatus(int status) {
    current.store(status);
}

}  // namespace NetworkStatus
