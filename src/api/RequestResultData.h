/*
 * Holds the outcome of one request as plain fields, each paired with a getter, a setter and a Qt
 * property. Code that walks the meta-object can therefore read and write all six by name, and
 * isSuccess is the one value worked out from them.
 */
#pragma once

#include <QString>
#include <memory>

#include "foundation/YK_BaseData.h"

// The outcome of one request as a storable record. Kept for its columns: the request base
// reports outcomes through error values instead.
class RequestResultData : public YK_BaseData {
    Q_OBJECT
    Q_PROPERTY(QString mstate READ mstate WRITE setMstate)
    Q_PROPERTY(QString mmsg READ mmsg WRITE setMmsg)
    Q_PROPERTY(int merror_Code READ merror_Code WRITE setMerror_Code)
    Q_PROPERTY(bool mNoShowTip READ mNoShowTip WRITE setMNoShowTip)
    Q_PROPERTY(bool mNoShowSystemTip READ mNoShowSystemTip WRITE setMNoShowSystemTip)
    Q_PROPERTY(int mSelectConfirm READ mSelectConfirm WRITE setMSelectConfirm)

public:
    explicit RequestResultData(QObject *parent = nullptr) : YK_BaseData(parent) {}
    // Gives the caller sole ownership of a record made without a QObject parent.
    static std::unique_ptr<RequestResultData> CreateInstance() { return std::make_unique<RequestResultData>(); }

    // "1" exactly.
    bool isSuccess() const { return m_state == QLatin1String("1"); }

    // The state is kept as raw text. isSuccess compares it exactly, so " 1", "01" or "true" all
    // read as failure.
    QString mstate() const { return m_state; }
    void setMstate(const QString &value) { m_state = value; }
    QString mmsg() const { return m_msg; }
    void setMmsg(const QString &value) { m_msg = value; }
    int merror_Code() const { return m_errorCode; }
    void setMerror_Code(int value) { m_errorCode = value; }
    bool mNoShowTip() const { return m_noShowTip; }
    void setMNoShowTip(bool value) { m_noShowTip = value; }
    bool mNoShowSystemTip() const { return m_noShowSystemTip; }
    void setMNoShowSystemTip(bool value) { m_noShowSystemTip = value; }
    int mSelectConfirm() const { return m_selectConfirm; }
    void setMSelectConfirm(int value) { m_selectConfirm = value; }

private:
    // Stays empty until setMstate runs, so a freshly made record is never a success.
    QString m_state;
    QString m_msg;
    // A new record has error code zero and both no-show flags off.
    int m_errorCode = 0;
    bool m_noShowTip = false;
    bool m_noShowSystemTip = false;
    [[maybe_unused]] int m_confirm = 0;  // no accessor: nothing reads or writes it
    int m_selectConfirm = 0;
};
