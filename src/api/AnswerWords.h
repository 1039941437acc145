#pragma once

#include "api/LanqiBaseAction.h"

// What the shopper is told when an answer cannot be used or a refusal came without words.
namespace LanqiRequestError {

// What a screen reports for an answer it cannot use: the shared text with code 30001.
Error unusableAnswer();
// The error as the shopper is told it: a refusal without words gets the shared text.
Error worded(const Error &error);

}  // namespace LanqiRequestError
