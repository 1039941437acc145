#pragma once

// The one fact the paying screens (checkout, lottery) and the phone-check screens (account)
// share: a phone check that a payment asked for has just succeeded, so the payment is to be
// sent again. One instance per process, never released.
class LanQiPayCenterGlobal {
public:
    static LanQiPayCenterGlobal *GetInstance();

    // 1: a payment's phone check succeeded and the payment waits to be resent; 0: nothing.
    int isVerifyMobileSucc() const { return m_isVerifyMobileSucc; }
    void setIsVerifyMobileSucc(int value) { m_isVerifyMobileSucc = value; }

private:
    LanQiPayCenterGlobal() = default;
    int m_isVerifyMobileSucc = 0;
};
