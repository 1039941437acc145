#include <QUrl>

#include "partners/Alipay.h"
#include "fakes/AlipayTestSigner.h"
#include "partners/PartnerFakes.h"
#include "support/FuzzTargets.h"

namespace {

// No damage may turn into a paid result: a 9000 answer always comes verified.
void check(const std::optional<AlipayResult> &result) {
    if (!result) return;
    if (result->statusCode == 9000 && !result->verified) __builtin_trap();
    result->field(QStringLiteral("out_trade_no"));
}

}  // namespace

namespace FuzzTargets {

void alipayReturn(const QByteArray &bytes) {
    static const AlipayTestSigner signer;  // one key pair per process
    signer.installPublicKey();
    const QString scheme = AlipayClient::shared().returnScheme();

    const QUrl url = QUrl::fromEncoded(bytes);
    AlipayResultParser::isAlipayReturn(url);
    check(AlipayResultParser::parse(url));
    // The bytes as the result text of a well-formed return, unsigned and signed.
    const QString text = QString::fromUtf8(bytes);
    check(AlipayResultParser::parse(AlipayResultParser::returnUrl(scheme, 9000, QStringLiteral("x"), text)));
    check(AlipayResultParser::parse(AlipayResultParser::returnUrl(scheme, 6001, QStringLiteral("x"), text)));
    check(AlipayResultParser::parse(signer.returnUrl(scheme, 9000, QStringLiteral("x"), text)));
}

}  // namespace FuzzTargets
