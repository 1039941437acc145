/*
 * Reads and fills the two channel ids kept in the user defaults. Each getter that finds its id
 * missing, empty or not a string calls reSetSourceId and then reads again, so it returns the
 * stored id or the default. setSourceId writes only into keys that hold no usable string and saves
 * to disk only when it wrote something.
 */
#include "shell/YKSourceLogic.h"

#include "platform/UserDefaults.h"

namespace {
const QString kSource = QStringLiteral("sourceid");
const QString kSubSource = QStringLiteral("subsourceid");

// A stored value of any type other than a string counts as empty, so the next fill replaces it.
QString storedText(const QString &key) {
    const QVariant value = UserDefaults::standard().object(key);
    if (value.typeId() != QMetaType::QString)
        return {};
    return value.toString();
}
}  // namespace

QString YKSourceLogic::getSourceId() {
    if (storedText(kSource).isEmpty())
        reSetSourceId();
    return storedText(kSource);
}

QString YKSourceLogic::getSubSourceId() {
    if (storedText(kSubSource).isEmpty())
        reSetSourceId();
    return storedText(kSubSource);
}

// Goes through getSourceId, so with nothing stored this compares the default id and may first
// write it to the defaults.
bool YKSourceLogic::isTestSourceId() { return getSourceId() == QLatin1String("lanqi_test"); }

void YKSourceLogic::reSetSourceId() {
    setSourceId(QString::fromLatin1(DefaultSourceId), QString::fromLatin1(DefaultSourceId));
}

void YKSourceLogic::setSourceId(const QString &sourceId, const QString &subSourceId) {
    auto &defaults = UserDefaults::standard();
    // changed keeps synchronize from running when both ids were already present, e.g. on every
    // getter call after the first launch.
    bool changed = false;
    // Only the missing value is filled, so a stored non-default channel survives.
    if (storedText(kSource).isEmpty()) {
        defaults.setValue(kSource, sourceId);
        changed = true;
    }
    if (storedText(kSubSource).isEmpty()) {
        defaults.setValue(kSubSource, subSourceId);
        changed = true;
    }
    if (changed)
        defaults.synchronize();
}
