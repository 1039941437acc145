#pragma once

#include "models/LQ_AddressItemData.h"
#include "models/LQ_BaseData.h"
#include "models/LQ_CartDetailData.h"
#include "models/LQ_CartSummaryData.h"
#include "models/LQ_PaymentGatewayData.h"

// The "data" of "cart/confirmation.json", from which the pay centre is built.
class LQ_CartConfirmData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QList<LQ_CartDetailData> carts() const { return readList<LQ_CartDetailData>("cart"); }
    LQ_CartSummaryData summary() const { return readObject<LQ_CartSummaryData>("cart_summary"); }
    LQ_AddressItemData address() const { return readObject<LQ_AddressItemData>("address"); }
    QList<LQ_PaymentGatewayData> payment_gateway_list() const {
        return readList<LQ_PaymentGatewayData>("payment_gateway_list");
    }
    // The first gateway with that id (exact text); nullopt for a null or non-text id.
    std::optional<LQ_PaymentGatewayData> getLQ_PaymentGatewayDataWithID(
        const QJsonValue &gatewayID) const;
    QString getLQ_PaymentGatewayNameWithID(const QJsonValue &gatewayID) const;
    QString getLQ_PaymentGatewayDescriptionWithID(const QJsonValue &gatewayID) const;
};
