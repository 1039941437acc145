/*
 * Declares the shell's implementation of ViewShellHooks: navigation overrides that forward to the
 * router, a lookup of the cart tab button, and a static install that registers a single shared
 * instance.
 */
#pragma once

#include "views/ViewShellHooks.h"

// What the common views ask of the shell: the router's routes and the cart tab button.
class ShellViewHooks : public ViewShellHooks {
public:
    // The optional strings follow the base interface; the implementation collapses absent values
    // to empty strings.
    void go2ProductDetailController(ViewController *from, const QString &hashId,
                                    const QString &pageSource, const QString &categoryType,
                                    bool fromeDetail, const std::optional<QString> &frome) override;
    void go2HomeProductListViewController(ViewController *from, int type,
                                          const QString &label) override;
    void go2MallListController(ViewController *from, const std::optional<QString> &brandID,
                               const std::optional<QString> &categoryID,
                               const std::optional<QString> &functionID,
                               const std::optional<QString> &navTitle) override;
    void showFlagshipStoreViewController(const QString &storeDomain,
                                         const std::optional<QString> &brandId,
                                         ViewController *from) override;
    void showAdTypeImgUrlViewController(const QString &url, ViewController *from) override;
    void showAdTypeImgViewController(const QString &img, ViewController *from) override;
    // May return null, so callers check the result before using the button.
    QWidget *cartTabButton() override;

    // Registers one process-wide instance with the common views.
    static void install();
};
