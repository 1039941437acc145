#pragma once

#include <QByteArray>

// Walks data written by QDataStream (version Qt_6_4) without building anything, checking that
// every length and count it announces fits in the bytes that are left. Reading a damaged or
// crafted file with QDataStream directly may ask for gigabytes (a string's announced length is
// allocated at once); a file that passes this walk cannot.
class StreamCheck {
public:
    explicit StreamCheck(const QByteArray &bytes, qsizetype offset = 0)
        : m_bytes(bytes), m_pos(offset) {}

    bool skip(qint64 count);
    bool int32(qint32 &value);
    bool string();     // QString
    bool bytes();      // QByteArray
    // A QVariant of the kinds the stores keep: bool, integers, reals, texts, bytes, dates and
    // lists and maps of them; any other kind fails.
    bool variant(int depth = 0);
    bool variantMap(int depth = 0);
    bool atEnd() const { return m_ok && m_pos == m_bytes.size(); }
    bool ok() const { return m_ok; }

private:
    bool fail() { return m_ok = false; }
    bool readU32(quint32 &value);
    qint64 left() const { return m_bytes.size() - m_pos; }

    const QByteArray &m_bytes;
    qsizetype m_pos;
    bool m_ok = true;
};
