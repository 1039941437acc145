#include "platform/PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>


namespace PropertyList {
namespace {

void writeValue(QXmlStreamWriter &w, const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        w.writeEmptyElement(v.toBool() ? "true" : "false");
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        w.writeTextElement("integer", QString::number(v.toLongLong()));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        w.writeTextElement("real", QString::number(v.toDouble(), 'g', 17));
        break;
    case QMetaType::QDateTime:
        w.writeTextElement("date", v.toDateTime().toUTC().toString(Qt::ISODate));
        break;
    case QMetaType::QByteArray:
        w.writeTextElement("data", QString::fromLatin1(v.toByteArray().toBase64()));
        break;
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        w.writeStartElement("array");
        for (const QVariant &item : v.toList()) writeValue(w, item);
        w.writeEndElement();
        break;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        w.writeStartElement("dict");
        const QVariantMap map = v.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            w.writeTextElement("key", it.key());
            writeValue(w, it.value());
        }
        w.writeEndElement();
        break;
    }
    default:
        w.writeTextElement("string", v.toString());
        break;
    }
}

std::optional<QVariant> readValue(QXmlStreamReader &r) {
    const QString tag = r.name().toString();
    if (tag == "true" || tag == "false") {
        r.skipCurrentElement();
        return QVariant(tag == "true");
    }
    if (tag == "string") return QVariant(r.readElementText());
    if (tag == "integer") {
        bool ok = false;
        const qint64 n = r.readElementText().trimmed().toLongLong(&ok);
        return ok ? std::optional<QVariant>(QVariant(n)) : std::nullopt;
    }
    if (tag == "real") {
        bool ok = false;
        const double d = r.readElementText().trimmed().toDouble(&ok);
        return ok ? std::optional<QVariant>(QVariant(d)) : std::nullopt;
    }
    if (tag == "date") {
        QDateTime t = QDateTime::fromString(r.readElementText().trimmed(), Qt::ISODate);
        if (!t.isValid()) return std::nullopt;
        return QVariant(t.toUTC());
    }
    if (tag == "data") {
        return QVariant(QByteArray::fromBase64(r.readElementText().simplified().toLatin1()));
    }
    if (tag == "array") {
        QVariantList list;
        while (r.readNextStartElement()) {
            auto item = readValue(r);
            if (!item) return std::nullopt;
            list.append(*item);
        }
        return QVariant(list);
    }
    if (tag == "dict") {
        QVariantMap map;
        while (r.readNextStartElement()) {
            if (r.name() != QLatin1String("key")) return std::nullopt;
            const QString key = r.readElementText();
            if (!r.readNextStartElement()) return std::nullopt;
            auto value = readValue(r);
            if (!value) return std::nullopt;
            map.insert(key, *value);
        }
        return QVariant(map);
    }
    return std::nullopt;
}

}  // namespace

QByteArray toXml(const QVariant &root) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeDTD(
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">");
    w.writeStartElement("plist");
    w.writeAttribute("version", "1.0");
    writeValue(w, root);
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

std::optional<QVariant> fromXml(const QByteArray &xml) {
    QXmlStreamReader r(xml);
    if (!r.readNextStartElement() || r.name() != QLatin1String("plist")) return std::nullopt;
    if (!r.readNextStartElement()) return std::nullopt;
    auto value = readValue(r);
    if (r.hasError()) return std::nullopt;
    return value;
}

bool writeFile(const QString &path, const QVariant &root, bool ownerOnly) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (ownerOnly) file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(toXml(root));
    return file.commit();
}

std::optional<QVariant> readFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return fromXml(file.readAll());
}

}  // namespace PropertyList
