#pragma once

#include <QMutex>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>

#include "foundation/YK_BaseData.h"

// A stored dictionary of parameter values.
class YK_Params : public YK_BaseData {
    Q_OBJECT
    Q_PROPERTY(QVariantMap m_mut_dictionary MEMBER m_mut_dictionary)
public:
    explicit YK_Params(QObject *parent = nullptr);

    void setIntValue(int value, const QString &key);
    void setBoolValue(bool value, const QString &key);
    void setStringValue(const QVariant &value, const QString &key);
    int getIntValueForKey(const QString &key) const;    // 0 when absent
    bool getBoolValueForKey(const QString &key) const;  // no when absent
    QVariant getStringValueForKey(const QString &key) const;  // invalid (none) when absent
    // Copies every entry of other, replacing equal keys.
    void combineWithParams(const YK_Params &other);

    QVariantMap m_mut_dictionary;

protected:
    // Hook for subclasses that start with values of their own.
    virtual void initializeBaseParams() {}
};

// A stored dictionary of user values.
class YK_UserData : public YK_BaseData {
    Q_OBJECT
    Q_PROPERTY(QVariantMap m_dic_userData MEMBER m_dic_userData)
public:
    using YK_BaseData::YK_BaseData;
    QVariantMap m_dic_userData;
};

// The one process-wide YK_UserData record: the last stored row, or a new unsaved one.
class YK_UserUtility {
public:
    // Copies every entry into the record and saves it.
    static void userParamFromDictionary(const QVariantMap &dictionary);
    // Sets one entry without saving.
    static void setUserParam(const QVariant &value, const QString &key);
    static QVariant userParamForKey(const QString &key);
    static QStringList userAllKeyParams();
    static QVariantList userAllParams();

private:
    static std::shared_ptr<YK_UserData> record();
    static QMutex s_mutex;
};
