// Gallery entries of the filter panels: the deals panel's three pages and the sort choosers.
#include <QJsonArray>
#include <QJsonObject>

#include "Gallery.h"
#include "shell/BaseViewController.h"
#include "shell/views/DealsFilterPages.h"
#include "ui/Color.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"
#include "views/SearchSortChoosers.h"
#include "views/SortChoosers.h"

namespace {

// Builds one brand entry: its id, its name decoded from UTF-8, and its index letter.
QJsonObject brand(const char *id, const char *name, const char *index) {
    return QJsonObject{{"id", id}, {"name", QString::fromUtf8(name)}, {"index", index}};
}

// Holds ten brands. The index letters Q and Y each appear twice, so two brands share each of those
// letters.
QJsonArray dealBrands() {
    return QJsonArray{brand("101", "水漾", "S"), brand("102", "花间集", "H"), brand("103", "雪肌坊", "X"),
                      brand("104", "青黛", "Q"),  brand("105", "玉容堂", "Y"), brand("106", "清研", "Q"),
                      brand("107", "木兰", "M"),  brand("108", "晨露", "C"),   brand("109", "若兰", "R"),
                      brand("110", "悦颜", "Y")};
}

QJsonObject named(const char *id, const char *name) { return QJsonObject{{"id", id}, {"name", QString::fromUtf8(name)}}; }

// Builds a sub-category with its id, name and count, all stored as strings.
QJsonObject sub(const char *id, const char *name, const char *count) {
    return QJsonObject{{"category_id", id}, {"name", QString::fromUtf8(name)}, {"count", count}};
}

// Fills the shared filter data manager with four category groups keyed by category_id and one
// group keyed by function_id. That last group reuses sub-categories 12 and 15.
void storeMallTree() {
    FilterDataManager::sharedFilterDataManager().setAllMallCategories(QJsonArray{
        QJsonObject{{"category_id", "1"}, {"name", "面部护理"},
                    {"sub_categories", QJsonArray{sub("11", "洁面", "1"), sub("12", "爽肤水", "2"), sub("13", "面霜", "3"),
                                                  sub("14", "精华", "3"), sub("15", "面膜", "3")}}},
        QJsonObject{{"category_id", "2"}, {"name", "彩妆"}, {"sub_categories", QJsonArray{sub("21", "口红", "1")}}},
        QJsonObject{{"category_id", "3"}, {"name", "身体护理"}, {"sub_categories", QJsonArray{sub("31", "身体乳", "1")}}},
        QJsonObject{{"category_id", "4"}, {"name", "香水"}, {"sub_categories", QJsonArray{sub("41", "女士香水", "2")}}},
        QJsonObject{{"function_id", "1"}, {"name", "补水专区"},
                    {"sub_categories", QJsonArray{sub("12", "爽肤水", "2"), sub("15", "面膜", "3")}}}});
}

// The deals panel as the side panel shows it, on the given tab.
DealsFilterTabBarController *dealsPanel(Window &window, int tab) {
    // The mall tree is stored before the panel is built.
    storeMallTree();
    auto *root = new BaseViewController;
    window.setRootViewController(root);
    View::setBackgroundColor(root->view(), Color::rgb(40, 40, 44));
    auto *tabs = new DealsFilterTabBarController(root->view());
    // Each page takes its hot suggestions first and then its full list. The category page gets an
    // empty suggestion list.
    tabs->brandCtrl()->setHotSuggestionItemsAndFilterData(QJsonArray{named("102", "花间集"), named("103", "雪肌坊")},
                                                          dealBrands());
    tabs->categoryCtrl()->setHotSuggestionItemsAndFilterData(
        {}, QJsonArray{named("11", "洁面"), named("12", "爽肤水"), named("13", "面霜"), named("14", "精华"),
                       named("15", "面膜"), named("21", "口红"), named("31", "身体乳"), named("41", "女士香水")});
    QJsonArray functions{named("1", "补水保湿"), named("2", "美白提亮"), named("3", "控油祛痘"),
                         named("4", "抗皱紧致"), named("5", "防晒隔离"), named("6", "舒缓修护"),
                         named("7", "去黑头"),   named("8", "淡化细纹")};
    tabs->functionCtrl()->setHotSuggestionItemsAndFilterData(QJsonArray{named("1", "补水保湿"), named("2", "美白提亮")},
                                                             functions);
    tabs->show();
    // Tab 0 is only shown, not clicked. Any later tab is clicked after the panel is shown.
    if (tab > 0) tabs->filterTabBar()->itemClickedWithIndex(tab);
    return tabs;
}

}  // namespace

LANQI_GALLERY_ENTRY("filters-deals-brands", [](Window &window, const GalleryContext &) { dealsPanel(window, 0); });

LANQI_GALLERY_ENTRY("filters-deals-categories", [](Window &window, const GalleryContext &context) {
    DealsFilterTabBarController *tabs = dealsPanel(window, 1);
    // Waits 200 after the tab switch, then calls the category page's section button handler
    // directly.
    context.waitUntil([] { return false; }, 200);
    tabs->categoryCtrl()->sectionBtn_clicked(1000);
});

LANQI_GALLERY_ENTRY("filters-deals-functions", [](Window &window, const GalleryContext &) { dealsPanel(window, 2); });

LANQI_GALLERY_ENTRY("filters-sort-choosers", [](Window &window, const GalleryContext &) {
    QWidget *host = window.contentView() ? window.contentView() : &window;
    View::setBackgroundColor(host, Color::rgb(242, 242, 242));
    host->setAutoFillBackground(true);
    // Puts a white card behind each chooser, 6 larger on every side (150 wide becomes 162, 200
    // tall becomes 212). The chooser is raised above its card.
    auto place = [host](FilterItemSelectedView *chooser, qreal x, qreal y) {
        auto *card = new QWidget(host);
        View::setFrame(card, QRectF(x - 6, y - 6, 162, 212));
        View::setBackgroundColor(card, Color::whiteColor());
        card->show();
        chooser->setParent(host);
        View::setFrame(chooser, QRectF(x, y, 150, 200));
        chooser->show();
        chooser->raise();
    };
    // The first two choosers sit side by side at y 20, with the second at x 166 (8 + 150 + 8). The
    // third sits below the first at y 250.
    place(new DealsSortItemSelectedView(QRectF(0, 0, 150, 200), 3), 8, 20);
    place(new SearchSortItemSelectedView(QRectF(0, 0, 150, 200), 8), 166, 20);
    place(new MallSortItemSelectView(QRectF(0, 0, 150, 200), 10), 8, 250);
});
