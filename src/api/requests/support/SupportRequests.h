#pragma once

// Support functions: help-centre pages, the version check, the push device token, feedback,
// the launch report and crash-report upload, and the recommended apps.

#include <optional>

#include "api/LanqiBaseAction.h"
#include "models/LQ_BaseData.h"
#include "models/LQ_GetHelpData.h"
#include "models/LQ_OtherSoft.h"
#include "models/LQ_UpdateData.h"

class LanqiGetHelpActionDelegate {
public:
    virtual ~LanqiGetHelpActionDelegate() = default;
    virtual void onGetHelpActionSuccessWithData(const LQ_GetHelpData &data) = 0;
};

// "help_center/get_page.json" with the page "label"; an empty label is refused (stopLoading).
class LanqiGetHelpAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiGetHelpAction(QObject *delegate);
    ~LanqiGetHelpAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startGetHelper(const std::optional<QString> &label);

protected:
    AnswerUse judgeAnswer() const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiGetAboutActionDelegate {
public:
    virtual ~LanqiGetAboutActionDelegate() = default;
    virtual void onGetAboutActionSuccessWithData(const LQ_GetHelpData &data) = 0;
};

// The "about us" page of the help centre.
class lanqiAboutAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit lanqiAboutAction(QObject *delegate);
    ~lanqiAboutAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startGetAbout(const std::optional<QString> &label);

protected:
    AnswerUse judgeAnswer() const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiGetSeverActionDelegate {
public:
    virtual ~LanqiGetSeverActionDelegate() = default;
    virtual void onGetSeverActionSuccessWithData(const LQ_GetHelpData &data) = 0;
};

// The terms-of-service page of the help centre.
class LanqiSeverAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiSeverAction(QObject *delegate);
    ~LanqiSeverAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startGetSever(const std::optional<QString> &label);

protected:
    AnswerUse judgeAnswer() const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiUpdateActionDelegate {
public:
    virtual ~LanqiUpdateActionDelegate() = default;
    virtual void onUpdateActionSuccessWithData(const LQ_UpdateData &data, const QString &message) = 0;
};

// "account/check_for_update.json". The argument is the RequestErrorAble flag: 0 checks
// silently, 1 reports failures. May be started from any thread; the start itself runs on the
// main thread, which owns the request.
class LanqiUpdateAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiUpdateAction(QObject *delegate);
    ~LanqiUpdateAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startUpdateAction(int requestErrorAble);

protected:
    AnswerUse judgeAnswer() const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiDeviceTokenActionDelegate {
public:
    virtual ~LanqiDeviceTokenActionDelegate() = default;
    virtual void onDeviceTokenActionSuccess() = 0;
};

// "account/save_device_token.json"; silent, and answered after every reply.
class LanqiDeviceTokenAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiDeviceTokenAction(QObject *delegate);
    ~LanqiDeviceTokenAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startDeviceTokenActionWithToken(const std::optional<QString> &token);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanQiUserFeedBackActionDelegate {
public:
    virtual ~LanQiUserFeedBackActionDelegate() = default;
    virtual void OnSuccessUserFeedBack() = 0;
};

// "account/feedback.json": type "app_soft", "app_logistics", "app_commodity", "app_returns" or
// "app_other". Success only on result "1": a refused feedback is not reported as sent.
class LanQiUserFeedBackAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanQiUserFeedBackAction(QObject *delegate);
    ~LanQiUserFeedBackAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startRequestUserFeedBack(const std::optional<QString> &comments, const std::optional<QString> &contact,
                                  const std::optional<QString> &type);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiStartLogActionDelegate {
public:
    virtual ~LanqiStartLogActionDelegate() = default;
    virtual void onStartLogActionSuccessWithData(const LQ_ResBaseData &data) = 0;
};

// "tracker/launch.json": the number of this launch. The user default "sendlog" counts the
// launch reports the server accepted. May be started from any thread (see LanqiUpdateAction).
class LanqiLogAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiLogAction(QObject *delegate);
    ~LanqiLogAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    int inttimes() const { return m_inttimes; }

    // An empty launch number is refused (stopLoading).
    void startLog(const std::optional<QString> &launchTimes);
    // Resends after a failure, at most four times per object.
    void startLogFailed();

    // "1" when "sendlog" is absent, else its integer value plus 1.
    static QString nextLaunchNumber();
    // Writes nextLaunchNumber() to "sendlog" and synchronises: after an accepted report.
    static void recordAcceptedLaunch();

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
    int m_inttimes = 0;
};

class LQSendErrLogRequestDelegate {
public:
    virtual ~LQSendErrLogRequestDelegate() = default;
};

// "tracker/error.json": uploads the crash report "CrashException.txt" of the documents folder
// ("crashtime", "crashclient_v" and the whole text). The file is deleted once the server took
// it (result "1"); a refused or failed upload keeps it for the next try. The text goes as the
// crash capture wrote it; nothing is added to it.
class LQSendErrLogRequest : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LQSendErrLogRequest(QObject *delegate);
    ~LQSendErrLogRequest() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    static QString crashReportPath();
    // Sends nothing when there is no crash report.
    void startSendErrLogRequest();
    void cancelRequest() override;

    // A readable name for a hardware machine name ("iPhone3,1" gives "iPhone 4").
    static QString deviceString(const QString &machine);

protected:
    void onRequestFinish(const QString &responseText) override;
    void onRequestFailed(const QString &text) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiStartSoftActionDelegate {
public:
    virtual ~LanqiStartSoftActionDelegate() = default;
    virtual void onStartSoftActionSuccessWithData(const LQ_OtherSoft &data) = 0;
};

// "poster/friend_link.json": the recommended apps, all in one page.
class LanqiSoftAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiSoftAction(QObject *delegate);
    ~LanqiSoftAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startOtherSoft();

protected:
    AnswerUse judgeAnswer() const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};
