#include "platform/Modules.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QPluginLoader>

// Compiled with the build's module folder (src/ui/CMakeLists.txt).

QObject *Modules::load(const QString &name) {
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    static QHash<QString, QObject *> loaded;  // a failed load is not tried again
    if (auto it = loaded.constFind(name); it != loaded.cend()) return *it;
    QObject *root = nullptr;
    QString tried;
    for (const QString &folder : {QCoreApplication::applicationDirPath(), QStringLiteral(LANQI_MODULE_DIR)}) {
        QPluginLoader loader(folder + QLatin1Char('/') + name);
        if ((root = loader.instance())) break;
        tried += QStringLiteral("\n  ") + folder + QStringLiteral(": ") + loader.errorString();
    }
    // The root answers on the main thread even when a worker asked first.
    if (root && QCoreApplication::instance() && root->thread() != QCoreApplication::instance()->thread())
        root->moveToThread(QCoreApplication::instance()->thread());
    if (!root) qWarning("The module %s cannot be loaded:%s", qPrintable(name), qPrintable(tried));
    loaded.insert(name, root);
    return root;
}
