/*
 * Builds the widgets the account forms are made of: the e-mail completion drop-down and its cells,
 * the four-button partner-login row, the login footer and a one-button footer. The drop-down is
 * its own table's data source and delegate. It shows each row as key word plus domain and hands
 * the chosen text to a callback only while the registered target lives. The partner row and the
 * login footer pass taps to a weakly held delegate, so when that delegate is gone a tap does
 * nothing. Frames are fixed points laid out for a 320-point width.
 */
#include "account/LQAccountFormViews.h"

#include <QPainter>

#include "platform/Fonts.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/Label.h"

// ---- LQLoginEmailTableCell

LQLoginEmailTableCell::LQLoginEmailTableCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    // Rows keep no highlight, because didSelectRowAtIndexPath passes the choice on at once.
    setSelectionStyle(SelectionStyle::None);
    m_loginEmailLable = new Label(contentView());
    m_loginEmailLable->setObjectName(QStringLiteral("loginEmailLable"));
    View::setFrame(m_loginEmailLable, QRectF(100, 6, 200, 30));
    m_loginEmailLable->setTextAlignment(TextAlignment::Left);
    m_loginEmailLable->setFont(Fonts::system(14));
    m_loginEmailLable->setTextColor(QColor(0, 0, 0));
    m_loginEmailLable->setBackgroundColor(QColor(255, 255, 255));
    m_loginEmailLable->show();
}

// ---- LQLoginEmailView

LQLoginEmailView::LQLoginEmailView(const QRectF &frame, const QStringList &data, const QString &keyWord,
                                   QWidget *parent)
    : QWidget(parent), m_keyWord(keyWord) {
    setObjectName(QStringLiteral("loginEmailView"));
    View::setFrame(this, frame);
    m_emailTablewView = new TableView(TableView::Style::Plain, this);
    // The table fills the view from its origin. resizeEvent and setEmailArray keep it that way
    // when the form moves or resizes the drop-down.
    View::setFrame(m_emailTablewView, QRectF(0, 0, frame.width(), frame.height()));
    m_emailTablewView->setSeparatorColor(QColor(238, 238, 238));
    m_emailTablewView->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    m_emailTablewView->setBackgroundView(nullptr);
    m_emailTablewView->setBackgroundColor(QColor(255, 255, 255));
    m_emailArray = data;
    m_emailTablewView->setDelegate(this);
    m_emailTablewView->setDataSource(this);
    m_emailTablewView->show();
}

void LQLoginEmailView::setEmailArray(const QStringList &domains, const QString &keyWord) {
    m_emailArray = domains;
    m_keyWord = keyWord;
    // The table is refitted before reloading, because the form may have resized the view since it
    // was built.
    View::setFrame(m_emailTablewView, QRectF(0, 0, width(), height()));
    m_emailTablewView->reloadData();
}

void LQLoginEmailView::setTargetAndAction(QObject *target, Action action) {
    // Held in a QPointer, the target reads null once it is destroyed, and then
    // didSelectRowAtIndexPath stops calling the action.
    m_target = target;
    m_action = std::move(action);
}

TableViewCell *LQLoginEmailView::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    const QString identifier = QStringLiteral("mailCellIdentifier");
    // Cells are reused under one identifier. A new one is made only when the table has none to
    // hand back.
    auto *cell = qobject_cast<LQLoginEmailTableCell *>(table->dequeueReusableCell(identifier));
    if (!cell) cell = new LQLoginEmailTableCell(identifier);
    // value() gives an empty string past the list's end, so such a row shows only the key word.
    // For example, key word "ab" and entry "cd" show "abcd".
    cell->loginEmailLable()->setText(m_keyWord + m_emailArray.value(indexPath.row));
    return cell;
}

void LQLoginEmailView::didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath) {
    // Nothing is sent without a living target and a set action. The text is built exactly as the
    // row shows it.
    if (!m_target || !m_action) return;
    m_action(m_keyWord + m_emailArray.value(indexPath.row));
}

