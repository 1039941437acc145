#pragma once

#include <QRecursiveMutex>
#include <QString>
#include <QVariantMap>
#include <atomic>
#include <memory>

#include "foundation/YK_BaseData.h"

// The one shopper's record: login cookies, the login test's parts, an account snapshot and
// two settings flags. Its fields may be set and saved from the request threads as well as the
// main thread, so every field access and every save's copy is taken under one lock.
class YKUserDataInfo : public YK_BaseData {
    Q_OBJECT
    Q_PROPERTY(QString mname READ mname WRITE setMname)
    Q_PROPERTY(QString memail READ memail WRITE setMemail)
    Q_PROPERTY(QString mpassword READ mpassword WRITE setMpassword)
    Q_PROPERTY(QString maccount READ maccount WRITE setMaccount)
    Q_PROPERTY(QString mnickname READ mnickname WRITE setMnickname)
    Q_PROPERTY(QString mtk READ mtk WRITE setMtk)
    Q_PROPERTY(QString mid READ mid WRITE setMid)
    Q_PROPERTY(QString mprivilege READ mprivilege WRITE setMprivilege)
    Q_PROPERTY(QString mbalance READ mbalance WRITE setMbalance)
    Q_PROPERTY(QString mavatar READ mavatar WRITE setMavatar)
    Q_PROPERTY(QString mphpsessid READ mphpsessid WRITE setMphpsessid)
    Q_PROPERTY(QString mjhc READ mjhc WRITE setMjhc)
    Q_PROPERTY(bool muserstatus READ muserstatus WRITE setMuserstatus)
    Q_PROPERTY(bool mautoshare READ mautoshare WRITE setMautoshare)
    Q_PROPERTY(bool mautoinceptmessage READ mautoinceptmessage WRITE setMautoinceptmessage)

public:
    explicit YKUserDataInfo(QObject *parent = nullptr);

    QString mname() const;
    QString memail() const;
    // The password is never kept: the field exists for the record's shape and stays empty.
    QString mpassword() const;
    QString maccount() const;
    QString mnickname() const;
    QString mtk() const;
    QString mid() const;
    QString mprivilege() const;
    QString mbalance() const;
    QString mavatar() const;
    QString mphpsessid() const;
    QString mjhc() const;
    bool muserstatus() const;
    bool mautoshare() const;
    bool mautoinceptmessage() const;

    void setMname(const QString &value);
    void setMemail(const QString &value);
    void setMpassword(const QString &value);  // ignored
    void setMaccount(const QString &value);
    void setMnickname(const QString &value);
    void setMtk(const QString &value);
    void setMid(const QString &value);
    void setMprivilege(const QString &value);
    void setMbalance(const QString &value);
    void setMavatar(const QString &value);
    void setMphpsessid(const QString &value);
    void setMjhc(const QString &value);
    void setMuserstatus(bool value);
    void setMautoshare(bool value);
    void setMautoinceptmessage(bool value);

    // maccount and mtk set and not empty, and muserstatus.
    bool isUserLogin() const;

    // Pictures may load now: "picopen" absent or "1", else only on Wi-Fi.
    bool isOpenPic() const;
    bool isShowPicture2Gor3G() const;
    void setOpenPic(int open);

    // The clean-ups of the request layer's error "506" (eleven fields) and of the settings
    // screen's logout (the same without mjhc). Both save afterwards.
    void clearForSessionError();
    void clearForLogout();

    // Moves on whenever a field changes, and no two records share one: whoever builds
    // something from the fields may keep it while the stamp stays the same. Read the stamp
    // before the fields.
    quint64 changeStamp() const { return m_stamp.load(std::memory_order_acquire); }

protected:
    QVariantMap snapshot() const override;

private:
    QString text(const QString YKUserDataInfo::*field) const;
    void setText(QString YKUserDataInfo::*field, const QString &value);
    void changed();

    mutable QRecursiveMutex m_mutex;
    QString m_name, m_email, m_account, m_nickname, m_tk, m_id, m_privilege, m_balance, m_avatar,
        m_phpsessid, m_jhc;
    bool m_userstatus = false;
    bool m_autoshare = false;
    bool m_autoinceptmessage = false;
    std::atomic<quint64> m_stamp;
};

// Owns the one user record, loaded from the store on first use.
class YKUserInfoUtility {
public:
    static std::shared_ptr<YKUserInfoUtility> shareData();
    static bool isUserLogin();

    YKUserDataInfo *m_userDataInfo() const { return m_record.get(); }

    // Posts "YK_LOGIN_SUCCESS" when the login test passes / "YK_LOGIN_OUT" when it fails.
    void NotifyLogin() const;
    void NotifyLogout() const;

    YKUserInfoUtility();

private:
    std::shared_ptr<YKUserDataInfo> m_record;
};
