#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "models/LQ_DealProductData.h"
#include "models/LQ_MallProductDetailData.h"

// What the whole process shares: the main window, the product the detail is showing and the
// count of process starts ("SelfAppStartTimes").
class DataWorld {
public:
    // The one holder, made on first use under a lock; making it counts a start.
    static DataWorld &shareData();
    // Drops the holder so the next shareData() makes a new one (a new app container, tests).
    static void reset();

    // "SelfAppStartTimes" + 1, stored.
    void DealAppStartTimes();
    int getAppStartTimes() const;
    void setAppStartTimes(int times);
    // The first-install hook; nothing to do yet.
    void DealWithFirstInstall() {}

    QWidget *mainWindow() const { return m_mainWindow; }
    void setMainWindow(QWidget *window) { m_mainWindow = window; }

    static QString getResourcePath(const QString &name);

    std::shared_ptr<LQ_DealProductData> m_curDealProduct() const { return m_dealProduct; }
    void setM_curDealProduct(std::shared_ptr<LQ_DealProductData> product) {
        m_dealProduct = std::move(product);
    }
    std::shared_ptr<LQ_MallProductDetailData> m_curMallProduct() const { return m_mallProduct; }
    void setM_curMallProduct(std::shared_ptr<LQ_MallProductDetailData> product) {
        m_mallProduct = std::move(product);
    }

    DataWorld(const DataWorld &) = delete;
    DataWorld &operator=(const DataWorld &) = delete;

private:
    DataWorld();

    QPointer<QWidget> m_mainWindow;
    std::shared_ptr<LQ_DealProductData> m_dealProduct;
    std::shared_ptr<LQ_MallProductDetailData> m_mallProduct;
};