void LQLoginEmailView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Keeps the table the full size of the view whenever the form changes the drop-down's frame.
    View::setFrame(m_emailTablewView, QRectF(0, 0, width(), height()));
}

// ---- LQArrangeView

LQArrangeView::LQArrangeView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("arrangeView"));
    View::setFrame(this, frame);
    View::setBackgroundColor(this, QColor(255, 255, 255));
    // The list holds pairs of title and image name, so row() is 8 / 4 = 2. Button i takes entries
    // 2i and 2i+1, so this order fixes the index that loginUseOtherAccountEvent receives.
    m_dataArray = {QStringLiteral("新浪微博账号"), QStringLiteral("SignUpWeibo"), QStringLiteral("QQ账号"),
                   QStringLiteral("SignUpQQ"),     QStringLiteral("人人网账号"),  QStringLiteral("SignUpRenren"),
                   QStringLiteral("支付宝账号"),   QStringLiteral("SignUpZhifubao")};

    m_headTitleLabel = new Label(this);
    View::setFrame(m_headTitleLabel, QRectF(0, 0, 320, 42));
    m_headTitleLabel->setText(QStringLiteral("或使用合作账号登录"));
    m_headTitleLabel->setTextAlignment(TextAlignment::Center);
    m_headTitleLabel->setFont(Fonts::system(14));
    m_headTitleLabel->setTextColor(QColor(131, 131, 131));
    m_headTitleLabel->setBackgroundColor(QColor(247, 247, 247));
    m_headTitleLabel->show();

    const QFont font = Fonts::system(14);
    for (int r = 0; r < row(); ++r) {
        for (int c = 0; c < 2; ++c) {
            // Indices run row by row. For example, r = 1 and c = 1 give index 3, which takes its
            // title from entry 6 and its image from entry 7 and sits at (161, 95).
            const int index = c + 2 * r;
            const QString title = m_dataArray.value(2 * index);
            auto *button = new Button(Button::Type::Custom, this);
            button->setObjectName(QStringLiteral("partnerButton%1").arg(index));
            View::setFrame(button, QRectF(1 + 160 * c, 44 + 51 * r, 158, 50));
            button->setImage(Bundle::imageNamed(m_dataArray.value(2 * index + 1)));
            button->setTitle(title);
            button->titleLabel()->setFont(font);
            button->setTitleColor(QColor(0, 0, 0));
            // Icon 15 points in, the title beside it: laid out from the left so that no icon
            // size pushes either out of the button.
            button->setContentHorizontalAlignment(Button::HorizontalAlignment::Left);
            button->setImageEdgeInsets(QMarginsF(15, 0, 0, 0));
            button->setTitleEdgeInsets(QMarginsF(25, 0, 0, 0));
            View::setTag(button, index);
            button->addTarget(this, ControlEvent::TouchUpInside, [this, index](Control *, const TouchEvent &) {
                // The index is captured by value, so each button reports its own position. When
                // as<> yields null, the tap does nothing.
                if (auto *delegate = m_delegate.as<LQArrangeViewDelegate>()) delegate->loginUseOtherAccountEvent(index);
            });
            button->show();
            m_buttons << button;
        }
    }
}

void LQArrangeView::paintEvent(QPaintEvent *event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(237, 237, 237), 1));
    // With row() = 2 this draws full-width rules at y = 42, 92 and 142, then one divider at x =
    // 160 between the two columns.
    for (int i = 0; i <= row(); ++i) painter.drawLine(QPointF(0, 42 + 50 * i), QPointF(width(), 42 + 50 * i));
    painter.drawLine(QPointF(160, 42), QPointF(160, 144));
}

// ---- LQLoginFootView

