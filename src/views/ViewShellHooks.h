#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class ViewController;

// What the common views ask of the application shell, which is built on top of them: the
// page router's routes that the element router opens, and the tab bar's cart button that the
// add-to-cart flight aims at. The shell registers its implementation at start-up; tests
// register a recording fake. Without a registration every route does nothing.
class ViewShellHooks {
public:
    virtual ~ViewShellHooks() = default;

    // Go2PageUtility's routes; each pushes a new screen, animated, on from's navigation stack.
    virtual void go2ProductDetailController(ViewController *from, const QString &hashId,
                                            const QString &pageSource, const QString &categoryType,
                                            bool fromeDetail,
                                            const std::optional<QString> &frome) = 0;
    // type: 0 deals, 1 mall products.
    virtual void go2HomeProductListViewController(ViewController *from, int type,
                                                  const QString &label) = 0;
    virtual void go2MallListController(ViewController *from, const std::optional<QString> &brandID,
                                       const std::optional<QString> &categoryID,
                                       const std::optional<QString> &functionID,
                                       const std::optional<QString> &navTitle) = 0;
    virtual void showFlagshipStoreViewController(const QString &storeDomain,
                                                 const std::optional<QString> &brandId,
                                                 ViewController *from) = 0;
    virtual void showAdTypeImgUrlViewController(const QString &url, ViewController *from) = 0;
    virtual void showAdTypeImgViewController(const QString &img, ViewController *from) = 0;

    // The main tab bar's cart button (the bounce runs on it), or null when there is none.
    virtual QWidget *cartTabButton() { return nullptr; }

    // The registered hooks, or null. The shell keeps ownership and unregisters (null) on exit.
    static ViewShellHooks *current();
    static void registerHooks(ViewShellHooks *hooks);
};
