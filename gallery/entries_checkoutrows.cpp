// Gallery entries of the checkout rows and their screens: the payment, address and cart rows in
// their states, the use-coupon screen with its three sections, pay again with and without the
// balance row, and the low-price exchange list and strip.
#include <QJsonArray>
#include <QJsonObject>

#include "Gallery.h"
#include "checkout/LanQiUseCouponViewController.h"
#include "checkout/LanqiOrderRepayViewController.h"
#include "checkout/PayCenterCells.h"
#include "checkout/ShopCarCells.h"
#include "checkout/ShopCartGiftItemsViewController.h"
#include "foundation/YKUserDataInfo.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Color.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"
#include "views/Buttons.h"
#include "views/Controls.h"
#include "views/Labels.h"

namespace {

VedUrEroVuzoziva *loggedInShop(Window &window, const GalleryContext &context) {
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    auto *record = YKUserInfoUtility::shareData()->m_userDataInfo();
    record->setMaccount(QStringLiteral("shopper"));
    record->setMtk(QStringLiteral("gallery"));
    record->setMuserstatus(true);
    context.waitUntil([app] { return Gallery::homeScreen(app) != nullptr; });
    return app;
}

ViewController *pushOnHome(VedUrEroVuzoziva *app, const QString &className,
                           const QVariantMap &values) {
    NavigationController *nav = app->mviewController()->navigationControllerAt(0);
    ViewController *screen = ScreenRegistry::make(className, values);
    if (nav) nav->pushViewController(screen, false);
    return screen;
}

QString originCheckoutrows(const GalleryContext &context) {
    const QUrl base = context.apiBase;
    return base.isEmpty()
               ? QString()
               : QStringLiteral("%1://%2:%3").arg(base.scheme(), base.host()).arg(base.port());
}

QJsonObject payShow(const QString &balance) {
    return QJsonObject{
        {"is_balance_payment", "0"},
        {"order_id", "T202612110007"},
        {"balance", balance},
        {"total_price", "128.00"},
        {"address",
         QJsonObject{{"receiver_name", QStringLiteral("李明")},
                     {"address", QStringLiteral("北京-北京市-朝阳区 建国路88号2单元501")},
                     {"mobile", "13911112222"}}}};
}

QVariantList giftGroups(const GalleryContext &context) {
    const QString o = originCheckoutrows(context);
    auto offer = [&o](const char *id, const QString &name, const char *price,
                      const char *original) {
        return QJsonObject{{"short_name", name},
                           {"discounted_price", price},
                           {"original_price", original},
                           {"hash_id", id},
                           {"img", o + "/img/gift_" + id + "_300x300.png"},
                           {"sku_no", QStringLiteral("SKU_%1").arg(id)}};
    };
    return {
        QJsonObject{
            {"title", QStringLiteral("加9.9元换购")},
            {"deals",
             QJsonArray{offer("hg8001", QStringLiteral("水漾补水喷雾 50ml"), "9.90", "59.00"),
                        offer("hg8002", QStringLiteral("花间集玫瑰纯露 30ml"), "9.90", "39.00")}}},
        QJsonObject{{"title", QStringLiteral("满299元加19.9元换购")},
                    {"deals", QJsonArray{offer("hg8003", QStringLiteral("雪肌坊美白面膜 5片装"),
                                               "19.90", "99.00")}}},
        QJsonObject{{"title", QStringLiteral("满399元换购")}}};
}

// A grey page holding rows stacked from the top, each at its own height.
class RowPage {
public:
    explicit RowPage(Window &window) : m_page(new QWidget(&window)) {
        m_page->setGeometry(window.rect());
        View::setBackgroundColor(m_page, Color::rgb(236, 236, 236));
        m_page->show();
    }
    void caption(const QString &text) {
        auto *label = new Label(m_page);
        label->setText(text);
        label->setTextColor(Color::rgb(119, 119, 119));
        View::setFrame(label, QRectF(10, m_y, 300, 18));
        label->show();
        m_y += 20;
    }
    template <class Row>
    Row *add(Row *row, qreal height = -1) {
        row->setParent(m_page);
        const qreal h = height > 0 ? height : row->height();
        View::setFrame(row, QRectF(0, m_y, 320, h));
        row->show();
        m_y += h + 6;
        return row;
    }

private:
    QWidget *m_page;
    qreal m_y = 24;
};

}  // namespace

