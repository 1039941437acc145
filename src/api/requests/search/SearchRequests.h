#pragma once

// Search panels and the brand-sale tab: hot search keywords, keyword search (and the products
// a cash coupon may buy), typed-ahead suggestions, the panels' hot keys, the brand sales and
// the products of one brand sale.

#include <QJsonValue>
#include <optional>

#include "api/LanqiBaseAction.h"
#include "models/LQPopDiscountDetailList.h"
#include "models/LQPopDiscountList.h"
#include "models/LQSearchListData.h"
#include "models/LQ_ConfigHotKeyListData.h"

class LQSearchKeyWordsRequestDelegate {
public:
    virtual ~LQSearchKeyWordsRequestDelegate() = default;
    // Always none: the keywords are in the user defaults "kLQSearchKeyWords_*".
    virtual void onLQSearchKeyWordsRequestDelegateSuccessWithData(const QJsonValue &data) = 0;
};

// "search/keywords.json": stores the hot keywords in the user defaults, whatever the result.
class LQSearchKeyWordsRequest : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LQSearchKeyWordsRequest(QObject *delegate);
    ~LQSearchKeyWordsRequest() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startSearchKeyWordsRequest();
    void cancelRequest() override;

protected:
    void onRequestFinish(const QString &responseText) override;
    void onRequestFailed(const QString &text) override;

private:
    LQWeakDelegate m_delegate;
};

class LQSearchDataRequestRequestDelegate {
public:
    virtual ~LQSearchDataRequestRequestDelegate() = default;
    virtual void onLQSearchDataRequestSuccessWithData(const LQSearchListData &data) = 0;
};

// "search/data.json" (keyword search) or "promo_cards/allow_product_list.json" (a coupon's
// products).
class LQSearchDataRequest : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LQSearchDataRequest(QObject *delegate);
    ~LQSearchDataRequest() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startSearchDataRequestWithSearchKey(const std::optional<QString> &searchKey, const std::optional<QString> &sort,
                                             const std::optional<QString> &page,
                                             const std::optional<QString> &rowsPerPage);
    void startSearchDataRequestForCashCoupon(const std::optional<QString> &scopeID, const std::optional<QString> &sort,
                                             const std::optional<QString> &page,
                                             const std::optional<QString> &rowsPerPage);
    void cancelRequest() override;

protected:
    AnswerUse judgeAnswer() const override;
    QJsonValue keptData(const QJsonValue &data) const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LQSearchSuggestionRequestRequestDelegate {
public:
    virtual ~LQSearchSuggestionRequestRequestDelegate() = default;
    // The array of suggestion texts.
    virtual void onLQSearchSuggestionRequestSuccessWithData(const QJsonValue &suggestions) = 0;
    // Any other completed answer: the whole envelope (none when the body did not parse).
    virtual void onLQSearchSuggestionRequestFailedWithData(const QJsonValue &envelope) {}
    virtual void onLQSearchSuggestionRequestFailedWithData() {}
};

// "search/suggestion.json": typed-ahead suggestions; errors reach only its own callbacks.
class LQSearchSuggestionRequest : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LQSearchSuggestionRequest(QObject *delegate);
    ~LQSearchSuggestionRequest() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startSearchSuggestionRequestWithSearchKey(const std::optional<QString> &searchKey);
    void cancelRequest() override;

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LQHotKeysListRequestDelegate {
public:
    virtual ~LQHotKeysListRequestDelegate() = default;
    virtual void onLQHotKeysListRequestDelegateSuccessWithData(const LQ_ConfigHotKeyListData &data) = 0;
};

// "config/list.json": the hot keys of the filter panels.
class LQHotKeysListRequest : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LQHotKeysListRequest(QObject *delegate);
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startHotKeysListRequest();

protected:
    AnswerUse judgeAnswer() const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LQPopDiscountRequestDelegate {
public:
    virtual ~LQPopDiscountRequestDelegate() = default;
    virtual void requestPopDiscountSuccess(const LQPopDiscountList &data) = 0;
};

// "pop/home.json": the brand sales, of one type or all.
class LQPopDiscountRequest : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LQPopDiscountRequest(QObject *delegate);
    ~LQPopDiscountRequest() override;
    QObject *actionDelegate() const { return m_actionDelegate.object(); }
    void setActionDelegate(QObject *delegate) { m_actionDelegate = delegate; }

    // Cache first; fromNetwork (a pull-to-refresh) skips the stored answer, which still
    // stands in after a failed transfer.
    void startPopDiscountRequestWithTypeID(const QJsonValue &typeID, bool fromNetwork = false);

protected:
    AnswerUse judgeAnswer() const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_actionDelegate;
};

class LQPopDiscountDetailRequestDelegate {
public:
    virtual ~LQPopDiscountDetailRequestDelegate() = default;
    virtual void requestPopDiscountDetailSuccess(const LQPopDiscountDetailList &data) = 0;
};

// "pop/list.json": the products of one brand sale.
class LQPopDiscountDetailRequest : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LQPopDiscountDetailRequest(QObject *delegate);
    ~LQPopDiscountDetailRequest() override;
    QObject *actionDelegate() const { return m_actionDelegate.object(); }
    void setActionDelegate(QObject *delegate) { m_actionDelegate = delegate; }

    // Ordered fields "partner_id", "page", "rows_per_page", "sort", ending at the first none.
    void startPopDiscountDetailRequestWithId(const std::optional<QString> &partnerID,
                                             const std::optional<QString> &sort, const std::optional<QString> &page,
                                             const std::optional<QString> &rowsPerPage);

protected:
    AnswerUse judgeAnswer() const override;
    QJsonValue keptData(const QJsonValue &data) const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_actionDelegate;
};
