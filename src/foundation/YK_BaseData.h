#pragma once

#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QVariantMap>
#include <atomic>
#include <memory>
#include <vector>

#include "foundation/RecordStore.h"

struct _xmlNode;  // libxml2's element

// Base of every record kept as one row of the local database. A record class declares its
// stored fields as Qt properties (Q_PROPERTY with READ and WRITE); the table is named after
// the class and each column after its property by storageName().
class YK_BaseData : public QObject {
    Q_OBJECT
public:
    explicit YK_BaseData(QObject *parent = nullptr);
    ~YK_BaseData() override;

    // The naming rule of tables and columns: lower case, with "_" before every character
    // after the first that upper-casing leaves unchanged ("LQ_BrowserData" ->
    // "l_q___browser_data", "goodsDiscount" -> "goods_discount").
    static QString storageName(const QString &name);

    qint64 pk() const { return m_pk.load(); }

    // Inserts the row on the first save, updates it later. Saves of one record run one at a
    // time, each from a consistent copy of its fields. Answers false when the store failed.
    virtual bool save();
    bool existsInDB() const;
    // Stores the record as a new, newest row in place of the rows sharing its value of
    // column, keeping at most keep rows of its class. Answers false when the store failed.
    bool saveAsNewest(const QString &column, int keep);
    // Removes the row; the record stays in memory, unsaved.
    bool deleteObject();

    // Calls the setter "setM<key>" for every key the record has a property "m<key>" for;
    // other keys are skipped.
    YK_BaseData *parseFromDictionary(const QVariantMap &dictionary);
    YK_BaseData *parseFromDictionary(const QJsonObject &dictionary);

    // Filling from XML (libxml2 elements; defined in lanqi_xmlfill, which a program that reads XML
    // links), with the same setter rule: the element's attributes;
    // each child node's whole text under the child's name; the attributes, then each child
    // element without attributes and with fewer than two children of its own.
    YK_BaseData *parseFromXMLElement(const _xmlNode *element);
    YK_BaseData *parseStringValueFromXmlElement(const _xmlNode *element);
    YK_BaseData *parseAttriAndNodeFromXmlElement(const _xmlNode *element);

    // The records a structure list describes, one per node its "NodePath" XPath selects below
    // element, in document order (see getStructsList). Record classes are found by name
    // (registered as "Name*" with qRegisterMetaType) and made through a Q_INVOKABLE
    // constructor taking a QObject parent.
    static std::vector<std::unique_ptr<YK_BaseData>> easyParseFromXMLElement(const QMetaObject *recordClass,
                                                                             const _xmlNode *element);
    // The structure list of a class: the JSON object of its class info "YKStructsList", with
    // "Class", "NodePath", "CDATAName", "CDATAValue" and, per list property K, the item class
    // (the record then has Q_INVOKABLE K() answering a list and addK(YK_BaseData *)). Empty
    // when the class has none, as the base.
    static QVariantMap getStructsList(const QMetaObject *recordClass);

    // The store keeps no in-memory maps of loaded records: every read comes from the
    // database. Kept for the callers that ask for it.
    static void clearCache() {}

    const RecordClassInfo &classInfo() const { return RecordClassInfo::of(metaObject()); }

    // Every row of T in storage order.
    template <typename T>
    static QList<std::shared_ptr<T>> allObjects() {
        return rowsToRecords<T>(RecordStore::shared().select(info<T>()));
    }
    // Rows of T whose column (or property) equals value; the value is always bound.
    template <typename T>
    static QList<std::shared_ptr<T>> findByCriteria(const QString &column, const QVariant &value) {
        return rowsToRecords<T>(RecordStore::shared().select(info<T>(), column, value));
    }
    template <typename T>
    static std::shared_ptr<T> findFirstByCriteria(const QString &column, const QVariant &value) {
        const auto rows = rowsToRecords<T>(RecordStore::shared().select(info<T>(), column, value, 1));
        return rows.isEmpty() ? nullptr : rows.first();
    }

protected:
    // The values to store, read at one moment; records shared between threads override it to
    // read under their own lock.
    virtual QVariantMap snapshot() const;
    void restore(qint64 pk, const QVariantMap &values);

private:
    template <typename T>
    static const RecordClassInfo &info() {
        return RecordClassInfo::of(&T::staticMetaObject);
    }
    template <typename T>
    static QList<std::shared_ptr<T>> rowsToRecords(const QList<RecordStore::Row> &rows) {
        QList<std::shared_ptr<T>> records;
        for (const auto &row : rows) {
            auto record = std::make_shared<T>();
            record->restore(row.pk, row.values);
            records.append(record);
        }
        return records;
    }

    std::atomic<qint64> m_pk{0};
    QMutex m_saveMutex;
};
