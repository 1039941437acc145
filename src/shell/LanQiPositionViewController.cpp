/*
 * Builds the province picker: an optional title bar, an info band, and a table whose section 0 is
 * a single current-position row, followed by the sections read from the region database.
 * viewDidLoad lays out the screen, loads the sections and starts FastPositioning.
 * FastPositioning's delegate callback getposition takes the fix and runs reverse-geocode lookups,
 * and each answer sets m_locationCityName and reloads the table. That name is shared by the row
 * text, the enabled state of the row button and the tap handler. A tap stores the chosen province
 * in user defaults, then either ends the first-start flow through the backtomain callback or, when
 * opened from the settings, announces a city change and pops.
 */
#include "shell/LanQiPositionViewController.h"

#include <QFont>
#include <QPushButton>

#include "foundation/LanQiStatusUtility.h"
#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "platform/Settings.h"
#include "platform/UserDefaults.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/ShellArt.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

namespace {

const QString kPageName = QStringLiteral("选择收货地址");

// Builds a 320×70 band at height y holding the icon and a bold 16-pixel prompt that wraps over
// several lines. viewDidLoad places it at 0 under the window title from the settings, or at 44
// under its own bar, which is why the table starts at 70 or 114.
QWidget *infoBand(QWidget *parent, int y) {
    auto *band = new QWidget(parent);
    band->setGeometry(0, y, 320, 70);
    auto *icon = new ImageView(ShellArt::picture("i_icon"), band);
    icon->setGeometry(10, 20, 13, 13);
    auto *label = new Label(band);
    label->setGeometry(30, 0, 290, 70);
    label->setText(QStringLiteral("为了提高收货速度,请根据您的收货地址选择地区"));
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(16);
    label->setFont(font);
    label->setTextColor(QColor(229, 56, 108));
    label->setNumberOfLines(0);
    return band;
}

}  // namespace

// Moves the inherited check image and hides it, so a province row shows only its name; the choice
// is made through the cell's row-wide button.
LQPositionTableCell::LQPositionTableCell(const QString &reuseIdentifier)
    : BrandFilterItemCell(Style::Default, reuseIdentifier, true) {
    View::setFrame(selectedImageView(), QRectF(221, 16, 12, 9));
    selectedImageView()->setVisible(false);
}

// Registers itself as FastPositioning's delegate at construction, so a fix can be reported any
// time after viewDidLoad starts positioning.
LanQiPositionViewController::LanQiPositionViewController(bool fromSetting, QWidget *parent)
    : BaseViewController(parent), isFromSetting(fromSetting), m_fastposi(std::make_unique<FastPositioning>()) {
    m_fastposi->setDelegated(this);
}

// Clears the delegate before m_fastposi is destroyed with the other members, so FastPositioning
// holds no pointer to this controller while it is torn down.
LanQiPositionViewController::~LanQiPositionViewController() {
    m_fastposi->setDelegated(nullptr);
}

void LanQiPositionViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const int height = VedUrEroVuzoziva::screenHeight();
    // Trace: from the settings the band fills 0–70, so the table starts at 70 and is screenHeight
    // − 90 tall. Otherwise the 44-pixel bar plus the 70-pixel band give 114, and the navigation
    // bar height is also taken off.
    int tableTop = 70;
    int tableHeight = height - 20 - 70;
    if (isFromSetting) {
        setTitle(QStringLiteral("选择所在省市"));
        infoBand(this, 0);
    } else {
        auto *bar = new ImageView(ShellArt::picture("nav_backimg.png"), this);
        bar->setGeometry(0, 0, 320, 44);
        auto *title = new Label(bar);
        title->setGeometry(55, 6, 210, 30);
        title->setText(kPageName);
        title->setFont(Fonts::named("Helvetica-Bold", 18));
        title->setTextColor(Qt::white);
        title->setTextAlignment(TextAlignment::Center);
        auto *back = new QPushButton(this);
        back->setGeometry(7, 14, 18, 16);
        back->setFlat(true);
        back->setIcon(QIcon(ShellArt::picture("NavButtonBack.png")));
        back->setIconSize(QSize(18, 16));
        back->setStyleSheet("QPushButton { border: none; }");
        // Does nothing unless a backtomain callback was set through setDelegate.
        connect(back, &QPushButton::clicked, this, [this] { gomainback(); });
        infoBand(this, 44);
        tableTop = 114;
        tableHeight = height - 20 - 70 - int(LanQiStatusUtility::getNavigationBarHeight());
    }
    m_table = new TableView(TableView::Style::Plain, this);
    m_table->setGeometry(0, tableTop, 320, tableHeight);
    m_table->setAutoFillBackground(true);
    QPalette palette = m_table->palette();
    palette.setColor(QPalette::Window, QColor(245, 245, 245));
    m_table->setPalette(palette);
    m_table->setSeparatorColor(Qt::transparent);
    // The data source and delegate are set before the sections are loaded and reloadData runs, so
    // the first reload already asks this controller for its rows.
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    // If the database resource is missing, the sections stay empty and numberOfSectionsInTableView
    // reports no sections, not even the position row.
    createSectionList(QStringLiteral("address"));
    // An empty name makes the position row show Waiting until a geocoded answer arrives.
    m_locationCityName.clear();
    m_table->reloadData();
    // Positioning starts last, so a fix that arrives early finds the table and the sections ready.
    m_fastposi->ToPosition();
}

void LanQiPositionViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Pairs with the endPage call in viewWillDisappear under the same page name, once per
    // appearance.
    Analytics::current().beginPage(kPageName);
}

void LanQiPositionViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(kPageName);
}

void LanQiPositionViewController::createSectionList(const QString &resourceBaseName) {
    // An empty path means the resource was not found; the early return keeps whatever m_sections
    // held. A failed query reaches build as an empty list through value_or.
    const QString path = RegionDatabase::resourcePath(resourceBaseName + QStringLiteral(".sqlite"));
    if (path.isEmpty())
        return;  // no database: an empty list
    const auto rows = RegionDatabase::query(path, QStringLiteral("select * from province"));
    m_sections = ProvinceSections::build(rows.value_or(QList<QVariantMap>()));
}

void LanQiPositionViewController::getposition() {
    // The fix is kept in m_loc so that failed lookups can be retried with the same coordinate.
    m_loc = PositioningManager::myCoordinate();
    startedReverseGeoderWithCoordinate(m_loc);
}

void LanQiPositionViewController::startedReverseGeoderWithCoordinate(const PositioningManager::Coordinate &coordinate) {
    // m_tag counts the lookups since the last success; reverseGeocoded reads it to decide whether
    // to retry.
    ++m_tag;
    m_geocoder = std::make_unique<ReverseGeocoder>();
    m_geocoder->reverseGeocode(coordinate, [this](const std::optional<QString> &area) { reverseGeocoded(area); });
}

void LanQiPositionViewController::reverseGeocoded(const std::optional<QString> &area) {
    // Released after its own answer has returned.
    m_geocoder.release()->deleteLater();
    if (!area) {
        // Trace: the first lookup makes m_tag 1, and failures retry while m_tag is at most 19.
        // Lookup 20 is therefore the last one, and its failure shows Failed.
        if (m_tag <= 19) {
            startedReverseGeoderWithCoordinate(m_loc);
            return;
        }
        m_locationCityName = QString::fromUtf8(Failed);
    } else {
        // AppleLanguages in the user defaults takes precedence; the device's first preferred
        // language is used only when that list is empty.
        const QStringList languages = UserDefaults::standard().stringArray("AppleLanguages");
        const QString language =
            languages.isEmpty() ? DeviceInfo::current().preferredLanguages.value(0) : languages.first();
        if (language == QLatin1String("zh-Hans")) {
            m_locationCityName = *area;
        } else if (language == QLatin1String("en")) {
            // An English place name is matched to its province; the last match wins.
            for (const cityData &province : m_sections.sectionArray)
                if (*area == province.m_cityname ||
                    area->toUpper() == ProvinceSections::pinyinCapitals(province.m_cityname.left(2)))
                    m_locationCityName = province.m_cityname;
        }
        // A success resets the counter, so a later fix gets a fresh run of up to 20 lookups.
        m_tag = 0;
    }
    // m_table is a QPointer, so it is null before viewDidLoad or after the table is destroyed, and
    // no reload happens then.
    if (m_table)
        m_table->reloadData();
}

// The Waiting placeholder replaces an empty name. cellForRowAtIndexPath and
// selectedBrandItemWithIndexPath compare the result against Waiting and Failed.
QString LanQiPositionViewController::positionRowText() const {
    return m_locationCityName.isEmpty() ? QString::fromUtf8(Waiting) : m_locationCityName;
}

// The count comes from cityArray, whose index 0 is the position section; the headers label index 1
// as the hot regions.
int LanQiPositionViewController::numberOfSectionsInTableView(TableView *) {
    return int(m_sections.cityArray.size());
}

// Section 0 always has one row whatever cityArray holds there. A section past the end of cityArray
// has no rows.
int LanQiPositionViewController::numberOfRowsInSection(TableView *, int section) {
    if (section == 0)
        return 1;
    return section < m_sections.cityArray.size() ? int(m_sections.cityArray[section].size()) : 0;
}

TableViewCell *LanQiPositionViewController::cellForRowAtIndexPath(TableView *table,
                                                                  const IndexPath &path) {
    // A reused cell already carries its delegate, so only a newly made cell is wired to this
    // controller.
    auto *cell = qobject_cast<LQPositionTableCell *>(table->dequeueReusableCell("Cell"));
    if (!cell) {
        cell = new LQPositionTableCell("Cell");
        cell->setBrandFilterItemCellDelegate(this);
    }
    cell->setIndexPath(path);
    if (path.section == 0) {
        const QString text = positionRowText();
        cell->setBrandName(text);
        // The button is disabled while a placeholder is shown, so only a real place name can be
        // chosen from the position row.
        cell->button()->setEnabled(text != QString::fromUtf8(Failed) &&
                                   text != QString::fromUtf8(Waiting));
    } else {
        cell->setBrandName(m_sections.cityArray[path.section][path.row].m_cityname);
        cell->button()->setEnabled(true);
    }
    return cell;
}

