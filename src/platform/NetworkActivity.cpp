#include "platform/NetworkActivity.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>

namespace {

class CountingManager : public QNetworkAccessManager {
public:
    explicit CountingManager(QObject *parent) : QNetworkAccessManager(parent) {
        // The manager tells each reply's end once, also for an aborted transfer: one
        // connection for all of them rather than one a transfer.
        connect(this, &QNetworkAccessManager::finished, &NetworkActivity::shared(), &NetworkActivity::end);
    }

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override {
        QNetworkReply *reply = QNetworkAccessManager::createRequest(op, request, data);
        NetworkActivity::shared().begin();
        return reply;
    }
};

}  // namespace

NetworkActivity &NetworkActivity::shared() {
    // Lives as long as the process, on the main thread whichever thread asks first: made on a
    // worker that then ends, it would take no queued count and the window would never spin again.
    static NetworkActivity *activity = [] {
        auto *made = new NetworkActivity;
        if (QCoreApplication *app = QCoreApplication::instance())
            made->moveToThread(app->thread());
        return made;
    }();
    return *activity;
}

void NetworkActivity::begin() {
    // Counted on the main thread, where the window shows it.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, &NetworkActivity::begin, Qt::QueuedConnection);
        return;
    }
    if (++m_count == 1) emit busyChanged(true);
}

void NetworkActivity::end() {
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, &NetworkActivity::end, Qt::QueuedConnection);
        return;
    }
    if (m_count == 0) return;
    if (--m_count == 0) emit busyChanged(false);
}

QNetworkAccessManager *NetworkActivity::createCountingManager(QObject *parent) { return new CountingManager(parent); }
