#include "shell/PlaceholderScreens.h"

#include <QJsonArray>
#include <QJsonObject>

#include "api/LQFormFields.h"
#include "api/LanqiBaseAction.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/Fonts.h"
#include "platform/UserDefaults.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

const QHash<QString, QString> &titles() {
    static const QHash<QString, QString> map = {
        {"LanQiLimitBuyViewController", "今日团购"},
        {"LanQi_MarketPlaceViewController", "美妆商城"},
        {"LQPopDiscountViewController", "名品特卖"},
        {"LanQiShopCarViewController", "购物车"},
        {"MoreViewController", "我的蓝琪"},
        {"LQLoginAndRegisterViewController", "登录"},
        {"DealsSearchViewController", "搜索"},
        {"MallSearchViewController", "搜索"},
        {"PopDiscountSearchViewController", "搜索"},
    };
    return map;
}

QString describe(const QVariant &value) {
    if (auto *object = value.value<QObject *>())
        return QStringLiteral("<%1>").arg(ScreenRegistry::classNameOf(object).isEmpty()
                                              ? QString::fromLatin1(object->metaObject()->className())
                                              : ScreenRegistry::classNameOf(object));
    if (value.canConvert<QString>())
        return value.toString();
    return QString::fromLatin1(value.typeName());
}

// The home request until the request classes land: deal/home_deals_v2.json with the page,
// the fixed page size and the first-open flag; a failed transfer falls back to the stored
// answer.
class HomeDealsStandInRequest : public LanqiBaseAction {
public:
    HomeDealsStandInRequest(QObject *delegate, std::function<void(const QJsonValue &)> done)
        : LanqiBaseAction(delegate, delegate), m_done(std::move(done)) {}

    void start(int page) {
        LQFormFields fields{{"page", QString::number(page)}, {"rows_per_page", "1000"}};
        if (UserDefaults::standard().contains("is_first_open"))
            fields = LQFormFields{{"page", QString::number(page)},
                                  {"rows_per_page", "1000"},
                                  {"is_first_open", UserDefaults::standard().string("is_first_open")}};
        setRequestID(startLoadUseSDCache(urlWithPath("deal/home_deals_v2.json"), fields, 1, 1, 1,
                                         0, 0));
    }

protected:
    void onRequestFinish(const QString &text) override {
        LanqiBaseAction::onRequestFinish(text);
        if (retResult() == QLatin1String("1") && m_done)
            m_done(retData());
    }

private:
    std::function<void(const QJsonValue &)> m_done;
};

}  // namespace

PlaceholderViewController::PlaceholderViewController(const QString &className,
                                                     const QVariantMap &values, QWidget *parent)
    : BaseViewController(parent), m_className(className), m_values(values) {
    ScreenRegistry::setClassName(this, className);
    setNibName(className);
    setTitle(titleFor(className, values));
}

QString PlaceholderViewController::titleFor(const QString &className, const QVariantMap &values) {
    if (values.contains("title"))
        return values.value("title").toString();
    return titles().value(className, className);
}

void PlaceholderViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_body = new Label(this);
    m_body->setGeometry(20, 20, 280, 300);
    m_body->setNumberOfLines(0);
    m_body->setFont(Fonts::system(14));
    m_body->setTextColor(QColor(136, 136, 136));
    QStringList lines;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        lines << QStringLiteral("%1: %2").arg(it.key(), describe(it.value()));
    m_body->setText(lines.join('\n'));
}

HomePlaceholderViewController::~HomePlaceholderViewController() {
    if (m_request)
        m_request->cancelRequest();
}

void HomePlaceholderViewController::viewDidAppear(bool animated) {
    PlaceholderViewController::viewDidAppear(animated);
    if (!m_requested)
        requestHomeDeals();
}

void HomePlaceholderViewController::requestHomeDeals() {
    m_requested = true;
    if (!m_request)
        m_request = new HomeDealsStandInRequest(this, [this](const QJsonValue &data) {
            showDeals(data);
        });
    startLoading();
    static_cast<HomeDealsStandInRequest *>(m_request.data())->start(1);
}

void HomePlaceholderViewController::showDeals(const QJsonValue &data) {
    m_names.clear();
    for (const QJsonValue &row : data.toObject().value("rows").toArray()) {
        const QString name = row.toObject().value("product_name").toString();
        if (!name.isEmpty())
            m_names << name;
    }
    reloadTableWithoutRequest();
}

void HomePlaceholderViewController::reloadTableWithoutRequest() {
    ++m_reloads;
    if (!m_body)
        return;
    QStringList lines;
    for (const QString &name : m_names)
        lines << QStringLiteral("· ") + name;
    m_body->setTextColor(QColor(51, 51, 51));
    m_body->setText(lines.join('\n'));
}

namespace PlaceholderScreens {

ViewController *make(const QString &className, const QVariantMap &values) {
    if (className.endsWith(QLatin1String("SearchViewController")) &&
        className != QLatin1String("LQSearchViewController"))
        return new PlaceholderSearchPanel(className, values);
    if (className == QLatin1String("LanQiLimitBuyViewController"))
        return new HomePlaceholderViewController(className, values);
    return new PlaceholderViewController(className, values);
}

}  // namespace PlaceholderScreens