QStringList LanQiPositionViewController::sectionIndexTitlesForTableView(TableView *) {
    return m_sections.sectionTitleArray;
}

// Makes a new 320×25 header on each call, matching the 25 returned by heightForHeaderInSection.
QWidget *LanQiPositionViewController::viewForHeaderInSection(TableView *, int section) {
    auto *header = new QWidget;
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, QColor(236, 236, 236));
    header->setPalette(palette);
    header->resize(320, 25);
    auto *label = new Label(header);
    label->setGeometry(25, 0, 200, 25);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(15);
    label->setFont(font);
    label->setTextColor(Qt::lightGray);
    // Sections 0 and 1 have fixed captions. Later sections take the title at the same index, and
    // an index past the title list leaves the label blank.
    if (section == 0)
        label->setText(QStringLiteral("当前定位地区"));
    else if (section == 1)
        label->setText(QStringLiteral("热门地区"));
    else if (section < m_sections.sectionTitleArray.size())
        label->setText(m_sections.sectionTitleArray[section]);
    // Two 1-pixel rules: a vertical one at x = 282 over the full height, and a horizontal one
    // along the bottom edge (y = 24) up to x = 282.
    for (const QRect &rule : {QRect(282, 0, 1, 25), QRect(0, 24, 282, 1)}) {
        auto *line = new QWidget(header);
        line->setGeometry(rule);
        line->setAutoFillBackground(true);
        QPalette linePalette = line->palette();
        linePalette.setColor(QPalette::Window, QColor(217, 217, 217));
        line->setPalette(linePalette);
    }
    return header;
}

void LanQiPositionViewController::selectedBrandItemWithIndexPath(const IndexPath &path) {
    std::optional<cityData> choice;
    const bool fromPosition = path.section == 0;
    // The shown name must match a province by full name, or by the pinyin capitals of its first
    // two characters compared with the upper-cased name. The first match is chosen, placeholders
    // are rejected, and an unmatched name chooses nothing.
    if (fromPosition) {
        const QString shown = positionRowText();
        if (shown == QString::fromUtf8(Failed) || shown == QString::fromUtf8(Waiting))
            return;
        for (const cityData &province : m_sections.sectionArray) {
            if (province.m_cityname == shown ||
                ProvinceSections::pinyinCapitals(province.m_cityname.left(2)) == shown.toUpper()) {
                choice = province;
                break;
            }
        }
    } else if (path.section < m_sections.cityArray.size() &&
               path.row < m_sections.cityArray[path.section].size()) {
        choice = m_sections.cityArray[path.section][path.row];
    }
    if (!choice)
        return;
    auto &defaults = UserDefaults::standard();
    // First start: stores the province name and id, marks firststart and leaves through
    // gomainback, without posting any change notification.
    if (!isFromSetting) {
        defaults.setValue("startcityname", choice->m_cityname);
        defaults.setValue("startcityid", choice->m_cityid);
        defaults.setValue("firststart", QStringLiteral("1"));
        defaults.synchronize();
        gomainback();
        return;
    }
    // From the settings, choosing the province already stored writes nothing, and the screen only
    // pops.
    if (choice->m_cityname != defaults.string("startcityname")) {
        defaults.setValue("startcityname", choice->m_cityname);
        defaults.setValue("startcityid", choice->m_cityid);
        defaults.setValue("firststart", QStringLiteral("1"));
        defaults.synchronize();
        // malldatafreshen is set only when the choice came from the position row.
        if (fromPosition)
            defaults.setValue("malldatafreshen", 1);
        defaults.setValue("changeCity1", true);
        defaults.setValue("changeCity2", true);
        defaults.synchronize();
        // Observers are notified only after the flags are synchronised, and all browsing-history
        // rows are then deleted one by one.
        NotificationCenter::defaultCenter().post("changeCity");
        for (const auto &row : LanQiStatusUtility::getAllBrowserData())
            LanQiStatusUtility::deleteBrowserData(row);
    }
    // Pops whether or not the city changed; it does nothing when the screen is not inside a
    // navigation controller.
    if (NavigationController *nav = navigationController())
        nav->popViewController(true);
}

void LanQiPositionViewController::gomainback() {
    // Without a callback it returns before writing firststart.
    if (!m_backtomain)
        return;
    auto &defaults = UserDefaults::standard();
    defaults.setValue("firststart", QStringLiteral("1"));
    defaults.synchronize();
    m_backtomain();
}
