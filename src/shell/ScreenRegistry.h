#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>
#include <functional>

class ViewController;

// The screens of the feature folders are built above the shell, so the shell makes them by
// class name through factories that the program registers at start-up. A name without a
// factory gives a placeholder screen that shows the values it was given.
namespace ScreenRegistry {

using Factory = std::function<ViewController *(const QVariantMap &values)>;

void registerScreen(const QString &className, Factory factory);
void unregisterScreen(const QString &className);
bool isRegistered(const QString &className);
// A new screen of that class made with the values (the initialiser's and setters' arguments).
ViewController *make(const QString &className, const QVariantMap &values = {});
// The class name a screen was made under (empty for screens made otherwise).
QString classNameOf(const QObject *screen);
void setClassName(QObject *screen, const QString &className);

}  // namespace ScreenRegistry

// The interfaces through which the shell talks to screens built above it.

// A side-panel search screen: the tab root over which its results are pushed.
class SearchPanelScreen {
public:
    virtual ~SearchPanelScreen() = default;
    virtual void setParentController(ViewController *root) = 0;
    // The home read a deals answer: the deals panel fills its pages again (others ignore it).
    virtual void setDealsSearchViewData() {}
};

// The today's-deals root as the deals panel reads it at a choice: the deal rows in display
// order (a null row is an empty object) and the data of the last deals answer.
class HomeDealsScreen {
public:
    virtual ~HomeDealsScreen() = default;
    virtual QJsonArray currentDealRows() const = 0;
    virtual QJsonObject currentHomeDealData() const = 0;
};

// The today's-deals screen: redraws its loaded list without a request.
class TableReloadScreen {
public:
    virtual ~TableReloadScreen() = default;
    virtual void reloadTableWithoutRequest() = 0;
};
