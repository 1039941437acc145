/*
 * Builds the order help screen: the heading and text pairs from notes() are laid out top to bottom
 * as labels in one scroll view. Each body label is sized to its measured text, and the running
 * height becomes the scroll view's content size.
 */
#include "orders/LanQi_OrderInstructionViewController.h"

#include "platform/Fonts.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Color.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

LanQi_OrderInstructionViewController::LanQi_OrderInstructionViewController(QWidget *parent)
    : BaseViewController(parent) {
    setNibName(QStringLiteral("LanQi_OrderInstructionViewController"));
}

// Static and built anew on each call; the list's order is the order the screen shows the notes in.
QList<QPair<QString, QString>> LanQi_OrderInstructionViewController::notes() {
    return {
        {QStringLiteral("订单状态"),
         QStringLiteral("在线支付的订单提交后为“未付款”，付款成功后为“已付款”；货到付款的订单提交后为"
                        "“待确认”，客服确认后为“已确认”。商品出库后订单变为“已发货”，签收并确认收货后为"
                        "“交易完成”。")},
        {QStringLiteral("付款"),
         QStringLiteral("未付款的订单可在“我的订单”或订单详情中点击“立即支付”继续付款，可使用账户余额、"
                        "支付宝等方式。超过付款时限未付款的订单将自动过期。")},
        {QStringLiteral("取消订单"),
         QStringLiteral("未付款的在线支付订单及待确认的货到付款订单可在订单详情中取消。订单一经付款或发货，"
                        "请联系客服处理。")},
        {QStringLiteral("物流查询"),
         QStringLiteral("订单发货后可点击“查看物流”查询包裹的最新位置，并可直接拨打快递公司的电话。")},
        {QStringLiteral("确认收货与评价"),
         QStringLiteral("收到商品后请点击“确认收货”，为每件商品打分并写下使用感受，您的评价将帮助更多的"
                        "姐妹挑选好物。")},
    };
}

void LanQi_OrderInstructionViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("订单说明"));
    setBackText(QStringLiteral("返回"));
    View::setBackgroundColor(view(), Color::whiteColor());
    m_notesView = new ScrollView(view());
    m_notesView->setObjectName(QStringLiteral("notesView"));
    // Spans the 320-point width and the screen's height less 64.
    View::setFrame(m_notesView, QRectF(0, 0, 320, VedUrEroVuzoziva::screenHeight() - 64));
    m_notesView->setShowsHorizontalScrollIndicator(false);
    // Running top edge. Each note adds 28 for its heading (22 high plus a 6-point gap), then its
    // body height plus 18. A heading at 15 with a body 34 high puts the body at 43 and the next
    // heading at 95.
    qreal y = 15;
    const QFont headingFont = Fonts::boldSystem(15);
    const QFont textFont = Fonts::system(14);
    for (const auto &[heading, text] : notes()) {
        auto *title = new Label(heading);
        title->setFont(headingFont);
        title->setTextColor(Color::rgb(238, 11, 89));
        m_notesView->addSubview(title, QRectF(15, y, 290, 22));
        title->show();
        y += 28;
        // Measured with the body label's own font, width and wrap mode, so the label gets exactly
        // this height; the 100000 bound keeps the height from being capped.
        const qreal height = TextMeasure::sizeWithFont(text, textFont, QSizeF(290, 100000),
                                                       LineBreakMode::CharacterWrap)
                                 .height();
        auto *body = new Label(text);
        body->setFont(textFont);
        body->setTextColor(Color::rgb(85, 85, 85));
        body->setNumberOfLines(0);
        body->setLineBreakMode(LineBreakMode::CharacterWrap);
        m_notesView->addSubview(body, QRectF(15, y, 290, height));
        body->show();
        y += height + 18;
    }
    // Room at the end so the last note clears the tab bar.
    m_notesView->setContentSize(QSizeF(320, y + 60));
    m_notesView->show();
}
