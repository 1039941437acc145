#pragma once

#include <QObject>

#include "api/requests/payment/PaymentRequests.h"
#include "platform/NotificationCenter.h"

// Counts the announcements, while it lives, that an accepted payment took from the balance.
class BalanceSpentCount {
public:
    BalanceSpentCount() {
        NotificationCenter::defaultCenter().addObserver(&m_observer, kBalanceSpentNotification,
                                                        [this](const Notification &) { ++m_posts; });
    }
    int posts() const { return m_posts; }

private:
    QObject m_observer;
    int m_posts = 0;
};
