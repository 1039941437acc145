/*
 * Sets the main tab bar's cart badge from a cart-add answer. cartAddAnswered sends a success to
 * setCartBadge, which checks the count text and passes its integer to the tab bar it reaches
 * through the shared app object; any other result shows the action's message in an alert.
 */
#include "shell/CartBadge.h"

#include "api/AnswerChecks.h"
#include "api/requests/cart/CartRequests.h"
#include "models/LQ_CartAddData.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/VedUrEroVuzoziva.h"
#include "views/ScreenRequests.h"

namespace CartBadge {

DuzIvUduvAdivizerev *mainTabBar() {
    VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    // Null when the shared app object does not exist yet, so every caller tests the result.
    return app ? app->mviewController() : nullptr;
}

void setCartBadge(const QString &cartTotalQuantity) {
    // A count the answer cannot mean leaves the badge as it was.
    if (!AnswerChecks::isCount(cartTotalQuantity)) return;
    if (DuzIvUduvAdivizerev *tabs = mainTabBar()) tabs->setBadgeNumber(cartTotalQuantity.trimmed().toInt());
}

void cartAddAnswered(const LQ_CartAddData &data, const LanqiCartAddAction *action) {
    if (data.result() == QLatin1String("success")) {
        setCartBadge(data.cart_total_quantity());
        return;
    }
    // A null action gives showAlert an empty text.
    ScreenRequests::showAlert(action ? action->retMessage() : QString());
}

}  // namespace CartBadge