LANQI_GALLERY_ENTRY("checkoutrows_payment_rows", [](Window &window, const GalleryContext &) {
    RowPage page(window);
    page.caption(QStringLiteral("支付方式行（选中 / 未选）"));
    for (int chosen : {1, 0}) {
        auto *style = new LanQiPayStyleCell;
        style->standardImageView()->setImage(
            Bundle::imageNamed(chosen ? QStringLiteral("AliPayApp") : QStringLiteral("Alipay")));
        style->label()->setText(chosen ? QStringLiteral("支付宝客户端支付")
                                       : QStringLiteral("支付宝网页支付"));
        style->imageview()->setImage(Bundle::imageNamed(chosen ? QStringLiteral("CheckBoxChecked")
                                                               : QStringLiteral("CheckBox")));
        page.add(style, 57);
    }
    page.caption(QStringLiteral("现金券行（按下时）"));
    auto *coupon = page.add(new LanQiPayCenterCouponCell, 39);
    coupon->setSelected(true);
    page.caption(QStringLiteral("余额开关行"));
    auto *balance =
        createCell<LQUseLanqiBalanceCell>(QStringLiteral("b"), QRectF(0, 0, 320, 52), 1);
    balance->titleLabel()->setText(
        QStringLiteral("使用蓝琪余额支付52.50元，剩余75.50元用以下方式支付"));
    balance->customSwitch();
    page.add(balance, 52);
    page.caption(QStringLiteral("订单汇总行"));
    auto *summary = new LanQiPayCenterSummaryCell;
    summary->labelTotalPrice()->setText(QStringLiteral("267元"));
    summary->labelDeliveryFee()->setText(QStringLiteral("10元"));
    summary->labelDeliveryFeeReduce()->setText(QStringLiteral("-10元"));
    summary->labelBalance()->setText(QStringLiteral("-52.50元"));
    summary->labelUsedCoupon()->setText(QStringLiteral("-20元"));
    summary->labelTotalReduceAmount()->setText(QStringLiteral("82.50元"));
    summary->labelTotalAmount()->setText(QStringLiteral("194.50元"));
    page.add(summary);
});

// The combined row in its three set-ups: no balance, part, all by the balance.
LANQI_GALLERY_ENTRY("checkoutrows_balance_pay_rows", [](Window &window, const GalleryContext &) {
    RowPage page(window);
    const struct {
        const char *caption;
        float balance;
    } rows[] = {{"没有余额", 0}, {"余额不足", 30}, {"余额足够", 300}};
    for (const auto &r : rows) {
        page.caption(QString::fromUtf8(r.caption));
        auto *row = new LanQi_BlancePayCell;
        row->setInfo(true, false, true, r.balance, 100);
        page.add(row, r.balance == 0 ? 163 : r.balance >= 100 ? 95 : 200);
    }
});

