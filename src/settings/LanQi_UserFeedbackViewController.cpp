/*
 * Builds the feedback screen, a grouped table with a head view of feedback-type toggles above two
 * sections, each holding one editor. Tapping a toggle deselects the previous one and passes its
 * tag (1 to 5) to the controller's `changeFeedBackTypeEvent`. That handler stores the type back in
 * the head view and swaps the text view's placeholder for that type's hint. Send goes through
 * `sendUserFeedBack`, which checks that a type and text are present. `sendUserFeedBackAction` then
 * disables Send and shows loading until the success, error or re-login callback undoes both.
 * Keyboard notifications shrink the table and restore it, and a tap elsewhere ends editing.
 */
#include "settings/LanQi_UserFeedbackViewController.h"

#include "platform/Analytics.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "settings/SupportPages.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/AlertView.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableViewCell.h"
#include "ui/ViewAnimation.h"
#include "views/LQHelper.h"
#include "views/ScreenRequests.h"
#include "views/SmallViews.h"

namespace {
const QString kUserFeedbackPageName = QStringLiteral("用户反馈");
const QString kUserFeedbackCellIdentifier = QStringLiteral("UseFeedBackTableViewCellIdentifier");
}  // namespace

// ---- LQFeedButtonView

LQFeedButtonView::LQFeedButtonView(const QRectF &frame, QWidget *parent) : Control(parent) {
    View::setFrame(this, frame);
    // Light grey background: 240/255 on each channel.
    View::setBackgroundColor(this, Color::white(240.0 / 255));
    m_titleLabel = new Label(this);
    View::setFrame(m_titleLabel, QRectF(40, 5, 80, 20));
    m_titleLabel->setBackgroundColor(Color::clear());
    m_titleLabel->setTextColor(Color::black());
    m_titleLabel->setFont(Fonts::system(14));
    m_titleLabel->setTextAlignment(TextAlignment::Left);
    // The label and the image let mouse events pass through, so a press anywhere on the toggle
    // reaches the `Control` itself and fires `TouchUpInside`.
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_clickImageView = new ImageView(this);
    View::setFrame(m_clickImageView, QRectF(0, 0, 30, 30));
    m_clickImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LQFeedButtonView::setTitle(const QString &title) { m_titleLabel->setText(title); }

// Stores the unselected picture that `setSelectType(false)` returns to, and shows it at once.
void LQFeedButtonView::setClickImage(const QPixmap &image) {
    m_noSelectImage = image;
    m_clickImageView->setImage(image);
}

void LQFeedButtonView::setSelectType(bool selected) {
    m_isSelect = selected;
    // Chooses between the image set with `setSelectImage` and the one from `setClickImage`, so
    // both should be set before the first toggle.
    m_clickImageView->setImage(selected ? m_selectImage : m_noSelectImage);
}

// ---- LQFeedBackHeadView

QStringList LQFeedBackHeadView::dataArray() {
    // Index i of this list and of `imageArray()` describe the same toggle, which gets tag i + 1,
    // so "软件问题" is type 1 and "其他问题" is type 5.
    return {QStringLiteral("软件问题"), QStringLiteral("物流问题"), QStringLiteral("商品问题"), QStringLiteral("退换货"),
            QStringLiteral("其他问题")};
}

QStringList LQFeedBackHeadView::imageArray() {
    return {QStringLiteral("SuggestionSoftware"), QStringLiteral("SuggestionTransport"),
            QStringLiteral("SuggestionGoods"), QStringLiteral("SuggestionExchange"), QStringLiteral("SuggestionOther")};
}

LQFeedBackHeadView::LQFeedBackHeadView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    m_headLabel = new Label(QStringLiteral("反馈类型(必填)"), this);
    View::setFrame(m_headLabel, QRectF(18, 16, 120, 20));
    m_headLabel->setTextColor(Color::black());
    m_headLabel->setFont(Fonts::system(16));
    m_headLabel->setTextAlignment(TextAlignment::Left);
    m_headLabel->setBackgroundColor(Color::clear());

    const QPixmap questions = Bundle::imageNamed(QStringLiteral("Questions"));
    m_problemButton = new Button(Button::Type::Custom, this);
    m_problemButton->setObjectName(QStringLiteral("problemButton"));
    m_problemButton->setBackgroundImage(questions);
    // A missing image yields a null pixmap; the button then falls back to 60 by 30 so it still has
    // a tappable area.
    const QSizeF size = questions.isNull() ? QSizeF(60, 30) : questions.deviceIndependentSize();
    View::setFrame(m_problemButton, QRectF(QPointF(250, 10), size));
    m_problemButton->addTarget(this, ControlEvent::TouchUpInside,
                               [this](Control *, const TouchEvent &) { problemButtonButtonEvent(); });

    const QStringList titles = dataArray();
    const QStringList images = imageArray();
    const QPixmap selected = Bundle::imageNamed(QStringLiteral("SuggestionSelected"));
    for (int r = 0; r < m_row; ++r) {
        for (int c = 0; c < m_column; ++c) {
            // Grid position maps to list index row by row. The frame below puts column c at x = 20
            // + 135c and row r at y = 48 + 45r, so r = 1, c = 1 lands at (155, 93).
            const int i = c + m_column * r;
            // Skips grid cells beyond the five entries; `break` leaves only the inner loop, but
            // every later cell has a higher index and stops at once as well.
            if (i >= images.size()) break;
            auto *toggle = new LQFeedButtonView(QRectF(20 + 135 * c, 48 + 45 * r, 120, 30), this);
            // Tags start at 1 so that type 0 can stand for no choice, which `sendUserFeedBack`
            // rejects.
            View::setTag(toggle, i + 1);
            toggle->setSelectImage(selected);
            toggle->setClickImage(Bundle::imageNamed(images.at(i)));
            toggle->setTitle(titles.at(i));
            toggle->addTarget(this, ControlEvent::TouchUpInside,
                              [this, toggle](Control *, const TouchEvent &) { changeCurrentViewType(toggle); });
            // Marks the toggle matching the head view's current type as selected, so it can be
            // unselected on the next change.
            if (i + 1 == m_tpye) {
                toggle->setSelectType(true);
                m_selectButtonView = toggle;
            }
            m_buttons << toggle;
        }
    }
}

