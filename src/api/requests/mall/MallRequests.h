/*
 * Declares the mall request actions, each a LanqiBaseAction subclass paired with a delegate
 * interface of its own that has one pure success callback. A screen builds an action with itself
 * as delegate and calls one start method. Later the action's onRequestFinish override calls that
 * interface through the weak LQWeakDelegate field. Besides onRequestFinish, some actions override
 * the base's judgeAnswer and keptData hooks, and one overrides cancelRequest. The product-list and
 * function-list delegates get the answer as a raw QJsonValue, while the other delegates get a
 * parsed model.
 */
#pragma once

// The mall: home blocks, the filtered product list, the category, brand and function
// vocabularies (also kept in the filter store), a product's detail, a flagship store and the
// hot products.

#include <QJsonValue>
#include <optional>

#include "api/LanqiBaseAction.h"
#include "models/LQ_MallBrandListData.h"
#include "models/LQ_MallCategoryListData.h"
#include "models/LQ_MallFlagshipstoreData.h"
#include "models/LQ_MallHomeData.h"
#include "models/LQ_MallProductDetailData.h"
#include "models/LQ_MallProductListData.h"

// The home answer reaches its receiver already parsed into LQ_MallHomeData, unlike the
// product-list and function-list answers.
class RizidUrivHomeActionDelegate {
public:
    // Virtual, so a receiver deleted through this interface still runs its own destructor; every
    // delegate interface in this file has the same one.
    virtual ~RizidUrivHomeActionDelegate() = default;
    virtual void onMallHomeActionSuccessWithData(const LQ_MallHomeData &data) = 0;
};

// "mall/home_v2.json".
class RizidUrivHomeAction : public LanqiBaseAction {
    Q_OBJECT
public:
    // explicit keeps a bare QObject pointer from turning into a request action by implicit
    // conversion.
    explicit RizidUrivHomeAction(QObject *delegate);
    ~RizidUrivHomeAction() override;
    // Reads the receiver back through the weak field, so it reflects whatever setDelegate last
    // stored.
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startMallHomeAction();

protected:
    // Six actions here replace the base's judgement of the answer: home, product list, brand,
    // product detail, flagship store and hot products. The category and function lists keep the
    // base's.
    AnswerUse judgeAnswer() const override;
    // Only four actions override keptData: home, product list, product detail and hot products.
    QJsonValue keptData(const QJsonValue &data) const override;
    void onRequestFinish(const QString &responseText) override;

private:
    // Weak hold on the receiver; each action class declares its own field rather than one being
    // shared through the base.
    LQWeakDelegate m_delegate;
};

// The hot-products delegate gets this same model type already built, whereas a receiver of this
// one must build it from the raw value itself.
class RizidUrivProductListActionDelegate {
public:
    virtual ~RizidUrivProductListActionDelegate() = default;
    // The envelope's "data" as received; wrap it in LQ_MallProductListData.
    virtual void onMallProductListActionSuccessWithData(const QJsonValue &data) = 0;
};

// "mall/filter.json": the filtered mall product list.
class RizidUrivProductListAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit RizidUrivProductListAction(QObject *delegate);
    ~RizidUrivProductListAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // The price-label form: "1-49" ... "800以上" become bounds; answered from the store first.
    void startMallProductListActionWithSearchKeyPrice(
        const std::optional<QString> &searchKey, const std::optional<QString> &sort, const std::optional<QString> &page,
        const std::optional<QString> &rowsPerPage, const std::optional<QString> &brandID,
        const std::optional<QString> &categoryID, const std::optional<QString> &functionID,
        const std::optional<QString> &price);
    // The price-bounds form.
    void startMallProductListActionWithSearchKeyMinPrice(
        const std::optional<QString> &searchKey, const std::optional<QString> &sort, const std::optional<QString> &page,
        const std::optional<QString> &rowsPerPage, const std::optional<QString> &brandID,
        const std::optional<QString> &categoryID, const std::optional<QString> &functionID,
        const std::optional<QString> &minPrice, const std::optional<QString> &maxPrice);

    // The bounds of a price label: {min, max}, each none when not sent.
    static std::pair<std::optional<QString>, std::optional<QString>> priceBounds(const std::optional<QString> &label);

protected:
    // Both hooks are overridden here as for the hot products action, which answers with the same
    // list model.
    AnswerUse judgeAnswer() const override;
    QJsonValue keptData(const QJsonValue &data) const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