LANQI_GALLERY_ENTRY("checkoutrows_address_and_delivery_rows", [](Window &window,
                                                                 const GalleryContext &) {
    RowPage page(window);
    page.caption(QStringLiteral("收货地址行：已有地址 / 没有地址"));
    for (int kind = 0; kind < 2; ++kind) {
        auto *row = new LanQiPayCenterAddressCell;
        row->addressTB()->setText(kind == 1
                                      ? QStringLiteral("请先填写收货人信息")
                                      : QStringLiteral("上海-上海市-浦东新区 世纪大道100号8楼"));
        row->mobileTB()->setText(kind == 1 ? QString() : QStringLiteral("王小琪 13800138000"));
        row->updateUI();
        page.add(row);
    }
    page.caption(QStringLiteral("配送方式行：普通 / EMS"));
    page.add(new LanQiEmsCell);
    auto *ems = page.add(new LanQiEmsCell);
    ems->selectEMS();
    page.caption(QStringLiteral("订单商品与订单标题"));
    const QJsonArray items{
        QJsonObject{{"item_short_name", QStringLiteral("水漾玻尿酸补水面膜")},
                    {"attribute", QStringLiteral("10片装")},
                    {"quantity", "2"},
                    {"item_total_amount", "178.00"}},
        QJsonObject{{"item_short_name", QStringLiteral("木兰丝绒哑光口红，持久不脱色滋润型")},
                    {"attribute", QStringLiteral("#05 枫叶红")},
                    {"quantity", "1"},
                    {"item_total_amount", "59.00"}}};
    const LQ_CartDetailData order(QJsonValue(QJsonObject{{"item_details", items}}));
    auto *bar = new LQOrderSectionHeaderView(QRectF(10, 0, 300, 30));
    bar->setTitleLabelText(QStringLiteral("订单1"));
    bar->setSubTitleLabelText(QStringLiteral("蓝琪自营发货(包邮)"));
    auto *barRow = new QWidget;
    bar->setParent(barRow);
    page.add(barRow, 30);
    auto *holder = new QWidget;
    View::setBackgroundColor(holder, Color::whiteColor());
    auto *list =
        new LanQiProductView(QRectF(10, 0, 300, LanQiProductView::heightForOrder(order)), holder);
    list->buildView(order);
    page.add(holder, LanQiProductView::heightForOrder(order));
});

LANQI_GALLERY_ENTRY("checkoutrows_cart_rows", [](Window &window, const GalleryContext &) {
    RowPage page(window);
    page.caption(QStringLiteral("购物车商品行：普通 / 换购"));
    for (int redeem = 0; redeem < 2; ++redeem) {
        auto *row = new LanQiCartProductCell;
        row->createOrangeCornerRadiusLabel();
        row->imageViewProduct()->setImage(Bundle::imageNamed(QStringLiteral("com_load_100x100")));
        row->labelName()->setText(redeem ? QStringLiteral("花间集玫瑰纯露 30ml")
                                         : QStringLiteral("水漾玻尿酸补水面膜"));
        row->labelItemPrice()->setText(redeem ? QStringLiteral("9.9元") : QStringLiteral("89元"));
        row->labelTotalPrice()->setText(redeem ? QStringLiteral("¥9.90")
                                               : QStringLiteral("¥178.00"));
        row->labelCategory()->setText(redeem ? QString() : QStringLiteral("10片装"));
        row->quantityButton()->setTitle(QStringLiteral("2"));
        row->countLabel()->setText(QStringLiteral("x1"));
        if (redeem) {
            row->updateRedemUIStyle();
            row->quantityButton()->hide();
            row->orangeLabel()->setText(QStringLiteral("满换"));
        } else {
            row->updateProductUIStyle();
        }
        page.add(row, redeem ? 80 : 97);
    }
    page.caption(QStringLiteral("促销活动行 / 结算按钮行"));
    auto *special =
        new OrangeSpecialCell(TableViewCell::Style::Default, QStringLiteral("OrangeSpecialCell"));
    special->titleLabel()->setText(QStringLiteral("促销活动"));
    special->subTitleLabel()->setText(QStringLiteral("低价换购"));
    page.add(special, 64);
    page.add(new LQShopCartPayButtonCell(QStringLiteral("LQLargeButtonCell"), QString(),
                                         QStringLiteral("去结算"), std::nullopt),
             64);
    page.caption(QStringLiteral("赠品堆叠行"));
    auto *gifts = new LanQiCartGiftsCell;
    for (int h : {40, 60}) {
        auto *view = new ImageView(Bundle::imageNamed(QStringLiteral("com_load_100x100")));
        view->setContentMode(ContentMode::ScaleAspectFit);
        view->resize(h * 2, h);
        gifts->addSubviewToList(view);
    }
    View::setBackgroundColor(gifts, Color::whiteColor());
    page.add(gifts);
});

