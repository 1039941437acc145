/*
 * Builds screens that show their class name, a title and the values they were opened with. make
 * picks the screen type from the class name, titleFor gives the title, and viewDidLoad lists each
 * value in one label.
 */
#include "shell/PlaceholderScreens.h"

#include "foundation/YKUserDataInfo.h"
#include "platform/Fonts.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

// Class name to title; an unknown name falls back to the class name itself.
const QHash<QString, QString> &titles() {
    static const QHash<QString, QString> map = {
        {"LanQi_MarketPlaceViewController", "美妆商城"},
    };
    return map;
}

// Describes a value as follows: a QObject becomes <name>, using its registered class name or else
// its Qt class name; a value convertible to a string becomes that string; anything else becomes
// its type name.
QString describe(const QVariant &value) {
    if (auto *object = value.value<QObject *>())
        return QStringLiteral("<%1>").arg(ScreenRegistry::classNameOf(object).isEmpty()
                                              ? QString::fromLatin1(object->metaObject()->className())
                                              : ScreenRegistry::classNameOf(object));
    if (value.canConvert<QString>())
        return value.toString();
    return QString::fromLatin1(value.typeName());
}


}  // namespace

PlaceholderViewController::PlaceholderViewController(const QString &className,
                                                     const QVariantMap &values, QWidget *parent)
    : BaseViewController(parent), m_className(className), m_values(values) {
    ScreenRegistry::setClassName(this, className);
    setNibName(className);
    setTitle(titleFor(className, values));
}

QString PlaceholderViewController::titleFor(const QString &className, const QVariantMap &values) {
    // A "title" value wins whenever the key is present, even when it is empty.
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
    // QVariantMap iterates in key order, so {"id": 3, "name": "a"} shows as "id: 3" above "name:
    // a".
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        lines << QStringLiteral("%1: %2").arg(it.key(), describe(it.value()));
    m_body->setText(lines.join('\n'));
}

namespace PlaceholderScreens {

ViewController *make(const QString &className, const QVariantMap &values) {
    // Any name ending in SearchViewController becomes a search panel, except
    // LQSearchViewController, which stays a plain screen.
    if (className.endsWith(QLatin1String("SearchViewController")) &&
        className != QLatin1String("LQSearchViewController"))
        return new PlaceholderSearchPanel(className, values);
    return new PlaceholderViewController(className, values);
}

}  // namespace PlaceholderScreens
