// The XML filling of records, over libxml2.
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QMetaProperty>

#include "foundation/YK_BaseData.h"

namespace {

// Converts libxml2's UTF-8 bytes to a QString; a null pointer gives a null QString, so absent
// names and values still map to a usable key or value.
QString text(const xmlChar *value) { return value ? QString::fromUtf8(reinterpret_cast<const char *>(value)) : QString(); }

// The whole text of a node, children included.
QString contentOf(const xmlNode *node) {
    // xmlNodeGetContent returns a new buffer holding the text of the node and all its descendants.
    // It is copied into a QString first and then released with xmlFree; skipping the free would
    // leak it.
    xmlChar *content = xmlNodeGetContent(node);
    const QString result = text(content);
    xmlFree(content);
    return result;
}

int childElementCount(const xmlNode *node) {
    int count = 0;
    // Only element children are counted; text, comment and CDATA nodes add nothing, because the
    // bool adds 0 or 1.
    for (const xmlNode *child = node->children; child; child = child->next) count += child->type == XML_ELEMENT_NODE;
    return count;
}

// The parseFromDictionary rule for one key: the property "m<key>" of a record class, when it has one.
void setByKey(YK_BaseData *record, const QString &key, const QVariant &value) {
    const QMetaObject *meta = record->metaObject();
    // A key "Name" becomes the property name "mName"; the lookup below is case-sensitive.
    const QByteArray name = "m" + key.toUtf8();
    const int index = meta->indexOfProperty(name.constData());
    // A missing property gives -1, which is below the offset. Properties declared above
    // YK_BaseData, such as QObject's objectName, also fall below it. So only properties of
    // YK_BaseData and its subclasses can be set from XML.
    if (index < YK_BaseData::staticMetaObject.propertyOffset()) return;
    const QMetaProperty property = meta->property(index);
    // Read-only properties are skipped without notice; converting the string value to the
    // property's type is left to QMetaProperty::write.
    if (property.isWritable()) property.write(record, value);
}

void fillFromAttributes(YK_BaseData *record, const xmlNode *element) {
    for (const xmlAttr *attribute = element->properties; attribute; attribute = attribute->next) {
        // With inLine set to 1, the attribute's text children are joined into one new string with
        // entities substituted; the string is freed once copied.
        xmlChar *value = xmlNodeListGetString(element->doc, attribute->children, 1);
        setByKey(record, text(attribute->name), text(value));
        xmlFree(value);
    }
}

std::unique_ptr<YK_BaseData> makeRecord(const QString &className) {
    // The class is found through its registered pointer metatype ("Foo" becomes "Foo*"). A class
    // not registered that way yields no record.
    const QMetaType type = QMetaType::fromName(className.toUtf8() + '*');
    const QMetaObject *meta = type.isValid() ? type.metaObject() : nullptr;
    // Unknown class names and classes not derived from YK_BaseData give a null result.
    if (!meta || !meta->inherits(&YK_BaseData::staticMetaObject)) return nullptr;
    // The class needs an invokable constructor taking a QObject* parent; otherwise newInstance
    // gives null, and so does the returned pointer.
    QObject *made = meta->newInstance(Q_ARG(QObject *, nullptr));
    return std::unique_ptr<YK_BaseData>(qobject_cast<YK_BaseData *>(made));
}

}  // namespace

YK_BaseData *YK_BaseData::parseFromXMLElement(const _xmlNode *element) {
    // Reads only the element's attributes; a null element leaves the record unchanged. Returning
    // this lets callers chain the call.
    if (element) fillFromAttributes(this, element);
    return this;
}

YK_BaseData *YK_BaseData::parseStringValueFromXmlElement(const _xmlNode *element) {
    if (!element) return this;
    // Every child is tried, not just elements. Each child's whole text is stored under its own
    // name, and a later child with the same name overwrites an earlier one.
    for (const xmlNode *child = element->children; child; child = child->next)
        setByKey(this, text(child->name), contentOf(child));
    return this;
}

YK_BaseData *YK_BaseData::parseAttriAndNodeFromXmlElement(const _xmlNode *element) {
    if (!element) return this;
    fillFromAttributes(this, element);
    for (const xmlNode *child = element->children; child; child = child->next) {
        // Leaves and single-element wrappers are read as their whole text: <Name>Li</Name> gives
        // mName "Li", and <A><B>x</B></A> gives mA "x". Children with attributes, or with two or
        // more element children such as <L><i/><i/></L>, are left for list parsing.
        if (child->type != XML_ELEMENT_NODE || child->properties || childElementCount(child) >= 2) continue;
        setByKey(this, text(child->name), contentOf(child));
    }
    return this;
}

