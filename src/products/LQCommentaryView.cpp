#include "products/LQCommentaryView.h"

#include "platform/Fonts.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewExtensions.h"

namespace {
const QColor kBorder = Color::rgb(240, 240, 240);
const QColor kPink = QColor(0xED, 0x14, 0x5B);

Button *greyButton(const QString &title, QWidget *parent, const QRectF &frame) {
    auto *button = new Button(parent);
    View::setFrame(button, frame);
    button->setTitle(title);
    button->setTitleColor(Color::rgb(128, 128, 128));
    button->titleLabel()->setFont(Fonts::named(QStringLiteral("Helvetica"), 14));
    return button;
}

Label *cardLabel(const QString &text, QWidget *parent, const QRectF &frame) {
    auto *label = new Label(text, parent);
    View::setFrame(label, frame);
    label->setFont(Fonts::named(QStringLiteral("Helvetica"), 14));
    label->setBackgroundColor(Color::clear());
    return label;
}
}  // namespace

LQCommentaryView::LQCommentaryView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
}

void LQCommentaryView::setDelegate(LQCommentaryViewDelegate *delegate) {
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
}

LQCommentaryViewDelegate *LQCommentaryView::delegate() const {
    return m_delegateObject ? m_delegate : nullptr;
}

QWidget *LQCommentaryView::container(qreal height) {
    LSAdditional::removeSubviews(this);
    m_retry = nullptr;
    auto *box = new QWidget(this);
    View::setFrame(box, QRectF(0, 0, 300, height));
    box->show();
    m_content = box;
    return box;
}

void LQCommentaryView::chooseLoadingView() {
    m_state = State::Loading;
    QWidget *box = container(30);
    auto *spinner = new ActivityIndicatorView(2, box);
    View::setFrame(spinner, QRectF(140, 5, 20, 20));
    spinner->startAnimating();
    spinner->show();
}

void LQCommentaryView::chooseLoadingFaildedView() {
    m_state = State::Failed;
    QWidget *box = container(60);
    Button *retry =
        greyButton(QStringLiteral("加载口碑失败,请点击重试!"), box, QRectF(0, 0, 300, 60));
    retry->addTarget(this, ControlEvent::TouchUpInside,
                     [this](Control *, const TouchEvent &) { buttonClicked(); });
    retry->show();
    m_retry = retry;
}

void LQCommentaryView::chooseLoadingSuccessedView(const LQ_ReportData &data) {
    m_state = State::Loaded;
    QWidget *box = container(30);
    const QList<LQ_ReportItemData> rows = data.rows();
    qreal y = 30;
    if (rows.isEmpty()) {
        greyButton(QStringLiteral("暂无口碑信息"), box, QRectF(0, 0, 300, 30))->show();
    } else {
        y = 0;
        for (int i = 0; i < qMin<int>(3, rows.size()); ++i) {
            QWidget *card = reportCard(rows.at(i), i);
            card->setParent(box);
            View::setFrame(card, QRectF(0, y, 300, 110));
            card->show();
            y += 110;
        }
        if (rows.size() >= 4) {
            Button *all = greyButton(QStringLiteral("查看全部%1条口碑").arg(data.rowCount()), box,
                                     QRectF(0, y, 300, 38));
            View::setTag(all, kAllReportsTag);
            all->setBackgroundImage(Bundle::imageNamed(QStringLiteral("SectionBar")),
                                    ControlState::Highlighted);
            all->addTarget(
                this, ControlEvent::TouchUpInside,
                [this](Control *, const TouchEvent &) { buttonClicked(kAllReportsTag); });
            all->show();
            y += 38;
        }
    }
    View::setFrame(box, QRectF(0, 0, 300, y));
    QRectF frame = View::frame(this);
    frame.setHeight(y);
    View::setFrame(this, frame);
}

QWidget *LQCommentaryView::reportCard(const LQ_ReportItemData &report, int index) {
    auto *card = new QWidget;
    View::setBorder(card, 0.5, kBorder);
    Label *title = cardLabel(report.title(), card, QRectF(10, 10, 280, 16));
    title->setTextColor(kPink);
    cardLabel(report.username(), card, QRectF(10, 30, 280, 16))
        ->setTextColor(Color::rgb(128, 128, 128));
    Label *abstract = cardLabel(report.content_abstract_300(), card, QRectF(10, 44, 280, 66));
    abstract->setNumberOfLines(3);
    abstract->setLineBreakMode(LineBreakMode::WordWrap);
    if (report.is_valuable() == QLatin1String("1")) {
        auto *badge = new ImageView(Bundle::imageNamed(QStringLiteral("CornerLabelJingHua")), card);
        View::setFrame(badge, QRectF(272, 0, 28, 28));
    }
    auto *cover = new Button(card);
    View::setFrame(cover, QRectF(0, 0, 300, 110));
    View::setTag(cover, index);
    cover->addTarget(this, ControlEvent::TouchUpInside,
                     [this, index](Control *, const TouchEvent &) { buttonClicked(index); });
    return card;
}

void LQCommentaryView::buttonClicked() {
    chooseLoadingView();
    if (LQCommentaryViewDelegate *target = delegate()) target->reloadCommentaryData();
}

void LQCommentaryView::buttonClicked(int tag) {
    if (LQCommentaryViewDelegate *target = delegate()) target->commentaryListCellSelected(tag);
}

QWidget *LQCommentaryView::buttonWithTag(int tag) const {
    if (!m_content) return nullptr;
    for (Button *button : m_content->findChildren<Button *>())
        if (View::tag(button) == tag && button->parentWidget() != m_content.data() &&
            tag != kAllReportsTag)
            return button;
    for (Button *button : m_content->findChildren<Button *>(Qt::FindDirectChildrenOnly))
        if (View::tag(button) == tag) return button;
    return nullptr;
}
