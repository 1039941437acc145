/*
 * Builds the product page's report block and two neighbouring views. Each choose call sets the
 * state and replaces the block's content through container. The loaded state stacks a 50-high
 * summary header, a two-column grid of split ratings, up to three 110-high report cards and, from
 * four rows, a 38-high full-list button, then gives the block the stacked height. Taps reach the
 * delegate only while the QObject it was cast to still exists. The file also fills the five-bar
 * rating distribution and lays out the similar-products strip, four pictures to a row, whose taps
 * report their index.
 */
#include "products/LQCommentaryView.h"

#include <cmath>

#include "api/LQNetworkingImageView.h"
#include "platform/Fonts.h"
#include "platform/TextNumbers.h"
#include "products/LQCommentStarView.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewExtensions.h"

namespace {
const QColor kBorder = Color::rgb(240, 240, 240);
const QColor kPink = QColor(0xED, 0x14, 0x5B);

// Grey 14-point title on a button at the given frame; callers show it and wire its taps.
Button *greyButton(const QString &title, QWidget *parent, const QRectF &frame) {
    auto *button = new Button(parent);
    View::setFrame(button, frame);
    button->setTitle(title);
    button->setTitleColor(Color::rgb(128, 128, 128));
    button->titleLabel()->setFont(Fonts::named(QStringLiteral("Helvetica"), 14));
    return button;
}

// Clear-backed 14-point label for a report card; callers set its colour and line handling.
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

// The cast lets a QPointer notice the delegate's deletion; a delegate that is not a QObject leaves
// it null, so delegate() returns null and taps reach nobody.
void LQCommentaryView::setDelegate(LQCommentaryViewDelegate *delegate) {
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
}

LQCommentaryViewDelegate *LQCommentaryView::delegate() const {
    return m_delegateObject ? m_delegate : nullptr;
}

// Every state starts here: the old children are removed, m_retry is cleared so retryButton only
// names the failed state's button, and the new 300-wide box becomes m_content for buttonWithTag.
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
    // Retry goes through the no-argument buttonClicked, which shows the spinner again before
    // asking for a reload.
    retry->addTarget(this, ControlEvent::TouchUpInside,
                     [this](Control *, const TouchEvent &) { buttonClicked(); });
    retry->show();
    m_retry = retry;
    // The retry is 60 high: a block still at its first 30 would cut its title in half.
    QRectF frame = View::frame(this);
    if (frame.height() < 60) {
        frame.setHeight(60);
        View::setFrame(this, frame);
    }
}

