#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>

#include "checkout/PayCenterRules.h"
#include "foundation/Money.h"
#include "models/LQ_CartConfirmData.h"
#include "support/FuzzTargets.h"

namespace {

// A broken rule stops the run where libFuzzer sees it.
void require(bool condition) {
    if (!condition) std::abort();
}

void checkAmount(const std::optional<Money> &money) {
    if (!money) return;
    require(money->isInRange());
    require(money->cents() >= 0);
    // What is shown reads back as the same amount.
    const std::optional<Money> again = Money::fromText(money->text());
    require(again && *again == *money);
}

}  // namespace

void FuzzTargets::moneyRules(const QByteArray &bytes) {
    checkAmount(Money::fromText(QString::fromUtf8(bytes)));
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject()) return;
    const QJsonObject root = document.object();
    // A confirmation's data, or the whole envelope around it.
    const QJsonObject data = root.contains(QLatin1String("data")) ? root.value(QLatin1String("data")).toObject() : root;
    for (auto it = data.begin(); it != data.end(); ++it) checkAmount(Money::fromAnswer(it.value()));
    const LQ_CartConfirmData confirmation(data);
    if (!PayCenterRules::amountsUsable(confirmation)) return;
    // Every amount the pay centre uses reads; the sums and texts of them are whole.
    const QJsonObject summary = confirmation.summary().m_Dictionary();
    const qint64 total = PayCenterRules::cents(summary.value(QLatin1String("total_amount")));
    const qint64 balance = PayCenterRules::cents(summary.value(QLatin1String("balance")));
    bool enough = false;
    const QString sentence = PayCenterRules::balanceSentence(balance, total + 10 * 100, &enough);
    require(!sentence.isEmpty() && !sentence.contains(QLatin1Char('-')));
    require(enough == (balance >= total + 10 * 100));
    for (const LQ_CartDetailData &order : confirmation.carts()) {
        const QJsonObject fields = order.m_Dictionary();
        const int fee = PayCenterRules::wholeYuan(fields.value(QLatin1String("delivery_fee")));
        const int reduction = PayCenterRules::wholeYuan(fields.value(QLatin1String("delivery_fee_reduction")));
        require(fee >= 0 && reduction >= 0);
        require(!PayCenterRules::mediaFeeText(fee, reduction).contains(QLatin1Char('-')));
        require(!PayCenterRules::feeText(15, reduction).contains(QLatin1Char('-')));
    }
}
