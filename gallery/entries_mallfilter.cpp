// Gallery entries of the mall list filter: its pages in their states.
#include <QJsonArray>
#include <QJsonObject>

#include "Gallery.h"
#include "shell/views/MallListFilterPages.h"
#include "ui/Color.h"
#include "ui/ViewController.h"

namespace {

class NoChoice : public QObject, public BaseFilterContentControllerDelegate {
public:
    void selectFilterItem(const FilterItemData &) override {}
};

void place(Window &window, BaseFilterContentController *page) {
    static NoChoice ignore;
    page->setDelegate(&ignore);
    QWidget *host = window.contentView() ? window.contentView() : &window;
    View::setBackgroundColor(host, Color::rgb(245, 245, 245));
    page->view()->setParent(host);
    page->view()->show();
}

}  // namespace

LANQI_GALLERY_ENTRY("mallfilter_price_page", [](Window &window, const GalleryContext &context) {
    auto *page = new LQMallListPriceFilterController(
        QRectF(0, -40, 320, context.screenSize.height() - 20 + 50 - 134 + 40));
    page->setPriceArray(LQMallListPriceFilterController::priceBands());
    page->setSelectedID("3");
    place(window, page);
});

LANQI_GALLERY_ENTRY("mallfilter_brand_page", [](Window &window, const GalleryContext &context) {
    auto *page = new LQMallListFilterBrandsController(
        QRectF(0, -40, 320, context.screenSize.height() - 20 + 50 - 134 + 40));
    page->setIsNoramlShow(true);
    page->setSelectedID("103");
    place(window, page);
    QJsonArray brands;
    const char *const rows[][3] = {{"101", "水漾", "S"}, {"102", "花间集", "H"}, {"103", "雪肌坊", "X"},
                                   {"104", "青黛", "Q"}, {"105", "玉容堂", "Y"}, {"106", "清研", "Q"},
                                   {"107", "木兰", "M"}, {"108", "晨露", "C"}};
    for (const auto &row : rows)
        brands.append(QJsonObject{{"id", row[0]}, {"name", QString::fromUtf8(row[1])}, {"index", row[2]}});
    page->setHotSuggestionItemsAndFilterData({}, brands);
});