void LQCommentaryView::chooseLoadingSuccessedView(const LQ_ReportData &data) {
    m_state = State::Loaded;
    QWidget *box = container(30);
    const QList<LQ_ReportItemData> rows = data.rows();
    // y starts at 30 for the empty case, where the block stays one notice high.
    qreal y = 30;
    if (rows.isEmpty()) {
        greyButton(QStringLiteral("暂无口碑信息"), box, QRectF(0, 0, 300, 30))->show();
    } else {
        const std::optional<LQ_ReportData_init_data> summary = data.init_data();
        QWidget *header = getSplitratingTitleView(summary);
        header->setParent(box);
        View::setFrame(header, QRectF(0, 0, 300, 50));
        // Without a summary the header is an empty bordered box and the grid gets no items, so it
        // is 0 high and the cards start at 50.
        QWidget *grid = getSplitratingView(
            summary ? summary->splitrating() : QList<LQ_ReportData_init_data_splitrating>());
        grid->setParent(box);
        View::setFrame(grid, QRectF(0, 50, 300, View::frame(grid).height()));
        // For five split items the grid is 3 rows, 120 high, so the cards start at 170, three
        // cards end at 500 and the full-list button at 538.
        y = std::floor(50 + View::frame(grid).height());
        for (int i = 0; i < qMin<int>(3, rows.size()); ++i) {
            QWidget *card = getCommentListCellView(rows.at(i), i);
            card->setParent(box);
            View::setFrame(card, QRectF(0, y, 300, 110));
            y += 110;
        }
        // Only three cards show, so a fourth row is what calls for the full list; the title's
        // number comes from data.rowCount(), not from the rows handed over.
        if (rows.size() >= 4) {
            Button *all = greyButton(QStringLiteral("查看全部%1条口碑").arg(data.rowCount()), box,
                                     QRectF(0, y, 300, 38));
            View::setTag(all, kAllReportsTag);
            all->setBackgroundImage(Bundle::imageNamed(QStringLiteral("F0F0F0")),
                                    ControlState::Highlighted);
            all->addTarget(
                this, ControlEvent::TouchUpInside,
                [this](Control *, const TouchEvent &) { buttonClicked(kAllReportsTag); });
            y += 38;
        }
        // Reparenting hides a widget in Qt, so each direct child of the box is shown again here.
        for (QWidget *child : box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            child->show();
    }
    // Only the height changes, so the row holding the block can take it; the width stays as set.
    View::setFrame(box, QRectF(0, 0, 300, y));
    QRectF frame = View::frame(this);
    frame.setHeight(y);
    View::setFrame(this, frame);
}

QWidget *LQCommentaryView::getSplitratingTitleView(
    const std::optional<LQ_ReportData_init_data> &summary) {
    auto *view = new QWidget;
    View::setFrame(view, QRectF(0, 0, 300, 50));
    View::setBorder(view, 0.5, kBorder);
    // No summary: the bordered empty box alone.
    if (!summary) return view;
    auto *stars = new LQCommentStarView(5, 1, view);
    View::setFrame(stars, QRectF(226, 19, 64, 12));
    stars->setScore(float(TextNumbers::doubleValue(summary->product_report_rating())));
    stars->setObjectName(QStringLiteral("summaryStars"));

    auto *rating = new Label(summary->product_report_rating(), view);
    View::setFrame(rating, QRectF(10, 5, 40, 25));
    rating->setTextColor(kPink);
    rating->setFont(Fonts::named(QStringLiteral("Helvetica-Bold"), 18));
    rating->setObjectName(QStringLiteral("summaryRating"));

    // rate_high is a fraction: "0.956" becomes 95.6 and shows as 好评率 95.6%; the percent sign goes
    // in through %s.
    const float rate = float(TextNumbers::doubleValue(summary->rate_high())) * 100.0f;
    auto *good = new Label(QString::asprintf("好评率 %.1f%s", double(rate), "%"), view);
    View::setFrame(good, QRectF(45, 6, 100, 25));
    good->setFont(Fonts::named(QStringLiteral("Helvetica"), 12));
    good->setObjectName(QStringLiteral("summaryGoodRate"));

    // The numbers of reports and short comments, each word right after its number.
    const QFont small = Fonts::system(12);
    qreal x = 10;
    // place lays the second line out left to right from x 10, each label moving x on by its width.
    // Numbers take their measured width, in pink and centred, and the words take 30 and 40. A
    // "128" measured 21 wide puts 口碑 at 31 and the comment count at 61.
    const auto place = [&](const QString &text, qreal width, bool number) {
        auto *label = new Label(text, view);
        label->setFont(small);
        if (number) {
            label->setTextColor(kPink);
            label->setTextAlignment(TextAlignment::Center);
        }
        View::setFrame(label, QRectF(x, 25, width, 20));
        x += width;
        return label;
    };
    const QString reporters = summary->reporter_count();
    const QString comments = summary->comments_count();
    place(reporters, TextMeasure::sizeWithFont(reporters, small).width(), true)
        ->setObjectName(QStringLiteral("summaryReporters"));
    place(QStringLiteral("口碑"), 30, false);
    place(comments, TextMeasure::sizeWithFont(comments, small).width(), true)
        ->setObjectName(QStringLiteral("summaryComments"));
    place(QStringLiteral("短评"), 40, false);
    return view;
}

QWidget *LQCommentaryView::getSplitratingView(
    const QList<LQ_ReportData_init_data_splitrating> &items) {
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("splitGrid"));
    const int count = int(items.size());
    // Two 150-wide columns of 40-high rows: item j goes to column j % 2 and row j / 2, so 5 items
    // make 3 rows, 120 high.
    View::setFrame(grid, QRectF(0, 0, 300, 40 * (count / 2 + count % 2)));
    for (int j = 0; j < count; ++j) {
        QWidget *item = getSplitratingItemView(items.at(j));
        item->setParent(grid);
        View::setFrame(item, QRectF(150 * (j % 2), 40 * (j / 2), 150, 40));
    }
    // An odd last item leaves the right half of its row to an empty box.
    if (count % 2 == 1) {
        // For 5 items the filler sits at (150, 80), bordered like the others but empty.
        QWidget *empty = getSplitratingItemView(std::nullopt);
        empty->setParent(grid);
        View::setFrame(empty, QRectF(150, 40 * (count / 2), 150, 40));
    }
    return grid;
}