// Does not change `m_tpye` itself; the stored type only changes when the delegate calls `setTpye`,
// so with no delegate the highlight moves but `tpye()` stays as it was.
void LQFeedBackHeadView::changeCurrentViewType(LQFeedButtonView *button) {
    if (m_selectButtonView) m_selectButtonView->setSelectType(false);
    button->setSelectType(true);
    m_selectButtonView = button;
    // The delegate is read through `get()` and skipped when absent, so a head view without a
    // delegate only changes its highlight.
    if (LQFeedBackHeadViewDelegate *delegate = m_delegate.get()) delegate->changeFeedBackTypeEvent(View::tag(button));
}

void LQFeedBackHeadView::problemButtonButtonEvent() {
    if (LQFeedBackHeadViewDelegate *delegate = m_delegate.get()) delegate->problemButtonPushEvent();
}

// ---- LanQi_UserFeedbackViewController

QString LanQi_UserFeedbackViewController::hintForType(int type) {
    // Gives the placeholder hint for types 1 to 5 and an empty string for any other value. Case 4
    // builds its text around `DefaultMobileWebBase`, read as Latin-1.
    switch (type) {
    case 1:
        return QStringLiteral("乐意聆听对蓝琪手机客户端的任何意见或建议！");
    case 2:
        return QStringLiteral("可通过客户端的查看物流，或是通过订单号向物流公司查询，如果无法查询到，小琪建议您直接拨打客服电话4000-000-000");
    case 3:
        return QStringLiteral("蓝琪保证100%正品，同时欢迎您对商品选择的宝贵建议。");
    case 4:
        return QStringLiteral("请访问") + QString::fromLatin1(VedUrEroVuzoziva::DefaultMobileWebBase) +
               QStringLiteral(" > 我的蓝琪 > 办理退货，然后按流程提交即可。如网站无法解决，可拨打客服电话4000-000-000");
    case 5:
        return QStringLiteral("如果您想赞美我们，欢迎到微博、人人、微信与小琪互动，非常感谢。");
    default:
        return {};
    }
}

