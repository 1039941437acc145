/*
 * Arms a one-shot timer tied to the reply. When it fires on an unfinished reply, it runs the
 * callback and then aborts the reply.
 */
#include "platform/TransferDeadline.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>

#include "platform/Clock.h"

void TransferDeadline::bound(QNetworkReply *reply, double seconds, std::function<void()> expired) {
    if (!reply || seconds <= 0) return;
    QPointer<QNetworkReply> guarded(reply);
    auto end = [guarded, expired = std::move(expired)] {
        // The reply may be deleted or finished first. After expired runs it is checked again,
        // because the callback may have finished it.
        if (!guarded || guarded->isFinished()) return;
        if (expired) expired();
        if (guarded && !guarded->isFinished()) guarded->abort();
    };
    // Both timers die with the reply.
    if (QCoreApplication::instance() && reply->thread() == QCoreApplication::instance()->thread())
        Timer::scheduled(seconds, false, reply, std::move(end));
    else
        QTimer::singleShot(std::max(0, int(seconds * 1000 + 0.5)), Qt::PreciseTimer, reply, std::move(end));
}
