#pragma once

#include <QString>

// A password-reset outcome as a plain record; the reset request hands its result to the screen
// directly, so nothing fills it today.
class LQRetrievePassword {
public:
    int code() const { return m_code; }
    void setCode(int code) { m_code = code; }
    QString message() const { return m_message; }
    void setMessage(const QString &message) { m_message = message; }

private:
    int m_code = 0;
    QString m_message;
};