QVariantMap YK_BaseData::getStructsList(const QMetaObject *recordClass) {
    if (!recordClass) return {};
    const int index = recordClass->indexOfClassInfo("YKStructsList");
    if (index < 0) return {};
    // The class info must hold a JSON object. A null class, missing info or unparsable JSON all
    // give an empty map, which makes easyParseFromXMLElement return nothing.
    return QJsonDocument::fromJson(recordClass->classInfo(index).value()).object().toVariantMap();
}

std::vector<std::unique_ptr<YK_BaseData>> YK_BaseData::easyParseFromXMLElement(const QMetaObject *recordClass,
                                                                                const _xmlNode *element) {
    std::vector<std::unique_ptr<YK_BaseData>> records;
    records.reserve(5);
    const QVariantMap structs = getStructsList(recordClass);
    const QString nodePath = structs.value(QStringLiteral("NodePath")).toString();
    // A map, a NodePath, the element and its owning document are all required; otherwise the
    // result is an empty vector.
    if (structs.isEmpty() || nodePath.isEmpty() || !element || !element->doc) return records;
    const QString className = structs.value(QStringLiteral("Class")).toString();
    const QString cdataName = structs.value(QStringLiteral("CDATAName")).toString();
    const QString cdataValue = structs.value(QStringLiteral("CDATAValue")).toString();

    std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> context(xmlXPathNewContext(element->doc),
                                                                             xmlXPathFreeContext);
    if (!context) return records;
    // Setting the context node makes a relative NodePath select from this element rather than from
    // the document root.
    context->node = const_cast<xmlNode *>(element);
    std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> selected(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar *>(nodePath.toUtf8().constData()), context.get()),
        xmlXPathFreeObject);
    // An expression whose result is not a node set, such as a number, has no nodesetval and yields
    // no records.
    if (!selected || !selected->nodesetval) return records;

    static const QStringList reserved = {"Class", "NodePath", "CDATAName", "CDATAValue"};
    for (int i = 0; i < selected->nodesetval->nodeNr; ++i) {
        const xmlNode *node = selected->nodesetval->nodeTab[i];
        // A missing or unregistered "Class" skips every selected node, so the result is empty.
        std::unique_ptr<YK_BaseData> record = makeRecord(className);
        if (!record) continue;
        record->parseFromXMLElement(node);
        // The text of the first child named CDATAName goes to the property CDATAValue.
        if (!cdataValue.isEmpty()) {
            for (const xmlNode *child = node->children; child; child = child->next) {
                if (child->type != XML_ELEMENT_NODE || text(child->name) != cdataName) continue;
                // Unlike setByKey, the CDATAValue property is looked up by its exact name, with no
                // "m" prefix. The loop stops at the first matching child even when nothing could
                // be written.
                const int index = record->metaObject()->indexOfProperty(cdataValue.toUtf8().constData());
                if (index >= 0 && record->metaObject()->property(index).isWritable())
                    record->metaObject()->property(index).write(record.get(), contentOf(child));
                break;
            }
        }
        // Each list property gets the records its item class reads from the same node.
        for (auto it = structs.cbegin(); it != structs.cend(); ++it) {
            if (reserved.contains(it.key())) continue;
            const QMetaObject *meta = record->metaObject();
            // For an entry "Items": "ItemData", the record needs invokable methods Items() and
            // addItems(YK_BaseData*).
            const int getter = meta->indexOfMethod((it.key() + QStringLiteral("()")).toUtf8().constData());
            const int adder =
                meta->indexOfMethod((QStringLiteral("add") + it.key() + QStringLiteral("(YK_BaseData*)")).toUtf8().constData());
            if (getter < 0 || adder < 0) continue;
            const QMetaType listType = meta->method(getter).returnMetaType();
            if (!listType.isValid() || !QMetaType::canConvert(listType, QMetaType::fromType<QVariantList>())) continue;
            const QMetaType itemType = QMetaType::fromName(it.value().toString().toUtf8() + '*');
            if (!itemType.isValid() || !itemType.metaObject()) continue;
            // Recursion uses the item class's own YKStructsList with this node as context, so its
            // NodePath is relative to the current record's node.
            for (std::unique_ptr<YK_BaseData> &item : easyParseFromXMLElement(itemType.metaObject(), node)) {
                // Ownership passes from the unique_ptr to Qt's parent tree. The parent is set
                // before the adder runs, so the record deletes the item even if the adder keeps no
                // pointer to it.
                YK_BaseData *child = item.release();
                child->setParent(record.get());  // the record owns the items it was given
                meta->method(adder).invoke(record.get(), Q_ARG(YK_BaseData *, child));
            }
        }
        // Records follow the order of the XPath node set.
        records.push_back(std::move(record));
    }
    return records;
}
