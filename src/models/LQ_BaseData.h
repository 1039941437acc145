#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// A read-only view over one JSON object of an answer. Nothing is parsed up front: each getter
// reads its key when called, so a model made from a wrong or partial answer never fails, it just
// answers what its kind gives for "absent". Copies are cheap (the object is implicitly shared).
//
// Getter kinds, as every model class uses them:
//  - text: YKStringHelper::strOrEmpty of the value ("" for absent and null, numbers as text);
//  - raw: the QJsonValue as read (Undefined when absent, Null for JSON null);
//  - list of X: one X per array element, in order; an empty list for absent, non-array and [];
//  - X: an X over the value whatever its type (an empty X for anything but an object);
//  - X or none: an X only when the value is an object, otherwise std::nullopt.
// Getters that the server can leave without any value answer std::optional<QString>.
class LQ_BaseData {
public:
    LQ_BaseData() = default;
    // Keeps the value's entries when it is an object; anything else gives an empty model.
    explicit LQ_BaseData(const QJsonValue &json);
    virtual ~LQ_BaseData() = default;
    LQ_BaseData(const LQ_BaseData &) = default;
    LQ_BaseData(LQ_BaseData &&) = default;
    LQ_BaseData &operator=(const LQ_BaseData &) = default;
    LQ_BaseData &operator=(LQ_BaseData &&) = default;

    const QJsonObject &m_Dictionary() const { return m_dictionary; }
    // Screens may write into a model they keep (a like row marked as subscribed); later getter
    // calls then read the written value.
    void setM_Dictionary(const QJsonObject &dictionary) { m_dictionary = dictionary; }

    // Equal when they stand for equal JSON objects (client-side fields are not compared).
    friend bool operator==(const LQ_BaseData &a, const LQ_BaseData &b) {
        return a.m_dictionary == b.m_dictionary;
    }

    // The kinds over a value, for screens that receive a raw "data" and wrap it themselves.
    static QString textOf(const QJsonValue &value);
    template <class X>
    static QList<X> listOf(const QJsonValue &value) {
        QList<X> models;
        if (!value.isArray()) return models;
        const QJsonArray array = value.toArray();
        models.reserve(array.size());
        for (const QJsonValue &element : array) models.append(X(element));
        return models;
    }
    // Object keys in a stable order: numeric keys first, as numbers ("2" before "10"), then the
    // others in the object's own (name) order.
    static QStringList orderedKeys(const QJsonObject &object);

protected:
    QString readText(const char *key) const;
    QJsonValue readRaw(const char *key) const { return m_dictionary.value(QLatin1StringView(key)); }
    template <class X>
    QList<X> readList(const char *key) const {
        return listOf<X>(readRaw(key));
    }
    template <class X>
    X readObject(const char *key) const {
        return X(readRaw(key));
    }
    template <class X>
    std::optional<X> readObjectOrNone(const char *key) const {
        const QJsonValue value = readRaw(key);
        if (!value.isObject()) return std::nullopt;
        return X(value);
    }

private:
    QJsonObject m_dictionary;
};

// The response envelope: "result" ("1" is success), "error" ("506": login expired), "message"
// and the payload "data". Models that read inside "data" derive from it.
class LQ_ResBaseData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    // The payload as received; Undefined when absent and also when it is JSON null.
    QJsonValue data() const;
    QString error() const { return readText("error"); }
    QString message() const { return readText("message"); }
    QString result() const { return readText("result"); }

protected:
    // A key of the "data" object as text; "" when "data" is not an object.
    QString readDataText(const char *key) const;
};
