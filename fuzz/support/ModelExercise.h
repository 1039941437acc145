#pragma once

#include <QByteArray>
#include <QJsonValue>

// Builds every model from arbitrary input and calls every getter: the body of the models' fuzz
// harness and of the tests that replay its corpus and the sandbox fixtures. Never fails.
namespace ModelExercise {

void exerciseValue(const QJsonValue &value);
// Parses the bytes; each model is then made from the root, from its "data" and from each element
// of an array "data" or root.
void exerciseJson(const QByteArray &bytes);

}  // namespace ModelExercise
