/*
 * Implements the storage side of the record base. snapshot reads the class's stored columns and
 * collections as Qt properties into a map, and restore writes loaded values back through
 * setProperty. save, saveAsNewest and deleteObject pass that map and the atomic row key m_pk to
 * the shared RecordStore, all under m_saveMutex. parseFromDictionary fills properties from server
 * dictionaries.
 */
#include "foundation/YK_BaseData.h"

#include <QMetaProperty>

YK_BaseData::YK_BaseData(QObject *parent) : QObject(parent) {}

YK_BaseData::~YK_BaseData() {
    clearCache();
}

QString YK_BaseData::storageName(const QString &name) {
    QString out;
    out.reserve(name.size() * 2);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // Characters without case, such as '_' or digits, also equal their upper case, so each
        // gets an underscore before it: "LQ_B" gives "l_q___b".
        if (i > 0 && c.toUpper() == c)
            out += u'_';
        out += c.toLower();
    }
    return out;
}

QVariantMap YK_BaseData::snapshot() const {
    QVariantMap values;
    for (const auto &column : classInfo().columns)
        values.insert(QString::fromLatin1(column.property), property(column.property.constData()));
    for (const auto &collection : classInfo().collections)
        values.insert(QString::fromLatin1(collection.property),
                      property(collection.property.constData()));
    return values;
}

void YK_BaseData::restore(qint64 pk, const QVariantMap &values) {
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        // Invalid values are skipped, leaving the property's default in place.
        if (it.value().isValid())
            setProperty(it.key().toLatin1().constData(), it.value());
    }
    m_pk.store(pk);
}

bool YK_BaseData::save() {
    QMutexLocker locker(&m_saveMutex);
    const qint64 pk = RecordStore::shared().save(classInfo(), m_pk.load(), snapshot());
    // A non-positive key from the store means failure and leaves m_pk as it was, so a failed first
    // save still counts as unstored.
    if (pk <= 0)
        return false;
    m_pk.store(pk);
    return true;
}

bool YK_BaseData::saveAsNewest(const QString &column, int keep) {
    QMutexLocker locker(&m_saveMutex);
    const qint64 pk = RecordStore::shared().insertAsNewest(classInfo(), snapshot(), column, keep);
    if (pk <= 0)
        return false;
    m_pk.store(pk);
    return true;
}

bool YK_BaseData::existsInDB() const {
    return RecordStore::shared().exists(classInfo(), m_pk.load());
}

bool YK_BaseData::deleteObject() {
    QMutexLocker locker(&m_saveMutex);
    const bool removed = RecordStore::shared().remove(classInfo(), m_pk.load());
    if (removed)
        m_pk.store(0);
    return removed;
}

YK_BaseData *YK_BaseData::parseFromDictionary(const QVariantMap &dictionary) {
    const QMetaObject *meta = metaObject();
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
        const QByteArray name = "m" + it.key().toUtf8();
        const int index = meta->indexOfProperty(name.constData());
        // An unknown name gives -1, and indices below the base's offset belong to QObject (such as
        // objectName), so only properties declared from YK_BaseData down are written. Key "name"
        // looks up "mname".
        if (index < YK_BaseData::staticMetaObject.propertyOffset())
            continue;
        const QMetaProperty property = meta->property(index);
        if (property.isWritable())
            property.write(this, it.value());
    }
    return this;
}

YK_BaseData *YK_BaseData::parseFromDictionary(const QJsonObject &dictionary) {
    return parseFromDictionary(dictionary.toVariantMap());
}
