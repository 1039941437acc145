/*
 * Looks up a payment gateway by id in the confirmation's "payment_gateway_list". The name and
 * description helpers both go through the same lookup, and they answer "" when no gateway matches.
 */
#include "models/LQ_CartConfirmData.h"

std::optional<LQ_PaymentGatewayData> LQ_CartConfirmData::getLQ_PaymentGatewayDataWithID(
    const QJsonValue &gatewayID) const {
    // Only a JSON string is compared. A numeric id such as 2 never matches a gateway whose id is
    // "2".
    if (!gatewayID.isString()) return std::nullopt;
    // The list is rebuilt from the JSON on each call, and the first gateway with an equal id is
    // returned.
    for (const LQ_PaymentGatewayData &gateway : payment_gateway_list())
        if (gateway.paymentGatewayID() == gatewayID.toString()) return gateway;
    return std::nullopt;
}

QString LQ_CartConfirmData::getLQ_PaymentGatewayNameWithID(const QJsonValue &gatewayID) const {
    const auto gateway = getLQ_PaymentGatewayDataWithID(gatewayID);
    return gateway ? gateway->paymentGatewayName() : QString("");
}

QString LQ_CartConfirmData::getLQ_PaymentGatewayDescriptionWithID(
    const QJsonValue &gatewayID) const {
    const auto gateway = getLQ_PaymentGatewayDataWithID(gatewayID);
    return gateway ? gateway->paymentGatewayDescription() : QString("");
}
