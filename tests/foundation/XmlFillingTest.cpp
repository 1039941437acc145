// Filling records from XML: attributes, child texts, and the structure-list driven reader, on a
// small catalogue fixture.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include "foundation/YK_BaseData.h"
#include "support/TestSupport.h"

// Its YKStructsList entry maps "product" nodes to this class and puts the text of a "note" child
// into mnote, as the structure-list test shows.
class XmlProduct : public YK_BaseData {
    Q_OBJECT
    Q_CLASSINFO("YKStructsList",
                "{\"Class\": \"XmlProduct\", \"NodePath\": \"product\", \"CDATAName\": \"note\", \"CDATAValue\": \"mnote\"}")
    Q_PROPERTY(QString msku MEMBER m_sku)
    Q_PROPERTY(QString mprice MEMBER m_price)
    Q_PROPERTY(QString mnote MEMBER m_note)
public:
    Q_INVOKABLE explicit XmlProduct(QObject *parent = nullptr) : YK_BaseData(parent) {}
    QString m_sku, m_price, m_note;
};

// Same mapping for "brand" nodes with "intro" text into mintro. The "Products" key names
// XmlProduct, and m_products grows only through addProducts.
class XmlBrand : public YK_BaseData {
    Q_OBJECT
    Q_CLASSINFO("YKStructsList",
                "{\"Class\": \"XmlBrand\", \"NodePath\": \"brand\", \"CDATAName\": \"intro\", \"CDATAValue\": \"mintro\", \"Products\": \"XmlProduct\"}")
    Q_PROPERTY(QString mname MEMBER m_name)
    Q_PROPERTY(QString mid MEMBER m_id)
    Q_PROPERTY(QString mintro MEMBER m_intro)
public:
    Q_INVOKABLE explicit XmlBrand(QObject *parent = nullptr) : YK_BaseData(parent) {}
    Q_INVOKABLE QVariantList Products() const {
        QVariantList list;
        for (XmlProduct *product : m_products) list << QVariant::fromValue(product);
        return list;
    }
    // The reader hands over a YK_BaseData, and the cast restores the concrete product type.
    Q_INVOKABLE void addProducts(YK_BaseData *product) { m_products << qobject_cast<XmlProduct *>(product); }
    QString m_name, m_id, m_intro;
    QList<XmlProduct *> m_products;
};

// XmlProfile has no structure list, so it is filled only by the attribute reader and the
// child-text readers.
class XmlProfile : public YK_BaseData {
    Q_OBJECT
    Q_PROPERTY(QString mlevel MEMBER m_level)
    Q_PROPERTY(QString mname MEMBER m_name)
    Q_PROPERTY(QString mcity MEMBER m_city)
    Q_PROPERTY(QString mtagged MEMBER m_tagged)
    Q_PROPERTY(QString mdeep MEMBER m_deep)
public:
    using YK_BaseData::YK_BaseData;
    QString m_level, m_name, m_city, m_tagged, m_deep;
};

namespace {

class XmlFillingTest : public testing::Test {
protected:
    // Both pointer types are registered so the meta-object system can carry them in QVariants, as
    // Products() does. XML_PARSE_NONET keeps the parser from fetching anything over the network.
    void SetUp() override {
        qRegisterMetaType<XmlProduct *>();
        qRegisterMetaType<XmlBrand *>();
        const QByteArray xml = TestSupport::readSourceFile("tests/foundation/fixtures/catalog.xml");
        m_doc = xmlReadMemory(xml.constData(), int(xml.size()), "catalog.xml", "UTF-8", XML_PARSE_NONET);
        ASSERT_NE(m_doc, nullptr);
    }
    // The document is freed after each test, so nodes returned by child() must not outlive it.
    void TearDown() override { xmlFreeDoc(m_doc); }
    xmlNode *root() const { return xmlDocGetRootElement(m_doc); }
    // Returns the skip-th (zero-based) element child of the root with that name, passing over
    // non-element nodes. It returns nullptr when there are fewer.
    xmlNode *child(const char *name, int skip = 0) const {
        for (xmlNode *node = root()->children; node; node = node->next)
            if (node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, BAD_CAST name) && skip-- == 0) return node;
        return nullptr;
    }
    xmlDoc *m_doc = nullptr;
};

TEST_F(XmlFillingTest, AttributesFillTheirPropertiesAndUnknownOnesAreSkipped) {
    XmlBrand brand;
    // Reads the second brand element. Only attributes whose names match a property are set.
    brand.parseFromXMLElement(child("brand", 1));
    EXPECT_EQ(brand.m_name, "Rose");
    EXPECT_EQ(brand.m_id, "b2");
    EXPECT_TRUE(brand.m_intro.isEmpty());  // a child, not an attribute
}

TEST_F(XmlFillingTest, ChildTextsAndTheMixedReader) {
    XmlProfile texts;
    // This reader takes child texts only, so the level, which the mixed reader finds as an
    // attribute, stays empty.
    texts.parseStringValueFromXmlElement(child("profile"));
    EXPECT_EQ(texts.m_name, "xiaoqi");
    EXPECT_EQ(texts.m_city, "上海");
    EXPECT_EQ(texts.m_tagged, "skipped: has attributes");  // every child node counts here
    EXPECT_TRUE(texts.m_level.isEmpty());

    XmlProfile mixed;
    // The mixed reader also takes attributes, but it skips a child that has attributes or element
    // children of its own.
    mixed.parseAttriAndNodeFromXmlElement(child("profile"));
    EXPECT_EQ(mixed.m_level, "3");
    EXPECT_EQ(mixed.m_name, "xiaoqi");
    EXPECT_EQ(mixed.m_city, "上海");
    EXPECT_TRUE(mixed.m_tagged.isEmpty());  // has attributes
    EXPECT_TRUE(mixed.m_deep.isEmpty());    // two children of its own
}

TEST_F(XmlFillingTest, StructureListReadsRecordsWithTheirTextAndLists) {
    // Walks from the root and builds one XmlBrand per brand node, returning owning pointers.
    const auto brands = YK_BaseData::easyParseFromXMLElement(&XmlBrand::staticMetaObject, root());
    ASSERT_EQ(brands.size(), 2u);
    const auto *first = qobject_cast<XmlBrand *>(brands[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_name, "兰琪");
    EXPECT_EQ(first->m_intro, "春季新品");
    ASSERT_EQ(first->m_products.size(), 2);
    EXPECT_EQ(first->m_products[0]->m_sku, "p1");
    EXPECT_EQ(first->m_products[0]->m_price, "99.00");
    EXPECT_EQ(first->m_products[0]->m_note, "清爽");
    EXPECT_EQ(first->m_products[1]->m_sku, "p2");
    EXPECT_EQ(first->m_products[0]->parent(), first);  // the brand owns its products

    const auto *second = qobject_cast<XmlBrand *>(brands[1].get());
    EXPECT_EQ(second->m_intro, "Roses and more");  // the whole text
    EXPECT_TRUE(second->m_products.isEmpty());

    // The base class has no structure list: nothing.
    EXPECT_TRUE(YK_BaseData::getStructsList(&YK_BaseData::staticMetaObject).isEmpty());
    EXPECT_TRUE(YK_BaseData::easyParseFromXMLElement(&YK_BaseData::staticMetaObject, root()).empty());
}

}  // namespace

#include "XmlFillingTest.moc"