// Maps a type to the request code, for example 2 to "app_logistics". Type 5 and every unlisted
// value, 0 included, send "app_other".
QString LanQi_UserFeedbackViewController::codeForType(int type) {
    switch (type) {
    case 1:
        return QStringLiteral("app_soft");
    case 2:
        return QStringLiteral("app_logistics");
    case 3:
        return QStringLiteral("app_commodity");
    case 4:
        return QStringLiteral("app_returns");
    default:
        return QStringLiteral("app_other");
    }
}

LanQi_UserFeedbackViewController::LanQi_UserFeedbackViewController(QWidget *parent) : BaseViewController(parent) {}

LanQi_UserFeedbackViewController::~LanQi_UserFeedbackViewController() {
    // Removing the observers stops the keyboard lambdas, which capture `this`, from running after
    // destruction; the pending feedback request is cancelled as well.
    NotificationCenter::defaultCenter().removeObserver(this);
    ScreenRequests::cancelRequest(m_action.data());
}

void LanQi_UserFeedbackViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("意见反馈"));
    // The standard back button is hidden and replaced by a left item that calls
    // `backsNextControllerEvent`.
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarView(UIBarButtonItem_Additionals::barButtonItemWithImage(
        Bundle::imageNamed(QStringLiteral("NavButtonBack")), this, [this] { backsNextControllerEvent(); }));
    m_sendButton = UIBarButtonItem_Additionals::barButtonItemWithTitle(QStringLiteral("发送"), this,
                                                                      [this] { sendUserFeedBack(); });
    m_sendButton->setObjectName(QStringLiteral("sendButton"));
    navigationItem()->setRightBarView(m_sendButton);

    m_headView = new LQFeedBackHeadView(QRectF(0, 0, 320, 185));
    m_headView->setDelegate(this);

    m_table = new TableView(TableView::Style::Grouped, this);
    m_table->setObjectName(QStringLiteral("contentTableView"));
    // Screen height minus 112; `keyboardWillHide` restores this same height.
    View::setFrame(m_table, QRectF(0, 0, 320, VedUrEroVuzoziva::screenHeight() - 112));
    m_table->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    m_table->setSeparatorColor(Color::white(238.0 / 255));
    m_table->setBackgroundView(nullptr);
    m_table->setBackgroundColor(Color::whiteColor());
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->setTableHeaderView(m_headView);

    auto *tap = new TapGestureRecognizer(view(), [this](GestureRecognizer *) { tapGestureEvent(); });
    // With the controller as delegate, `gestureRecognizerShouldReceiveTouch` decides which taps
    // end editing.
    tap->setDelegate(this);

    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, Keyboard::WillShowNotification,
                       [this](const Notification &n) { keyboardWillShow(n.userInfo); });
    center.addObserver(this, Keyboard::WillHideNotification, [this](const Notification &n) {
        // Runs only for a positive keyboard height, like `keyboardWillShow`, so the table is
        // restored only in the case where it was shrunk.
        if (Keyboard::heightIn(n.userInfo) > 0) keyboardWillHide();
    });
    openSwipeRightRecognizer();
}

void LanQi_UserFeedbackViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Begin and end are reported under the same page name, so each appearance is timed as one
    // visit.
    Analytics::current().beginPage(kUserFeedbackPageName);
}

void LanQi_UserFeedbackViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(kUserFeedbackPageName);
}

QWidget *LanQi_UserFeedbackViewController::createTableViewHeadTitle(const QString &text) {
    auto *holder = new QWidget;
    View::setFrame(holder, QRectF(0, 0, 320, 30));
    auto *label = new Label(text, holder);
    label->setObjectName(QStringLiteral("titleLabel"));
    View::setFrame(label, QRectF(15, 0, 270, 30));
    label->setTextAlignment(TextAlignment::Left);
    label->setFont(Fonts::system(16));
    // Zero lines lets the label wrap, though the holder stays 30 high.
    label->setNumberOfLines(0);
    label->setBackgroundColor(Color::clear());
    return holder;
}

