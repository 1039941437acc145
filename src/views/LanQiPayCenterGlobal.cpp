/*
 * Creates the process-wide instance on the first call. A mutex ensures concurrent first calls
 * create only one instance.
 */
#include "views/LanQiPayCenterGlobal.h"

#include <QMutex>
#include <QMutexLocker>

LanQiPayCenterGlobal *LanQiPayCenterGlobal::GetInstance() {
    static QMutex lock;
    static LanQiPayCenterGlobal *instance = nullptr;
    QMutexLocker locker(&lock);
    if (!instance) instance = new LanQiPayCenterGlobal;
    return instance;
}
