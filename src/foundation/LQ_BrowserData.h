/*
 * Declares the browsing-history row as a YK_BaseData subclass. Each text field is both a Qt
 * property and a getter/setter pair generated by LQ_TEXT_FIELD, and save guards against a second
 * stored row for the same product.
 */
#pragma once

#include <QString>

#include "foundation/YK_BaseData.h"

// Generates the getter, setter and m_ field for one property, so its two names must match the READ
// and WRITE names of the Q_PROPERTY lines. The macro ends in private:, so anything declared after
// a use is private. It is undefined at the end of the header.
#define LQ_TEXT_FIELD(name, Setter)                                  \
public:                                                              \
    QString name() const { return m_##name; }                        \
    void Setter(const QString &value) { m_##name = value; }          \
                                                                     \
private:                                                             \
    QString m_##name;

// One viewed product of the browsing history; one row per product id.
class LQ_BrowserData : public YK_BaseData {
    Q_OBJECT
    Q_PROPERTY(QString mproductid READ mproductid WRITE setMproductid)
    Q_PROPERTY(QString mhashid READ mhashid WRITE setMhashid)
    Q_PROPERTY(QString mimage READ mimage WRITE setMimage)
    Q_PROPERTY(QString mproductname READ mproductname WRITE setMproductname)
    Q_PROPERTY(QString msellprice READ msellprice WRITE setMsellprice)
    Q_PROPERTY(QString mmarketprice READ mmarketprice WRITE setMmarketprice)
    Q_PROPERTY(QString mrating READ mrating WRITE setMrating)
    Q_PROPERTY(QString mtime READ mtime WRITE setMtime)
    Q_PROPERTY(QString mpagesource READ mpagesource WRITE setMpagesource)
    Q_PROPERTY(QString mcategorytype READ mcategorytype WRITE setMcategorytype)
    Q_PROPERTY(QString buyNumber READ buyNumber WRITE setBuyNumber)
    Q_PROPERTY(QString goodsDiscount READ goodsDiscount WRITE setGoodsDiscount)

public:
    using YK_BaseData::YK_BaseData;

    // Stores a new row only when no row with the same product id exists yet.
    bool save() override {
        // The lookup runs only while pk() is 0; a row with another pk() goes straight to
        // YK_BaseData::save. A duplicate answers false without writing.
        if (pk() == 0 && findFirstByCriteria<LQ_BrowserData>("mproductid", m_mproductid))
            return false;
        return YK_BaseData::save();
    }

    LQ_TEXT_FIELD(mproductid, setMproductid)
    LQ_TEXT_FIELD(mhashid, setMhashid)
    LQ_TEXT_FIELD(mimage, setMimage)
    LQ_TEXT_FIELD(mproductname, setMproductname)
    LQ_TEXT_FIELD(msellprice, setMsellprice)
    LQ_TEXT_FIELD(mmarketprice, setMmarketprice)
    LQ_TEXT_FIELD(mrating, setMrating)
    LQ_TEXT_FIELD(mtime, setMtime)
    LQ_TEXT_FIELD(mpagesource, setMpagesource)
    LQ_TEXT_FIELD(mcategorytype, setMcategorytype)
    LQ_TEXT_FIELD(buyNumber, setBuyNumber)
    LQ_TEXT_FIELD(goodsDiscount, setGoodsDiscount)
};

#undef LQ_TEXT_FIELD