// The category action overrides only onRequestFinish, so judging and keeping the answer stay with
// the base.
class RizidUrivCategoryListActionDelegate {
public:
    virtual ~RizidUrivCategoryListActionDelegate() = default;
    virtual void onMallCategoryListActionSuccessWithData(const LQ_MallCategoryListData &data) = 0;
};

// "mall/allcategories.json": every mall category; the model reads the whole envelope.
class RizidUrivCategoryListAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit RizidUrivCategoryListAction(QObject *delegate);
    ~RizidUrivCategoryListAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // Takes no filter or page argument.
    void startMallCategoryListAction();

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

// The brand list arrives parsed into LQ_MallBrandListData.
class RizidUrivBrandListActionDelegate {
public:
    virtual ~RizidUrivBrandListActionDelegate() = default;
    virtual void onMallBrandListActionSuccessWithData(const LQ_MallBrandListData &data) = 0;
};

// "mall/brands.json": every brand by index letter.
class RizidUrivBrandListAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit RizidUrivBrandListAction(QObject *delegate);
    ~RizidUrivBrandListAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startMallBrandListAction();

protected:
    // The brand action judges its answer itself but does not override keptData.
    AnswerUse judgeAnswer() const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

// The interface and its callback are spelled Functio, while the action class is spelled Function.
// A receiver must match the Functio spelling exactly to override the callback.
class RizidUrivFunctioListActionDelegate {
public:
    virtual ~RizidUrivFunctioListActionDelegate() = default;
    // The envelope's "data" as received (an array of functions).
    virtual void onMallFunctioListActionSuccessWithData(const QJsonValue &data) = 0;
};

// "mall/functions.json": every function (efficacy).
class RizidUrivFunctionListAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit RizidUrivFunctionListAction(QObject *delegate);
    ~RizidUrivFunctionListAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // Takes no argument, like the category start.
    void startMallFunctionListAction();

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

// The detail answer reaches its receiver parsed into LQ_MallProductDetailData.
class RizidUrivProductDetailActionDelegate {
public:
    virtual ~RizidUrivProductDetailActionDelegate() = default;
    virtual void onMallProductDetailActionSuccessWithData(const LQ_MallProductDetailData &data) = 0;
};

// "mall/detail.json": one mall product.
class RizidUrivProductDetailAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit RizidUrivProductDetailAction(QObject *delegate);
    ~RizidUrivProductDetailAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // The one product id is passed as an optional text, so the caller may pass none.
    void startMallProductDetailActionWithID(const std::optional<QString> &productID);
    // The only action in this file that overrides cancelRequest.
    void cancelRequest() override;

protected:
    AnswerUse judgeAnswer() const override;
    QJsonValue keptData(const QJsonValue &data) const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

// The only pair in this file named with the LanQi prefix rather than RizidUriv.
class LanQiFlagshipstoreHomeActionDelegate {
public:
    virtual ~LanQiFlagshipstoreHomeActionDelegate() = default;
    virtual void onFlagshipstoreHomeActionSuccessWithData(const LQ_MallFlagshipstoreData &data) = 0;
};

// "mall/flagshipstore.json": a brand's flagship store; the caller gives the fields.
class LanQiFlagshipstoreHomeAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanQiFlagshipstoreHomeAction(QObject *delegate);
    ~LanQiFlagshipstoreHomeAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // The fields arrive as one optional LQFormFields, so a caller may also pass none.
    void startFlagshipstoreHomeAction(const std::optional<LQFormFields> &fields);

protected:
    // Judges its answer itself but keeps data as the base does.
    AnswerUse judgeAnswer() const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

// Receives the same LQ_MallProductListData type that a product-list receiver builds for itself.
class RizidUrivHotProductsActionDelegate {
public:
    virtual ~RizidUrivHotProductsActionDelegate() = default;
    virtual void onMallHotProductsActionSuccessWithData(const LQ_MallProductListData &data) = 0;
};

// "mall/hotproducts.json": 100 hot products per page.
class RizidUrivHotProductsAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit RizidUrivHotProductsAction(QObject *delegate);
    ~RizidUrivHotProductsAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // The page is a plain int, not an optional text like the product list's page, so a caller
    // cannot leave it out.
    void startMallHotProductsAction(int page);

protected:
    AnswerUse judgeAnswer() const override;
    // Overrides keptData like the product list action, which uses the same list model.
    QJsonValue keptData(const QJsonValue &data) const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};