LANQI_GALLERY_ENTRY("checkoutrows_use_coupon", [](Window &window, const GalleryContext &context) {
    VedUrEroVuzoziva *app = loggedInShop(window, context);
    QPointer<ViewController> screen = pushOnHome(
        app, QStringLiteral("LanQiUseCouponViewController"), {{"useCouponCartKey", "deal_1"}});
    context.waitUntil([screen] {
        auto *coupon = qobject_cast<LanQiUseCouponViewController *>(screen.data());
        return coupon && coupon->couponMagicCards().has_value() && !coupon->isRequesting();
    });
    context.waitUntil([] { return false; }, 300);
});

LANQI_GALLERY_ENTRY("checkoutrows_use_coupon_typing", [](Window &window,
                                                         const GalleryContext &context) {
    VedUrEroVuzoziva *app = loggedInShop(window, context);
    QPointer<ViewController> screen = pushOnHome(
        app, QStringLiteral("LanQiUseCouponViewController"), {{"useCouponCartKey", "deal_1"}});
    context.waitUntil([screen] {
        auto *coupon = qobject_cast<LanQiUseCouponViewController *>(screen.data());
        return coupon && coupon->couponMagicCards().has_value() && !coupon->isRequesting();
    });
    if (auto *coupon = qobject_cast<LanQiUseCouponViewController *>(screen.data()))
        if (TextField *field = coupon->inputCardTF()) {
            field->becomeFirstResponder();
            field->insertText(QStringLiteral("LQ20261201"));
        }
    context.waitUntil([] { return false; }, 200);
});

LANQI_GALLERY_ENTRY("checkoutrows_repay_with_balance",
                    [](Window &window, const GalleryContext &context) {
                        VedUrEroVuzoziva *app = loggedInShop(window, context);
                        pushOnHome(app, QStringLiteral("LanqiOrderRepayViewController"),
                                   {{"paymentData", payShow("52.50")}});
                        context.waitUntil([] { return false; }, 300);
                    });

LANQI_GALLERY_ENTRY("checkoutrows_repay_without_balance",
                    [](Window &window, const GalleryContext &context) {
                        VedUrEroVuzoziva *app = loggedInShop(window, context);
                        pushOnHome(app, QStringLiteral("LanqiOrderRepayViewController"),
                                   {{"paymentData", payShow("0")}});
                        context.waitUntil([] { return false; }, 300);
                    });

LANQI_GALLERY_ENTRY("checkoutrows_repay_all_by_balance",
                    [](Window &window, const GalleryContext &context) {
                        VedUrEroVuzoziva *app = loggedInShop(window, context);
                        pushOnHome(app, QStringLiteral("LanqiOrderRepayViewController"),
                                   {{"paymentData", payShow("300.00")}});
                        context.waitUntil([] { return false; }, 300);
                    });

LANQI_GALLERY_ENTRY("checkoutrows_exchange_list",
                    [](Window &window, const GalleryContext &context) {
                        loggedInShop(window, context);
                        Go2PageUtility::go2ShopCartGiftItemsController(giftGroups(context));
                        context.waitUntil([] { return false; }, 900);
                    });

LANQI_GALLERY_ENTRY("checkoutrows_exchange_strip",
                    [](Window &window, const GalleryContext &context) {
                        RowPage page(window);
                        page.caption(QStringLiteral("低价换购（第二组）"));
                        QList<QList<LanQiGiftDataItem>> groups;
                        QStringList titles;
                        for (const QVariant &group : giftGroups(context)) {
                            const QJsonObject object = group.toJsonObject();
                            titles << object.value("title").toString();
                            QList<LanQiGiftDataItem> items;
                            for (const QJsonValue &deal : object.value("deals").toArray())
                                items << LanQiGiftDataItem(deal);
                            groups << items;
                        }
                        groups[1] = groups[0];
                        auto *strip = new RedemptionpageView(QRectF(0, 0, 320, 205));
                        strip->setDataarray(groups);
                        strip->setKeyArray(titles);
                        strip->buildTitleScrollview();
                        page.add(strip, 205);
                        strip->selectGroup(1);
                        context.waitUntil([] { return false; }, 900);
                    });
