/*
 * Seeds the accounts the address and payment roads use into the shared account map, each only when
 * its user name is not there yet. A local helper builds each account with a SHA-256 password hash
 * over a per-name salt followed by the shared password, and another builds address objects in the
 * shape the address answers use. removalRefusal is where the one refused address id becomes the
 * shop's refusal message.
 */
#include "sandbox/shop/AddressBook.h"

#include <QCryptographicHash>
#include <QJsonObject>

#include "sandbox/shop/AccountState.h"

namespace ShopAddressBook {

namespace {

ShopAccount account(const char *name, const QString &uid, const QString &nickname) {
    ShopAccount a;
    a.account = QString::fromLatin1(name);
    a.uid = uid;
    a.nickname = nickname;
    // The salt is "addr-" plus the user name, so the same password hashes differently for each
    // seeded account; the stored hash is SHA-256 of the salt bytes followed by the password bytes.
    a.passwordSalt = QByteArray("addr-") + name;
    a.passwordHash = QCryptographicHash::hash(a.passwordSalt + QByteArray(kPassword), QCryptographicHash::Sha256);
    return a;
}

QJsonObject address(const QString &id, const QString &uid, const QString &receiver, const QString &text,
                    const QString &mobile) {
    // Only "mobile" carries the number; "phone" is always the empty string.
    return QJsonObject{{"address_id", id}, {"uid", uid},       {"receiver_name", receiver},
                       {"address", text},  {"mobile", mobile}, {"phone", ""}};
}

}  // namespace

void seedAccounts(ShopAccounts &accounts) {
    // Each account is inserted only when absent, so seeding again keeps whatever the run has
    // changed in an account already present.
    if (!accounts.byName.contains(QString::fromLatin1(kWebPaymentAccount))) {
        ShopAccount web = account(kWebPaymentAccount, "30003", QStringLiteral("网页支付"));
        web.addresses << address("6301", web.uid, QStringLiteral("孙悦"),
                                 QStringLiteral("北京市-市辖区-海淀区 中关村大街27号"), "13800000005");
        web.webPaymentSecond = true;
        accounts.byName.insert(web.account, web);
    }
    if (!accounts.byName.contains(QString::fromLatin1(kBalanceAccount))) {
        ShopAccount rich = account(kBalanceAccount, "30004", QStringLiteral("余额支付"));
        rich.addresses << address("6401", rich.uid, QStringLiteral("钱多多"),
                                  QStringLiteral("上海-上海市-浦东新区 世纪大道200号"), "13800000006");
        rich.phone = QStringLiteral("13800000006");
        rich.bindTime = QStringLiteral("1765500000");
        rich.balanceCents = 500000;
        rich.phoneProvedAtLogin = true;  // the balance-only road walks through without the phone check
        accounts.byName.insert(rich.account, rich);
    }
    if (!accounts.byName.contains(QString::fromLatin1(kEmptyAccount)))
        accounts.byName.insert(QString::fromLatin1(kEmptyAccount), account(kEmptyAccount, "30001", QString()));
    // The address-book account comes last, so returning early here skips nothing; the accounts
    // above are each checked on their own, and any mix of present and absent accounts ends up
    // complete.
    if (accounts.byName.contains(QString::fromLatin1(kBookAccount)))
        return;
    ShopAccount book = account(kBookAccount, "30002", QStringLiteral("地址簿"));
    // The fourth address uses kRefusedAddressID, so removalRefusal refuses its removal while the
    // first three may go.
    book.addresses << address("6201", book.uid, QStringLiteral("O'Brien 小琪"),
                              QStringLiteral("上海-上海市-徐汇区 漕溪北路'88'号"), "13800000001")
                   << address("6202", book.uid, QStringLiteral("周舟"), QStringLiteral("广东省-深圳市 深南大道6号"),
                              "13800000002")
                   << address("6203", book.uid, QStringLiteral("吴越"),
                              QStringLiteral("浙江省-杭州市-西湖区 文三路 90号 3幢"), "13800000003")
                   << address(QString::fromLatin1(kRefusedAddressID), book.uid, QStringLiteral("郑和"),
                              QStringLiteral("江苏省-南京市-鼓楼区 中山路1号"), "13800000004");
    accounts.byName.insert(book.account, book);
}

std::optional<QString> removalRefusal(const QString &addressID) {
    // Only this one id is refused; any other id, including an empty one, gets no refusal.
    if (addressID == QLatin1String(kRefusedAddressID)) return QStringLiteral("该地址有未完成的订单，暂不能删除");
    return std::nullopt;
}

}  // namespace ShopAddressBook
