#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include "support/TestSupport.h"

namespace ModelTest {

// A JSON text written in a test, e.g. json(R"({"a": 1})").
inline QJsonValue json(const char *text) {
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text));
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// The whole envelope of a sandbox fixture, e.g. envelope("deal/home_deals_v2.json").
inline QJsonObject envelope(const QString &path) {
    return QJsonDocument::fromJson(TestSupport::readSourceFile("sandbox/fixtures/" + path))
        .object();
}

// The "data" of a sandbox fixture's envelope.
inline QJsonValue dataOf(const QString &path) { return envelope(path).value("data"); }

}  // namespace ModelTest