LQLoginFootView::LQLoginFootView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("loginFootView"));
    View::setFrame(this, frame);
    if (!m_forgetPasswdButton) {
        const QPixmap image = Bundle::imageNamed(QStringLiteral("ForgetKey"));
        m_forgetPasswdButton = new Button(Button::Type::Custom, this);
        m_forgetPasswdButton->setObjectName(QStringLiteral("forgetPasswdButton"));
        // The bundle's picture is a plain swatch, so the button says what it does.
        const QString title = QStringLiteral("忘记密码?");
        const QFont font = Fonts::system(12);
        // The image's size in points is its pixel size divided by its device pixel ratio. A
        // missing image counts as 0 x 0.
        QSizeF size = image.isNull() ? QSizeF(0, 0) : QSizeF(image.size()) / image.devicePixelRatio();
        // The size grows to fit the title with 7 points on each side and is at least 26 high. For
        // example, no image and a 56-point title give 70 x 26.
        size = size.expandedTo(QSizeF(TextMeasure::sizeWithFont(title, font).width() + 14, 26));
        // The button is right-aligned to x = 310, the same right edge as the 300-wide login button
        // at x = 10. At 70 wide it starts at 240.
        View::setFrame(m_forgetPasswdButton, QRectF(QPointF(310 - size.width(), 0), size));
        // Caps of 4 let the swatch stretch to whatever size was worked out above.
        m_forgetPasswdButton->setBackgroundImage(stretchableImage(image, 4, 4));
        m_forgetPasswdButton->setTitle(title);
        m_forgetPasswdButton->titleLabel()->setFont(font);
        m_forgetPasswdButton->setTitleColor(QColor(255, 255, 255));
        m_forgetPasswdButton->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) {
            if (auto *delegate = m_delegate.as<LQLoginFootViewDelegate>()) delegate->pushForgetPasswdPage();
        });
        m_forgetPasswdButton->show();
    }
    if (!m_loginButton) {
        m_loginButton = new Button(Button::Type::Custom, this);
        m_loginButton->setObjectName(QStringLiteral("loginButton"));
        View::setFrame(m_loginButton, QRectF(10, 35, 300, 44));
        m_loginButton->setTitle(QStringLiteral("立即登录"));
        m_loginButton->titleLabel()->setFont(Fonts::system(16));
        m_loginButton->setTitleColor(QColor(255, 255, 255));
        // The red image stretches between 22-point end caps, horizontally only.
        m_loginButton->setBackgroundImage(stretchableImage(Bundle::imageNamed(QStringLiteral("ButtonRedLarge")), 22, 0));
        m_loginButton->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) {
            if (auto *delegate = m_delegate.as<LQLoginFootViewDelegate>()) delegate->pushLoginButtonPage();
        });
        m_loginButton->show();
    }
    if (!m_arrangeView) {
        // The partner row starts at y = 120, below the login button, which ends at 79.
        m_arrangeView = new LQArrangeView(QRectF(0, 120, 320, 150), this);
        m_arrangeView->show();
    }
}

QWidget *accountFormButtonFooter(const QString &title, Button **button) {
    // The footer has no parent: it is returned to the caller, who must give it an owner, for
    // example by passing it to buildForm.
    auto *footer = new QWidget;
    footer->setObjectName(QStringLiteral("formFooter"));
    View::setFrame(footer, QRectF(0, 0, 320, 80));
    auto *submit = new Button(Button::Type::Custom, footer);
    submit->setObjectName(QStringLiteral("submitButton"));
    View::setFrame(submit, QRectF(10, 15, 300, 44));
    submit->setTitle(title);
    submit->titleLabel()->setFont(Fonts::system(16));
    submit->setTitleColor(QColor(255, 255, 255));
    submit->setBackgroundImage(stretchableImage(Bundle::imageNamed(QStringLiteral("ButtonRedLarge")), 22, 0));
    submit->show();
    // button may be null when the caller does not need the submit button, for instance to add its
    // own target.
    if (button) *button = submit;
    return footer;
}
