#include "shell/ShareHooks.h"

#include <QUrl>

#include "shell/PartnerReturns.h"
#include "views/share/LQShare.h"

namespace ShareHooks {

void install() {
    // Returns from the Sina Weibo app reach the facade's client through the URL entry.
    PartnerReturnRouter::sinaHandler() = [](const QUrl &url) {
        return LQShare::Share().sinaWeiBo()->handleOpenURL(url);
    };
}

}  // namespace ShareHooks