QWidget *LQCommentaryView::getSplitratingItemView(
    const std::optional<LQ_ReportData_init_data_splitrating> &item) {
    auto *box = new QWidget;
    View::setFrame(box, QRectF(0, 0, 150, 40));
    View::setBorder(box, 0.5, kBorder);
    if (!item) return box;
    const QString name = item->name();
    // A name wider than 42 at 12 points gets 42; a narrower one gets its width at 14 points,
    // though it is drawn at 12 and cut to three characters.
    const qreal width = TextMeasure::sizeWithFont(name, Fonts::system(12)).width() > 42
                            ? 42
                            : TextMeasure::sizeWithFont(name, Fonts::system(14)).width();
    auto *nameLabel = new Label(name.size() > 3 ? name.left(3) : name, box);
    View::setFrame(nameLabel, QRectF(10, 0, width, 40));
    nameLabel->setTextAlignment(TextAlignment::Center);
    nameLabel->setFont(Fonts::named(QStringLiteral("Helvetica"), 12));
    nameLabel->setObjectName(QStringLiteral("splitName"));
    const QString score = item->score();
    auto *scoreLabel = new Label(score, box);
    // The score follows the name at 10 plus its width, as wide as its text at 14 points.
    View::setFrame(scoreLabel,
                   QRectF(10 + width, 0, TextMeasure::sizeWithFont(score, Fonts::system(14)).width(),
                          40));
    scoreLabel->setTextAlignment(TextAlignment::Center);
    scoreLabel->setFont(Fonts::system(12));

    auto *track = new ImageView(box);
    track->setImage(
        stretchableImage(Extend::noCacheImageNamed(QStringLiteral("ProgressBar.png")), 2, 0));
    View::setFrame(track, QRectF(80, 18, 60, 6));
    // A score of 5 fills the track; small scores keep a visible stub.
    const double full = double(float(TextNumbers::doubleValue(score) * 60)) * 0.2;
    auto *value = new ImageView(box);
    value->setImage(
        stretchableImage(Extend::noCacheImageNamed(QStringLiteral("ProgressBarValue.png")), 2, 0));
    View::setFrame(value, QRectF(80, 18, full > 2 ? full : 5, 6));
    value->setObjectName(QStringLiteral("splitBar"));
    return box;
}

