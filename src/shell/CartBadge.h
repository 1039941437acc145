#pragma once

#include <QString>

class DuzIvUduvAdivizerev;
class LanqiCartAddAction;
class LQ_CartAddData;

// The tab bar's cart badge as the screens that put products into the cart set it.
namespace CartBadge {

DuzIvUduvAdivizerev *mainTabBar();
// The badge from the answer's text ("0" clears it); a text that is no sane whole count
// leaves it.
void setCartBadge(const QString &cartTotalQuantity);
// The cart request's answer: a success sets the badge; a refusal shows the server's message
// (the shared one when it has none), since the flight has already shown the product going in.
void cartAddAnswered(const LQ_CartAddData &data, const LanqiCartAddAction *action);

}  // namespace CartBadge
