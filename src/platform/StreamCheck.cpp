/*
 * Walks a byte buffer with one cursor, checking QDataStream-encoded values without building them.
 * Every reader goes through readU32 and skip, and any failure latches m_ok to false, so the whole
 * walk can be checked once with ok() or atEnd(). Lists and maps recurse through variant, which
 * bounds the nesting depth.
 */
#include "platform/StreamCheck.h"

#include <QMetaType>
#include <QtEndian>

namespace {
constexpr int MaxDepth = 64;
// QDataStream writes this length for a null string or byte array, and no bytes follow it.
constexpr quint32 NullLength = 0xFFFFFFFFu;
}  // namespace

bool StreamCheck::skip(qint64 count) {
    // Once m_ok is false every later read fails too. Comparing against left() is what stops an
    // announced length larger than the buffer.
    if (!m_ok || count < 0 || count > left()) return fail();
    m_pos += qsizetype(count);
    return true;
}

bool StreamCheck::readU32(quint32 &value) {
    if (!m_ok || left() < 4) return fail();
    value = qFromBigEndian<quint32>(m_bytes.constData() + m_pos);
    m_pos += 4;
    return true;
}

bool StreamCheck::int32(qint32 &value) {
    quint32 raw = 0;
    if (!readU32(raw)) return false;
    value = qint32(raw);
    return true;
}

bool StreamCheck::string() {
    quint32 length = 0;
    if (!readU32(length)) return false;
    if (length == NullLength) return true;
    // The length counts bytes of UTF-16 code units, so "ab" announces 4; an odd count cannot be a
    // valid string.
    if (length % 2 != 0) return fail();
    return skip(length);
}

bool StreamCheck::bytes() {
    quint32 length = 0;
    if (!readU32(length)) return false;
    if (length == NullLength) return true;
    return skip(length);
}

bool StreamCheck::variantMap(int depth) {
    quint32 count = 0;
    if (!readU32(count)) return false;
    // Each pair takes at least eight bytes, so a count that cannot fit fails before the walk.
    if (qint64(count) * 8 > left()) return fail();
    for (quint32 i = 0; i < count; ++i)
        if (!string() || !variant(depth + 1)) return false;
    return true;
}

bool StreamCheck::variant(int depth) {
    // Bounds recursion so that a crafted file of deep nesting cannot exhaust the stack; each list
    // or map level adds one, so level 65 fails.
    if (depth > MaxDepth) return fail();
    quint32 type = 0;
    // A streamed QVariant is a 32-bit type id, then one null-flag byte, then the value.
    if (!readU32(type) || !skip(1)) return false;  // type, then the null flag
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return skip(1);
    case QMetaType::Short:
    case QMetaType::UShort:
        return skip(2);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Float:
        return skip(4);
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return skip(8);
    case QMetaType::QString:
        return string();
    case QMetaType::QByteArray:
        return bytes();
    case QMetaType::QDateTime: {
        // Julian day, milliseconds of the day, time kind; an offset or a zone name may follow.
        if (!skip(8 + 4 + 1)) return false;
        // This is the last of the 13 bytes just skipped, the time kind.
        const quint8 timeKind = quint8(m_bytes.at(m_pos - 1));
        if (timeKind == 2) return skip(4);  // Qt::OffsetFromUTC
        return timeKind <= 1 ? true : fail();  // local time or UTC; a named zone is not kept
    }
    case QMetaType::QStringList: {
        quint32 count = 0;
        if (!readU32(count)) return false;
        // Each string takes at least its 4-byte length word, so a count of 1000 needs 4000 bytes
        // left.
        if (qint64(count) * 4 > left()) return fail();
        for (quint32 i = 0; i < count; ++i)
            if (!string()) return false;
        return true;
    }
    case QMetaType::QVariantList: {
        quint32 count = 0;
        if (!readU32(count)) return false;
        // Each variant takes at least 5 bytes (type id plus null flag).
        if (qint64(count) * 5 > left()) return fail();
        for (quint32 i = 0; i < count; ++i)
            if (!variant(depth + 1)) return false;
        return true;
    }
    case QMetaType::QVariantMap:
        return variantMap(depth);
    default:
        // The size of an unlisted type is unknown, so the walk cannot go past it.
        return fail();
    }
}
