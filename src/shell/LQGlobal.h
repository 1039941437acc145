#pragma once

#include <QObject>
#include <QStringList>

// The process's network status (0 none, 1 cellular, 2 Wi-Fi; 2 until the first change is
// reported) and the common mail domains offered under e-mail fields.
class LQGlobal : public QObject {
    Q_OBJECT
public:
    static LQGlobal &sharedGlobal();
    // Drops the holder (a new app container, tests).
    static void reset();

    int currentNetworkStatus() const { return m_status; }
    void setCurrentNetworkStatus(int status);
    QStringList emailArray() const { return m_emailArray; }
    void setEmailArray(const QStringList &domains) { m_emailArray = domains; }

    // Re-reads the system's reachability; called on every change it reports.
    void networkStatusChanged();

private:
    LQGlobal();
    // Starts following the system's reachability.
    void watchReachability();
    // Waits for the first painted frame.
    bool eventFilter(QObject *watched, QEvent *event) override;

    int m_status = 2;
    QStringList m_emailArray;
};
