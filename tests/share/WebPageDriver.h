#pragma once

#include <gtest/gtest.h>

#include <QVariant>
#include <memory>

#include "shell/ShellTestSupport.h"
#include "support/TestSupport.h"
#include "ui/WebView.h"

// Reads a page and taps its elements through the window, as the shopper would.
namespace WebPageDriver {

inline QVariant query(WebView *view, const QString &script) {
    // A late answer lands in its own state, never on a finished caller's stack.
    auto state = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
    view->evaluateJavaScript(script, [state](const QVariant &v) {
        state->second = v;
        state->first = true;
    });
    TestSupport::waitForPage([state] { return state->first; });
    return state->second;
}

// The page shows an element with that id and the form report is in place.
inline bool showsElement(WebView *view, const QString &id) {
    return TestSupport::waitForPage([view, id] {
        return view && !view->isLoading() &&
               query(view, QStringLiteral("(document.getElementById('%1') && window.__lqFormReport) ? 1 : 0").arg(id))
                       .toInt() == 1;
    });
}

inline void tapElement(WebView *view, const QString &id) {
    const QVariantList box = query(view, QStringLiteral("(function(){var r=document.getElementById('%1').getBoundingClientRect();"
                                                        "return [r.left + r.width / 2, r.top + r.height / 2];})()")
                                             .arg(id))
                                 .toList();
    ASSERT_EQ(box.size(), 2);
    QWidget *engine = view->engineView();
    ASSERT_TRUE(engine);
    QWidget *target = engine->focusProxy() ? engine->focusProxy() : engine;
    const QPoint at(int(box[0].toDouble()), int(box[1].toDouble()));
    Finger finger(target);
    finger.press(at);
    finger.move(at);
    finger.release(at);
}

}  // namespace WebPageDriver
