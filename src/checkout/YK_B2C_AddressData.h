#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QXmlStreamAttributes>
#include <optional>

// An address read from an XML address list: the element's name and its attributes.
class YK_B2C_AddressData {
public:
    QMap<QString, QString> attributeDictionary;
    QString name;

    // A missing value removes the attribute.
    void setObject(const std::optional<QString> &value, const QString &key);
    std::optional<QString> objectForKey(const QString &key) const;

    QString addressId() const { return text("addressid"); }
    void setAddressId(const QString &v) { setObject(v, "addressid"); }
    QString addressName() const { return text("fullname"); }
    void setAddressName(const QString &v) { setObject(v, "fullname"); }
    QString addressProvince() const { return text("province"); }
    void setAddressProvince(const QString &v) { setObject(v, "province"); }
    QString addressCity() const { return text("city"); }
    void setAddressCity(const QString &v) { setObject(v, "city"); }
    QString addressArea() const { return text("area"); }
    void setAddressArea(const QString &v) { setObject(v, "area"); }
    QString addressDetail() const { return text("addressdetail"); }
    void setAddressDetail(const QString &v) { setObject(v, "addressdetail"); }
    QString addressPost() const { return text("post"); }
    void setAddressPost(const QString &v) { setObject(v, "post"); }
    QString addressPhone() const { return text("phone"); }
    void setAddressPhone(const QString &v) { setObject(v, "phone"); }
    QString addressMobile() const { return text("mobile"); }
    void setAddressMobile(const QString &v) { setObject(v, "mobile"); }
    QString addressProvinceId() const { return text("provinceId"); }
    void setAddressProvinceId(const QString &v) { setObject(v, "provinceId"); }
    QString addressCityId() const { return text("cityId"); }
    void setAddressCityId(const QString &v) { setObject(v, "cityId"); }
    QString addressAreaId() const { return text("areaId"); }
    void setAddressAreaId(const QString &v) { setObject(v, "areaId"); }
    QString addressIsdefault() const { return text("isdefault"); }
    void setAddressIsdefault(const QString &v) { setObject(v, "isdefault"); }

    // A record of an element: its name and every attribute under its own name.
    static YK_B2C_AddressData addressFromXmlElement(const QString &elementName,
                                                    const QXmlStreamAttributes &attributes);
    static YK_B2C_AddressData dataFromXmlElement(const QString &elementName,
                                                 const QXmlStreamAttributes &attributes) {
        return addressFromXmlElement(elementName, attributes);
    }
    // Every "address" element inside an "addresslist" element, in document order; none for a
    // document without any (or one that does not read as XML).
    static QList<YK_B2C_AddressData> parseAddressListXml(const QByteArray &xml);

    // The XML text of an empty element of that name with one attribute per entry.
    QString stringXmlElementName(const QString &elementName) const;
    QString description() const { return stringXmlElementName(QStringLiteral("YK_B2C_AddressData")); }

private:
    QString text(const char *key) const { return attributeDictionary.value(QString::fromLatin1(key)); }
};