QWidget *LanQi_UserFeedbackViewController::viewForHeaderInSection(TableView *, int section) {
    return createTableViewHeadTitle(section == 0 ? QStringLiteral("反馈内容(必填)") : QStringLiteral("联系方式(选填)"));
}

TableViewCell *LanQi_UserFeedbackViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    TableViewCell *cell = table->dequeueReusableCell(kUserFeedbackCellIdentifier);
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Default, kUserFeedbackCellIdentifier);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->setBackgroundColor(Color::whiteColor());
    }
    // The editors are made once and move into the cell being configured.
    if (indexPath.section == 0) {
        if (!m_feedbackTextView) {
            m_feedbackTextView = new LQPlaceHolderTextView(QRectF(5, 0, 290, 70));
            m_feedbackTextView->setObjectName(QStringLiteral("feedbackTextView"));
            m_feedbackTextView->setFont(Fonts::system(14));
            m_feedbackTextView->setTextColor(Color::white(103.0 / 255));
            m_feedbackTextView->setReturnKeyType(ReturnKeyType::Default);
            m_feedbackTextView->setDelegate(this);
            // Starts with the type-1 hint; `changeFeedBackTypeEvent` replaces it when a type is
            // picked.
            m_feedbackTextView->setPlaceholder(hintForType(1));
        }
        // Section 0 gets the feedback text view; every other section gets the contact field.
        // `setParent` moves the single editor out of any cell it was in, and `show()` is needed
        // because `QWidget::setParent` hides the widget.
        m_feedbackTextView->setParent(cell->contentView());
        m_feedbackTextView->show();
    } else {
        if (!m_contactTextField) {
            m_contactTextField = new TextField;
            m_contactTextField->setObjectName(QStringLiteral("contactTextField"));
            View::setFrame(m_contactTextField, QRectF(10, 5, 260, 30));
            m_contactTextField->setClearButtonMode(TextFieldViewMode::WhileEditing);
            m_contactTextField->setReturnKeyType(ReturnKeyType::Done);
            m_contactTextField->setKeyboardType(KeyboardType::EmailAddress);
            m_contactTextField->setFont(Fonts::system(14));
            m_contactTextField->setDelegate(this);
            m_contactTextField->setPlaceholderText(QStringLiteral("\t请输入手机号或邮箱"));
        }
        m_contactTextField->setParent(cell->contentView());
        m_contactTextField->show();
    }
    return cell;
}

void LanQi_UserFeedbackViewController::sendUserFeedBack() {
    // Type 0 means no toggle has been chosen yet.
    if (m_headView->tpye() == 0) {
        LQHelper::alertWithTitle(ScreenRequests::kAlertTitle, QStringLiteral("请选择反馈类型"));
        return;
    }
    // Not trimmed: a remark of blanks is sent as it is.
    if (!m_feedbackTextView || m_feedbackTextView->text().isEmpty()) {
        LQHelper::alertWithTitle(ScreenRequests::kAlertTitle, QStringLiteral("请输入反馈信息"));
        return;
    }
    sendUserFeedBackAction();
}

void LanQi_UserFeedbackViewController::sendUserFeedBackAction() {
    LanQiUserFeedBackAction *action = ScreenRequests::requestFor(m_action, this);
    // Send stays disabled until a result callback re-enables it, so a second tap cannot start a
    // second request while one is loading.
    m_sendButton->setEnabled(false);
    startLoading();
    action->startRequestUserFeedBack(m_feedbackTextView->text(),
                                     m_contactTextField ? m_contactTextField->text() : QString(),
                                     codeForType(m_headView->tpye()));
}

