#pragma once

#include <QObject>

class QNetworkAccessManager;

// The status bar's network activity indicator: a count of the transfers that run; busy while it
// is above 0. Transfers run process-wide, so the count is too.
class NetworkActivity : public QObject {
    Q_OBJECT
public:
    static NetworkActivity &shared();

    void begin();
    void end();
    int count() const { return m_count; }
    bool isBusy() const { return m_count > 0; }

    // A network access manager each of whose transfers counts until it finishes.
    static QNetworkAccessManager *createCountingManager(QObject *parent);

signals:
    void busyChanged(bool busy);

private:
    int m_count = 0;
};
