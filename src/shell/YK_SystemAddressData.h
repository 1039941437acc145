#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "foundation/YK_BaseData.h"

// One region of the region table (province, city or district) in the record store; read-only.
// mparentid is empty for a province, the province's mid for a city, the city's for a district.
class YK_SystemAddressData : public YK_BaseData {
    Q_OBJECT
    Q_PROPERTY(QString mparentid READ mparentid WRITE setMparentid)
    Q_PROPERTY(QString mid READ mid WRITE setMid)
    Q_PROPERTY(QString mname READ mname WRITE setMname)
public:
    using YK_BaseData::YK_BaseData;

    QString mparentid() const { return m_parentid; }
    QString mid() const { return m_id; }
    QString mname() const { return m_name; }
    void setMparentid(const QString &value) { m_parentid = value; }
    void setMid(const QString &value) { m_id = value; }
    void setMname(const QString &value) { m_name = value; }
    // What a picker row shows.
    QString description() const { return m_name; }

    // The persisted properties as (name, type) pairs.
    static QList<QPair<QString, QString>> getPropertiesList();

private:
    QString m_parentid, m_id, m_name;
};

using YK_SystemAddressDataPtr = std::shared_ptr<YK_SystemAddressData>;