// A 110-high card holds a pink title, a grey user name, a three-line abstract, a badge for
// is_valuable "1", the report's stars and a clear button over the whole card that reports index.
QWidget *LQCommentaryView::getCommentListCellView(const LQ_ReportItemData &report, int index) {
    auto *card = new QWidget;
    View::setBorder(card, 0.5, kBorder);
    Label *title = cardLabel(report.title(), card, QRectF(10, 10, 280, 16));
    title->setTextColor(kPink);
    cardLabel(report.username(), card, QRectF(10, 30, 280, 16))
        ->setTextColor(Color::rgb(128, 128, 128));
    Label *abstract = cardLabel(report.content_abstract_300(), card, QRectF(10, 44, 280, 66));
    abstract->setNumberOfLines(3);
    // A longer abstract ends its third line with "…", as the review list's rows do.
    abstract->setLineBreakMode(LineBreakMode::TailTruncation);
    if (report.is_valuable() == QLatin1String("1")) {
        auto *badge = new ImageView(Bundle::imageNamed(QStringLiteral("CornerLabelJingHua")), card);
        View::setFrame(badge, QRectF(272, 0, 28, 28));
    }
    auto *stars = new LQCommentStarView(5, 1, card);
    View::setFrame(stars, QRectF(226, 30, 64, 12));
    stars->setScore(float(TextNumbers::doubleValue(report.rating())));
    // Made last, so it lies above the labels and stars and takes the taps; it shows the selected
    // picture only while pressed.
    auto *cover = new Button(card);
    View::setFrame(cover, QRectF(0, 0, 300, 110));
    View::setTag(cover, index);
    cover->setBackgroundImage(
        stretchableImage(Bundle::imageNamed(QStringLiteral("img_home_small_selected")), 10, 10),
        ControlState::Highlighted);
    cover->addTarget(this, ControlEvent::TouchUpInside,
                     [this, index](Control *, const TouchEvent &) { buttonClicked(index); });
    return card;
}

// With no live delegate the block stays in the loading state.
void LQCommentaryView::buttonClicked() {
    chooseLoadingView();
    if (LQCommentaryViewDelegate *target = delegate()) target->reloadCommentaryData();
}

// Cards pass 0 to 2 and the full-list button passes 4; without a live delegate nothing happens.
void LQCommentaryView::buttonClicked(int tag) {
    if (LQCommentaryViewDelegate *target = delegate()) target->commentaryListCellSelected(tag);
}

// Two passes over the content's buttons. The first takes the nested ones, which are the card
// covers inside their cards, and skips tag 4 so a card never answers for the full list. The second
// takes the content's direct children: the full-list, retry or empty-notice button. Returns null
// before any state has been chosen.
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

// ---- The rating distribution

LQCommentaryTitleView::LQCommentaryTitleView(const QRectF &frame, QWidget *parent)
    : QWidget(parent) {
    View::setFrame(this, frame);
    m_ratingLabel = new Label(QString(), this);
    View::setFrame(m_ratingLabel, QRectF(0, 20, 60, 35));
    m_ratingLabel->setFont(Fonts::boldSystem(30));
    m_ratingLabel->setTextAlignment(TextAlignment::Center);
    m_ratingLabel->setTextColor(Color::rgb(216, 108, 38));
    m_praiseRateLabel = new Label(QString(), this);
    View::setFrame(m_praiseRateLabel, QRectF(12, 50, 50, 50));
    m_praiseRateLabel->setFont(Fonts::system(12));
    m_praiseRateLabel->setNumberOfLines(2);
    m_praiseRateLabel->setTextColor(Color::rgb(104, 104, 104));
    // Five rows about 17 apart, five stars on top: the star picture at x 60, a grey 180-wide track
    // at 130 and a red bar over it that starts 0 wide.
    const qreal starRows[] = {10, 27, 44, 61, 78};
    const qreal barRows[] = {11, 27, 44, 61, 78};
    const char *pictures[] = {"star5", "star4", "star3", "star2", "star1.png"};
    for (int i = 0; i < 5; ++i) {
        const QString name = QString::fromLatin1(pictures[i]);
        auto *stars = new ImageView(name.endsWith(QLatin1String(".png"))
                                        ? Extend::noCacheImageNamed(name)
                                        : Bundle::imageNamed(name),
                                    this);
        View::setFrame(stars, QRectF(60, starRows[i], 64, 12));
        auto *track = new ImageView(this);
        track->setImage(stretchableImage(Extend::noCacheImageNamed(QStringLiteral("commentaryline_g.png")), 2, 0));
        View::setFrame(track, QRectF(130, barRows[i], 180, 12));
        auto *bar = new ImageView(this);
        bar->setImage(stretchableImage(Extend::noCacheImageNamed(QStringLiteral("commentaryline_red.png")), 2, 0));
        View::setFrame(bar, QRectF(130, barRows[i], 0, 12));
        // m_bars[0] is the five-star row, in the order of the counts read in addDataToView.
        m_bars.append(bar);
    }
}

