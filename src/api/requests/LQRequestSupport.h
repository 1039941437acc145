#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <optional>

#include <QJsonObject>

#include "api/LQFormFields.h"
#include "api/LanqiBaseAction.h"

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

// The answer's "ret" is "1".
inline bool succeeded(const LanqiBaseAction &action) { return action.retResult() == QLatin1String("1"); }

// The whole envelope of the last answer; an empty object when the base kept none.
inline QJsonObject envelopeCopy(const LanqiBaseAction &action) { return action.responseData().toObject(); }

// A start refused before sending: the screen's indicator stops.
inline void refuse(const LQWeakDelegate &delegate) {
    if (auto *d = delegate.as<LanqiBaseActionDelegate>()) d->stopLoading();
}

}  // namespace LQRequestSupport
