/*
 * Holds one address as an element name plus a map of attribute strings. The typed accessors in the
 * header read and write fixed keys in that map. parseAddressListXml walks an XML document and
 * builds one record for each "address" element nested anywhere inside an "addresslist".
 * stringXmlElementName writes a record back out as a single empty element.
 */
#include "checkout/YK_B2C_AddressData.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// Passing no value removes the key instead of storing an empty string.
void YK_B2C_AddressData::setObject(const std::optional<QString> &value, const QString &key) {
    if (value)
        attributeDictionary.insert(key, *value);
    else
        attributeDictionary.remove(key);
}

// Unlike the typed getters, this tells a missing key apart from an empty value.
std::optional<QString> YK_B2C_AddressData::objectForKey(const QString &key) const {
    const auto it = attributeDictionary.constFind(key);
    if (it == attributeDictionary.cend())
        return std::nullopt;
    return *it;
}

YK_B2C_AddressData YK_B2C_AddressData::addressFromXmlElement(const QString &elementName,
                                                             const QXmlStreamAttributes &attributes) {
    YK_B2C_AddressData data;
    data.name = elementName;
    for (const QXmlStreamAttribute &attribute : attributes)
        data.attributeDictionary.insert(attribute.qualifiedName().toString(), attribute.value().toString());
    return data;
}

QList<YK_B2C_AddressData> YK_B2C_AddressData::parseAddressListXml(const QByteArray &xml) {
    QList<YK_B2C_AddressData> list;
    QXmlStreamReader reader(xml);
    int listDepth = 0;  // open "addresslist" elements around the reader
    // There is one entry per open element, recording whether it was an "addresslist", so each end
    // tag lowers listDepth only when it closes a list.
    QList<bool> opened;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const bool isList = reader.name() == QLatin1String("addresslist");
            opened.append(isList);
            // For example, an address directly inside an addresslist and another inside a nested
            // element of that list are both collected, but an address outside every list is not.
            if (listDepth > 0 && reader.name() == QLatin1String("address"))
                list.append(addressFromXmlElement(reader.name().toString(), reader.attributes()));
            if (isList)
                ++listDepth;
        } else if (reader.isEndElement() && !opened.isEmpty()) {
            if (opened.takeLast())
                --listDepth;
        }
    }
    // A truncated document keeps the addresses read so far. Any other read error drops everything.
    if (reader.hasError() && reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        return {};
    return list;
}

QString YK_B2C_AddressData::stringXmlElementName(const QString &elementName) const {
    QString out;
    QXmlStreamWriter writer(&out);
    writer.writeStartElement(elementName);
    // The map iterates in key order, so attributes are written sorted by name.
    for (auto it = attributeDictionary.cbegin(); it != attributeDictionary.cend(); ++it)
        writer.writeAttribute(it.key(), it.value());
    writer.writeEndElement();
    return out;
}