void LQCommentaryTitleView::addDataToView(const std::optional<LQ_ReportDataRating> &data) {
    if (!data) {
        m_ratingLabel->setText(QStringLiteral("0"));
        m_praiseRateLabel->setText(QStringLiteral("好评率0%"));
        for (ImageView *bar : m_bars) {
            QRectF frame = View::frame(bar);
            frame.setWidth(2);
            View::setFrame(bar, frame);
        }
        return;
    }
    m_ratingLabel->setText(data->rating_ratio());
    m_praiseRateLabel->setText(QStringLiteral("好评率%1%").arg(data->rating_percent()));
    const qint64 all = TextNumbers::intValue(data->rating_all());
    const QString counts[] = {data->rating_five_cnt(), data->rating_four_cnt(), data->rating_three_cnt(),
                              data->rating_two_cnt(), data->rating_one_cnt()};
    for (int i = 0; i < 5; ++i) {
        // No ratings at all: every bar keeps its minimum rather than dividing by zero.
        const qint64 width = all > 0 ? qint64(TextNumbers::intValue(counts[i])) * 180 / all : 0;
        QRectF frame = View::frame(m_bars[i]);
        // Each bar is count times 180 over all, in whole points, and anything under 6 is drawn 5
        // wide: 12 of 40 gives 54, and 1 of 40 gives 4, drawn 5.
        frame.setWidth(width >= 6 ? qreal(width) : 5);
        View::setFrame(m_bars[i], frame);
    }
}

// ---- The similar-products strip

LQSimilarProductsRecommendedCell::LQSimilarProductsRecommendedCell(const QString &reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier) {}

void LQSimilarProductsRecommendedCell::setDelegate(LQSimilarProductsRecommendedCellDelegate *delegate) {
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
}

// Clears the cell, then lays each product on a 76 by 74 pitch, four to a row from (14, 6), so
// product 5 sits at (90, 80). The loading picture shows at once and stays as the placeholder while
// the "img" address loads with a 0.6 fade.
void LQSimilarProductsRecommendedCell::addSimilarProductsRecommendedArray(
    const QList<QJsonObject> &products, const QString &) {
    QWidget *content = contentView();
    LSAdditional::removeSubviews(content);
    const QImage loading = Bundle::imageNamed(QStringLiteral("mall_load_3")).toImage();
    for (int j = 0; j < products.size(); ++j) {
        const QRectF frame(14 + 76 * (j % 4), 6 + 74 * (j / 4), 64, 64);
        auto *picture = new ImageView(content);
        View::setFrame(picture, frame);
        View::setBackgroundColor(picture, Color::clear());
        picture->setImage(QPixmap::fromImage(loading));
        LQNetworking::setImageWithURLString(picture, products.at(j).value(QStringLiteral("img")).toString(),
                                            loading, LQImageAnimation::fade(0.6));
        picture->show();
        // A clear button on the same frame takes the tap and reports j; it shows the hover picture
        // while pressed.
        auto *cover = new Button(content);
        View::setFrame(cover, frame);
        View::setTag(cover, j);
        cover->setBackgroundImage(Bundle::imageNamed(QStringLiteral("hover_2")), ControlState::Highlighted);
        cover->addTarget(this, ControlEvent::TouchUpInside,
                         [this, j](Control *, const TouchEvent &) { buttonClicked(j); });
        cover->show();
    }
}

void LQSimilarProductsRecommendedCell::buttonClicked(int tag) {
    // Skipped once the delegate's QObject is gone or if the delegate was never a QObject.
    if (m_delegateObject && m_delegate) m_delegate->LQSimilarProductsRecommendedCellSelected(tag);
}
