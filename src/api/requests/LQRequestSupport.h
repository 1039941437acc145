#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <optional>

#include "api/LQFormFields.h"

// Small helpers the request classes share for their form fields.
namespace LQRequestSupport {

// A text argument that may be none, as a form value (none stays none).
inline QVariant value(const std::optional<QString> &text) { return text ? QVariant(*text) : QVariant(); }

// "When given": neither none nor the empty text.
inline bool given(const std::optional<QString> &text) { return text && !text->isEmpty(); }

// Adds the field only when its value is given.
inline void setWhenGiven(LQFormFields &fields, const QString &name, const std::optional<QString> &text) {
    if (given(text)) fields.set(name, *text);
}

}  // namespace LQRequestSupport
