#pragma once

#include <QWidget>
#include <functional>

#include "ui/ViewAnimation.h"

// Layer transitions: the view's present look is kept as a picture over it and leaves in the
// chosen way while the new look (set right after the call) shows. With animations off the
// new look shows at once and the completion runs before apply() returns.
namespace Transition {

enum class Type { Fade, Push, MoveIn, Reveal, FlipFromLeft, FlipFromRight };
enum class Subtype { FromRight, FromLeft, FromTop, FromBottom };

void apply(QWidget *view, Type type, Subtype subtype = Subtype::FromRight, double duration = 0.25,
           std::function<void()> completion = {}, AnimationCurve curve = AnimationCurve::EaseInOut);

// The common 0.6 s fade of a newly arrived image.
inline void fade(QWidget *view, double duration, std::function<void()> completion = {}) {
    apply(view, Type::Fade, Subtype::FromRight, duration, std::move(completion));
}

}  // namespace Transition
