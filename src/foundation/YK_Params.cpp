/*
 * Implements the parameter dictionary and the process-wide user dictionary. YK_Params keeps values
 * of any type in one QVariantMap, and its getters convert text through TextNumbers and other
 * values through QVariant. YK_UserUtility takes s_mutex for every access and reaches the single
 * YK_UserData record through record(). Only userParamFromDictionary saves.
 */
#include "foundation/YK_Params.h"

#include "platform/TextNumbers.h"

YK_Params::YK_Params(QObject *parent) : YK_BaseData(parent) {
    initializeBaseParams();
}

void YK_Params::setIntValue(int value, const QString &key) {
    m_mut_dictionary.insert(key, value);
}

void YK_Params::setBoolValue(bool value, const QString &key) {
    m_mut_dictionary.insert(key, value);
}

void YK_Params::setStringValue(const QVariant &value, const QString &key) {
    m_mut_dictionary.insert(key, value);
}

int YK_Params::getIntValueForKey(const QString &key) const {
    const QVariant value = m_mut_dictionary.value(key);
    // Text values such as "12" from a server answer go through TextNumbers instead of
    // QVariant::toInt. An absent key gives an invalid QVariant, whose toInt is 0.
    if (value.typeId() == QMetaType::QString)
        return TextNumbers::intValue(value.toString());
    return value.toInt();
}

bool YK_Params::getBoolValueForKey(const QString &key) const {
    const QVariant value = m_mut_dictionary.value(key);
    if (value.typeId() == QMetaType::QString)
        return TextNumbers::boolValue(value.toString());
    return value.toBool();
}

QVariant YK_Params::getStringValueForKey(const QString &key) const {
    return m_mut_dictionary.value(key);
}

void YK_Params::combineWithParams(const YK_Params &other) {
    for (auto it = other.m_mut_dictionary.constBegin(); it != other.m_mut_dictionary.constEnd(); ++it)
        m_mut_dictionary.insert(it.key(), it.value());
}

QMutex YK_UserUtility::s_mutex;

std::shared_ptr<YK_UserData> YK_UserUtility::record() {
    // These statics are touched only under s_mutex, which every public caller takes before calling
    // record().
    static std::shared_ptr<YK_UserData> loaded;
    static QString loadedFrom;
    // Loaded once per container (tests and --home give each their own).
    const QString path = RecordStore::databasePath();
    // A changed database path forces a reload, so the record of an earlier path is never served
    // for the current one.
    if (!loaded || loadedFrom != path) {
        const auto rows = YK_BaseData::allObjects<YK_UserData>();
        // With several stored rows the last in storage order wins. With none, a fresh unsaved
        // record gets its row on its first save.
        loaded = rows.isEmpty() ? std::make_shared<YK_UserData>() : rows.last();
        loadedFrom = path;
    }
    return loaded;
}

void YK_UserUtility::userParamFromDictionary(const QVariantMap &dictionary) {
    QMutexLocker locker(&s_mutex);
    const auto data = record();
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it)
        data->m_dic_userData.insert(it.key(), it.value());
    data->save();
}

void YK_UserUtility::setUserParam(const QVariant &value, const QString &key) {
    QMutexLocker locker(&s_mutex);
    // The entry stays in memory only, until a later userParamFromDictionary saves the whole
    // record.
    record()->m_dic_userData.insert(key, value);
}

QVariant YK_UserUtility::userParamForKey(const QString &key) {
    QMutexLocker locker(&s_mutex);
    return record()->m_dic_userData.value(key);
}

QStringList YK_UserUtility::userAllKeyParams() {
    QMutexLocker locker(&s_mutex);
    return record()->m_dic_userData.keys();
}

QVariantList YK_UserUtility::userAllParams() {
    QMutexLocker locker(&s_mutex);
    return record()->m_dic_userData.values();
}
