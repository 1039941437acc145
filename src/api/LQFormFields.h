#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>

// The form fields of one request, in the order the request puts them.
//
// Two ways to build them, as the request classes do:
//  - from an ordered list of pairs: a value that is none ends the list, so that field and every
//    later one are left out;
//  - field by field with set(): a none value leaves out that field only.
// "None" is an invalid QVariant or a QJsonValue of type Undefined. A QJsonValue null is a
// value (it is sent as "<null>", the text the server has always received for it).
class LQFormFields {
public:
    using Entry = std::pair<QString, QVariant>;

    LQFormFields() = default;
    LQFormFields(std::initializer_list<Entry> pairs);
    static LQFormFields fromPairs(const QList<Entry> &pairs);

    LQFormFields &set(const QString &name, const QVariant &value);
    static bool isNone(const QVariant &value);

    const QList<Entry> &entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    // The value of the first field of that name; an invalid QVariant when absent.
    QVariant value(const QString &name) const;
    bool contains(const QString &name) const;

    // The body: name=value joined by "&", both percent-encoded in UTF-8 (percentEscape). A map
    // value gives one "name[key]" entry per member, a list one "name[]" entry per element.
    QByteArray encoded() const;

    // The percent-encoding of one name or value: everything but letters, digits and
    // "-_*',[]" is escaped, so ":/.?&=;+!@$()~", blanks and non-ASCII all are.
    static QByteArray percentEscape(const QString &text);
    // A value's text as the body carries it: texts as they are, numbers in their own
    // description (3.0 gives "3", true gives "1"), JSON null as "<null>".
    static QString describe(const QVariant &value);

    friend bool operator==(const LQFormFields &a, const LQFormFields &b) {
        return a.m_entries == b.m_entries;
    }

private:
    QList<Entry> m_entries;
};
