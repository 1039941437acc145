/*
 * A grouped two-section table that forms a microblog login screen, with a right bar button.
 * viewDidLoad builds the table, 320 points wide, and makes this object its data source and
 * delegate. Row counts and heights come from the header. Each newly built cell gets all four
 * controls and hides the ones its section does not use. The member pointers are overwritten on
 * every build, so they name the controls of the last cell built.
 */
#include "share/Microblogging.h"

#include "platform/Fonts.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/TableViewCell.h"
#include "ui/ViewExtensions.h"
#include "views/Controls.h"

namespace {
const QString kMicrobloggingCell = QStringLiteral("Cell");
}  // namespace

Microblogging::Microblogging(QWidget *parent) : BaseViewController(parent) {}

void Microblogging::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_mtableMicroblogging = new TableView(TableView::Style::Grouped, view());
    m_mtableMicroblogging->setObjectName(QStringLiteral("mtableMicroblogging"));
    // The height is the screen height less 64 points.
    View::setFrame(m_mtableMicroblogging, QRectF(0, 0, 320, VedUrEroVuzoziva::screenHeight() - 64));
    // With no background view, the white background colour set next is what shows.
    m_mtableMicroblogging->setBackgroundView(nullptr);
    m_mtableMicroblogging->setBackgroundColor(Color::whiteColor());
    m_mtableMicroblogging->setDataSource(this);
    m_mtableMicroblogging->setDelegate(this);
    m_mtableMicroblogging->show();
    // The title must be set through setMlableTitle before the view loads. Setting it later does
    // not reach the navigation bar.
    navigationItem()->setTitle(m_mlableTitle);
    setNavigationTitleViewTitleText(m_mlableTitle);
    createrightbutton();
}

void Microblogging::createrightbutton() {
    auto *button = new Button;
    button->setObjectName(QStringLiteral("microbloggingRightButton"));
    View::setFrame(button, QRectF(0, 0, 37.5, 30.5));
    button->setImage(Extend::noCacheImageNamed(QStringLiteral("home_topic_thumdefault.png")));
    button->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { clickbutton(); });
    navigationItem()->setRightBarView(button);
}

QString Microblogging::titleForHeaderInSection(TableView *, int section) {
    // Only section 0 has a header; section 1 gets an empty text.
    return section == 0 ? QStringLiteral("用户登录") : QString();
}

TableViewCell *Microblogging::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    // A reused cell is returned as it is, still carrying the setup from the row it was first built
    // for.
    if (TableViewCell *reused = table->dequeueReusableCell(kMicrobloggingCell)) return reused;
    auto *cell = new TableViewCell(TableViewCell::Style::Default, kMicrobloggingCell);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    QWidget *content = cell->contentView();
    // Label, field, second label and switch are made for every cell, and the member pointers now
    // refer to this cell's controls.
    m_mlabelFirst = new Label(content);
    m_mlabelFirst->setFont(Fonts::system(14));
    m_mtextfieldFirst = new TextField(content);
    m_mtextfieldFirst->setFont(Fonts::system(14));
    m_mlabelLast = new Label(content);
    m_mlabelLast->setFont(Fonts::system(14));
    m_mswitch = new LQCustomSwitch(QRectF(0, 0, 60, 35), content);
    m_mswitch->setOn(true);

    // The grouped rows stand 10 points in from either side.
    const qreal width = 300;
    if (indexPath.section == 0) {
        m_mlabelLast->hide();
        m_mswitch->hide();
        // A 30-point control at y 10 sits centred in the 50-point row: (50 − 30) / 2 = 10.
        View::setFrame(m_mlabelFirst, QRectF(12, 10, 64, 30));
        // Field width is 300 − 92 = 208, so it runs from x 80 to 288, which leaves the same
        // 12-point inset on the right as the label has on the left.
        View::setFrame(m_mtextfieldFirst, QRectF(80, 10, width - 92, 30));
        m_mtextfieldFirst->setObjectName(indexPath.row == 0 ? QStringLiteral("accountField")
                                                            : QStringLiteral("passwordField"));
        if (indexPath.row == 0) {
            m_mlabelFirst->setText(QStringLiteral("用户名:"));
            m_mtextfieldFirst->setPlaceholderText(QStringLiteral("请输入账号"));
        } else {
            m_mlabelFirst->setText(QStringLiteral("密码:"));
            m_mtextfieldFirst->setPlaceholderText(QStringLiteral("请输入账号密码"));
            // A password is never shown in the clear.
            m_mtextfieldFirst->setSecureTextEntry(true);
            // The "second" pointers alias the password row's label and field.
            m_mlabelSecond = m_mlabelFirst;
            m_mtextfieldSecond = m_mtextfieldFirst;
        }
    } else {
        m_mlabelFirst->hide();
        m_mtextfieldFirst->hide();
        View::setFrame(m_mlabelLast, QRectF(12, 10, 160, 30));
        m_mlabelLast->setText(QStringLiteral("登录后绑定账号"));
        View::setBackgroundColor(m_mlabelLast, Color::clear());
        m_mswitch->setObjectName(QStringLiteral("bindSwitch"));
        // The switch's x is 300 − 72 = 228, so it also ends at 288. Its y of 7.5 centres the
        // 35-point switch in the 50-point row: (50 − 35) / 2.
        View::setFrame(m_mswitch, QRectF(width - 72, 7.5, 60, 35));
    }
    return cell;
}