void LanQi_UserFeedbackViewController::OnSuccessUserFeedBack() {
    stopLoading();
    m_sendButton->setEnabled(true);
    auto *alert = new AlertView(QStringLiteral("反馈成功"), QStringLiteral("感谢您帮我们做的更好！"), this,
                                QStringLiteral("确定"));
    // The tag lets `alertViewDidDismissWithButtonIndex` tell this alert apart, so dismissing it
    // leaves the screen.
    alert->setTag(kSuccessAlertTag);
    alert->show();
}

void LanQi_UserFeedbackViewController::onRequestError(const Error &error) {
    stopLoading();
    m_sendButton->setEnabled(true);
    ScreenRequests::showAlert(error.description);
}

void LanQi_UserFeedbackViewController::reLogInWithError(const Error &error) {
    // The session ended: the shopper may send again after logging in.
    stopLoading();
    if (m_sendButton) m_sendButton->setEnabled(true);
    BaseViewController::reLogInWithError(error);
}

void LanQi_UserFeedbackViewController::alertViewDidDismissWithButtonIndex(AlertView *alert, int) {
    // Any button leaves the screen after the success alert; dismissing other alerts does nothing.
    if (alert->tag() == kSuccessAlertTag) goBack();
}

void LanQi_UserFeedbackViewController::changeFeedBackTypeEvent(int type) {
    // Only types 1 to 5 change the stored type and hint; other values only trigger the repaint
    // below.
    if (type >= 1 && type <= 5) {
        m_headView->setTpye(type);
        if (m_feedbackTextView) m_feedbackTextView->setPlaceholder(hintForType(type));
    }
    if (m_feedbackTextView) m_feedbackTextView->update();
}

void LanQi_UserFeedbackViewController::problemButtonPushEvent() {
    // Outside a navigation controller the question button does nothing.
    if (NavigationController *nav = navigationController()) nav->pushViewController(new LanqiQuestionViewController, true);
}

void LanQi_UserFeedbackViewController::tapGestureEvent() {
    if (m_feedbackTextView) m_feedbackTextView->resignFirstResponder();
    if (m_contactTextField) m_contactTextField->resignFirstResponder();
}

bool LanQi_UserFeedbackViewController::gestureRecognizerShouldReceiveTouch(GestureRecognizer *, QWidget *touched) {
    // The toggles take their own taps, and so do the two editors: a tap that starts editing
    // must not put the keyboard away again.
    for (QWidget *w = touched; w; w = w->parentWidget())
        if (qobject_cast<LQFeedButtonView *>(w) || w == m_feedbackTextView || w == m_contactTextField) return false;
    // Only touches whose widget and all its ancestors are none of those reach `tapGestureEvent`,
    // which ends editing in both editors.
    return true;
}

bool LanQi_UserFeedbackViewController::textFieldShouldReturn(TextField *field) {
    field->resignFirstResponder();
    return true;
}

void LanQi_UserFeedbackViewController::keyboardWillShow(const QVariantMap &info) {
    // No keyboard that covers anything (a desktop's): the list stays where it is.
    const int keyboard = Keyboard::heightIn(info);
    if (keyboard <= 0) return;
    TableView *table = m_table;
    // The height left between the status bar (20), navigation bar (44) and keyboard; for example
    // 568 - 20 - 44 - 216 = 288.
    const qreal height = VedUrEroVuzoziva::screenHeight() - 20 - 44 - keyboard;
    ViewAnimation::animate(0.4, [table, height](ViewAnimation::Changes &c) {
        c.setFrame(table, QRectF(0, 0, table->width(), height));
    });
    // Scrolls just past the 185-high head view, so the editors rather than the toggles sit above
    // the keyboard.
    table->setContentOffset(QPointF(0, 190));
}

void LanQi_UserFeedbackViewController::keyboardWillHide() {
    TableView *table = m_table;
    const qreal height = VedUrEroVuzoziva::screenHeight() - 112;
    ViewAnimation::animate(0.2, [table, height](ViewAnimation::Changes &c) {
        // Restores the `viewDidLoad` frame, width included, whereas showing the keyboard keeps the
        // current width.
        c.setFrame(table, QRectF(0, 0, 320, height));
    });
    // Scrolls back to the top so the type toggles are visible again.
    table->setContentOffset(QPointF(0, 0));
}
