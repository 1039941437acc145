/*
 * Converts QVariant trees to XML property-list text and back, and keeps them in files. toXml walks
 * the tree with writeValue, which recurses into arrays and dictionaries and passes texts through
 * xmlSafe. fromXml checks for the plist root and hands its one child to readValue, which recurses
 * with a depth count and answers nothing on the first malformed element. writeFile, readFile and
 * moveAside put these on disk, with writes going through WholeFile.
 */
#include "platform/PropertyList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "platform/WholeFile.h"

namespace PropertyList {
namespace {

// Deeper documents are refused instead of recursing until the stack runs out.
constexpr int PropertyListMaxDepth = 256;

// Only a QDateTime can fail this: an invalid one has no date text to write, so arrays and
// dictionaries skip it, and a dictionary skips its key too.
bool isWritableDate(const QVariant &v) {
    return v.typeId() != QMetaType::QDateTime || v.toDateTime().isValid();
}

QString dateText(const QDateTime &value) {
    // Years outside 1-9999 have no ISO text a reader accepts: held at the nearest end.
    static const QDateTime first(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    static const QDateTime last(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC);
    // Compared and written in UTC, so the ISO text ends in Z and reads back as the same moment; a
    // value in year 0, for example, is written as 0001-01-01T00:00:00Z.
    QDateTime t = value.toUTC();
    if (t < first) t = first;
    if (t > last) t = last;
    return t.toString(Qt::ISODate);
}

// A carriage return written as itself reads back as a line feed (XML folds line ends): it is
// written as a character reference.
void writeTextElement(QXmlStreamWriter &w, const QString &name, const QString &text) {
    if (!text.contains(u'\r')) {
        w.writeTextElement(name, text);
        return;
    }
    w.writeStartElement(name);
    // Splitting "a\rb" gives "a" and "b", written as a, a #13 reference, b; a lone "\r" gives two
    // empty pieces, so only the reference is written.
    const QStringList pieces = text.split(u'\r');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) w.writeEntityReference(QStringLiteral("#13"));
        if (!pieces[i].isEmpty()) w.writeCharacters(pieces[i]);
    }
    w.writeEndElement();
}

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
        // Every integer type goes through qint64 and reads back as qint64, whatever type it was
        // written from.
        w.writeTextElement("integer", QString::number(v.toLongLong()));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        w.writeTextElement("real", QString::number(v.toDouble(), 'g', 17));
        break;
    case QMetaType::QDateTime:
        w.writeTextElement("date", dateText(v.toDateTime()));
        break;
    case QMetaType::QByteArray:
        w.writeTextElement("data", QString::fromLatin1(v.toByteArray().toBase64()));
        break;
    case QMetaType::QVariantList:
    // A string list is written as an array of strings, so it reads back as a QVariantList.
    case QMetaType::QStringList: {
        w.writeStartElement("array");
        for (const QVariant &item : v.toList())
            if (isWritableDate(item)) writeValue(w, item);
        w.writeEndElement();
        break;
    }
    case QMetaType::QVariantMap:
    // A hash is written through a QVariantMap, so its keys come out sorted and it reads back as a
    // map.
    case QMetaType::QVariantHash: {
        w.writeStartElement("dict");
        const QVariantMap map = v.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (!isWritableDate(it.value())) continue;
            writeTextElement(w, "key", xmlSafe(it.key()));
            writeValue(w, it.value());
        }
        w.writeEndElement();
        break;
    }
    default:
        // Any other type is written as its string form, which is empty when QVariant has no
        // conversion to text.
        writeTextElement(w, "string", xmlSafe(v.toString()));
        break;
    }
}

std::optional<QVariant> readValue(QXmlStreamReader &r, int depth) {
    // The root value is read at depth 0, so nesting past 256 levels answers nothing instead of
    // recursing further.
    if (depth > PropertyListMaxDepth) return std::nullopt;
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
        // simplified() folds the line breaks and indentation inside the element to single spaces
        // before the base64 is decoded.
        return QVariant(QByteArray::fromBase64(r.readElementText().simplified().toLatin1()));
    }
    if (tag == "array") {
        QVariantList list;
        while (r.readNextStartElement()) {
            auto item = readValue(r, depth + 1);
            if (!item) return std::nullopt;
            list.append(*item);
        }
        return QVariant(list);
    }
    if (tag == "dict") {
        QVariantMap map;
        while (r.readNextStartElement()) {
            // A dictionary must alternate key and value elements: a value without its key, or a
            // key with no element after it, fails the whole document.
            if (r.name() != QLatin1String("key")) return std::nullopt;
            const QString key = r.readElementText();
            if (!r.readNextStartElement()) return std::nullopt;
            auto value = readValue(r, depth + 1);
            if (!value) return std::nullopt;
            map.insert(key, *value);
        }
        return QVariant(map);
    }
    return std::nullopt;
}

}  // namespace

QString xmlSafe(const QString &text) {
    const auto allowed = [](char32_t c) {
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
               (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
    };
    QString out;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (c.isSurrogate() || !allowed(c.unicode())) {
            out += QChar(QChar::ReplacementCharacter);
        } else {
            out += c;
        }
    }
    return out;
}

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
    // A writer error leaves the buffer partial, so it is dropped and the empty result stands for
    // failure.
    if (w.hasError()) return {};
    return out;
}

std::optional<QVariant> fromXml(const QByteArray &xml) {
    QXmlStreamReader r(xml);
    // Only the first child of the plist root is read; anything after it is never looked at.
    if (!r.readNextStartElement() || r.name() != QLatin1String("plist")) return std::nullopt;
    if (!r.readNextStartElement()) return std::nullopt;
    auto value = readValue(r, 0);
    // Malformed XML met while reading the value fails the whole read, even when readValue answered
    // a value.
    if (r.hasError()) return std::nullopt;
    return value;
}

bool writeFile(const QString &path, const QVariant &root, bool ownerOnly) {
    const QByteArray xml = toXml(root);
    // A document the writer could not finish is never put over a good file.
    if (xml.isEmpty()) return false;
    return WholeFile::save(path, xml, ownerOnly);
}

QString moveAside(const QString &path) {
    if (!QFileInfo::exists(path)) return {};
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path + QStringLiteral(".unreadable-") + stamp;
    // Two moves within the same second get distinct names: the second one takes a -2 suffix, the
    // next one -3.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".unreadable-%1-%2").arg(stamp).arg(n);
    // A failed rename answers empty, the same as when there was nothing to move.
    return QFile::rename(path, aside) ? aside : QString();
}

std::optional<QVariant> readFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return fromXml(file.readAll());
}

}  // namespace PropertyList
