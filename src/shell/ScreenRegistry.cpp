/*
 * Keeps a process-wide map from class name to factory and builds screens through it, falling back
 * to a placeholder when a name has no usable factory. Each screen made is tagged with its class
 * name in a dynamic property, which classNameOf reads back.
 */
#include "shell/ScreenRegistry.h"

#include <QHash>

#include "shell/PlaceholderScreens.h"

namespace {
QHash<QString, ScreenRegistry::Factory> &factories() {
    static QHash<QString, ScreenRegistry::Factory> map;
    return map;
}
constexpr const char *kClassProperty = "lanqiClassName";
}  // namespace

namespace ScreenRegistry {

void registerScreen(const QString &className, Factory factory) {
    factories().insert(className, std::move(factory));
}

void unregisterScreen(const QString &className) { factories().remove(className); }

bool isRegistered(const QString &className) { return factories().contains(className); }

// An empty factory, or one that returns null, falls through to the placeholder. Registering the
// same name again replaces the earlier factory.
ViewController *make(const QString &className, const QVariantMap &values) {
    ViewController *screen = nullptr;
    if (auto it = factories().constFind(className); it != factories().cend() && *it)
        screen = (*it)(values);
    if (!screen)
        screen = PlaceholderScreens::make(className, values);
    setClassName(screen, className);
    return screen;
}

QString classNameOf(const QObject *screen) {
    return screen ? screen->property(kClassProperty).toString() : QString();
}

void setClassName(QObject *screen, const QString &className) {
    if (screen)
        screen->setProperty(kClassProperty, className);
}

}  // namespace ScreenRegistry
