/*
 * Implements the common views' shell hooks by forwarding each route to Go2PageUtility, turning
 * absent optional strings into empty QStrings on the way. It also finds the cart button on the
 * main tab bar. install registers one static instance with ViewShellHooks.
 */
#include "shell/ShellViewHooks.h"

#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"

void ShellViewHooks::go2ProductDetailController(ViewController *from, const QString &hashId,
                                                const QString &pageSource,
                                                const QString &categoryType, bool fromeDetail,
                                                const std::optional<QString> &frome) {
    // An absent frome is passed on as an empty string, so the route cannot tell it from an empty
    // value.
    Go2PageUtility::go2ProductDetailController(from, hashId, pageSource, categoryType,
                                               fromeDetail, frome.value_or(QString()));
}

void ShellViewHooks::go2HomeProductListViewController(ViewController *from, int type,
                                                      const QString &label) {
    Go2PageUtility::go2HomeProductListViewController(from, type, label);
}

void ShellViewHooks::go2MallListController(ViewController *from,
                                           const std::optional<QString> &brandID,
                                           const std::optional<QString> &categoryID,
                                           const std::optional<QString> &functionID,
                                           const std::optional<QString> &navTitle) {
    // Each absent id or title becomes an empty string before forwarding.
    Go2PageUtility::go2MallListController(from, brandID.value_or(QString()),
                                          categoryID.value_or(QString()),
                                          functionID.value_or(QString()),
                                          navTitle.value_or(QString()));
}

void ShellViewHooks::showFlagshipStoreViewController(const QString &storeDomain,
                                                     const std::optional<QString> &brandId,
                                                     ViewController *from) {
    Go2PageUtility::showFlagshipStoreViewController(storeDomain, brandId.value_or(QString()),
                                                    from);
}

void ShellViewHooks::showAdTypeImgUrlViewController(const QString &url, ViewController *from) {
    Go2PageUtility::showAdTypeImgUrlViewController(url, from);
}

void ShellViewHooks::showAdTypeImgViewController(const QString &img, ViewController *from) {
    Go2PageUtility::showAdTypeImgViewController(img, from);
}

// Returns null when the shared delegate, its view controller or its tab bar is missing.
QWidget *ShellViewHooks::cartTabButton() {
    VedUrEroVuzoziva *delegate = VedUrEroVuzoziva::shared();
    if (!delegate || !delegate->mviewController() || !delegate->mviewController()->tabBar())
        return nullptr;
    const QList<Button *> buttons = delegate->mviewController()->tabBar()->buttons();
    // The cart button is found by position as the fourth button. With three or fewer buttons there
    // is none.
    return buttons.size() > 3 ? buttons.at(3) : nullptr;
}

// The static instance lives until exit, so the registered pointer stays valid. Repeated calls
// register the same object again.
void ShellViewHooks::install() {
    static ShellViewHooks hooks;
    ViewShellHooks::registerHooks(&hooks);
}
