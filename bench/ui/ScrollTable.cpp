// Scrolls a 1,000-row list of picture-and-text rows (the deal list's shape) through its whole
// height, one frame at a time: the drag moves the offset, the table places its rows, and the
// frame is painted into an image as the screen would be. Reports the time per frame and the
// most cells alive at once. One iteration is one frame, so the reported time is per frame.
#include "support/BenchApp.h"

#include <QImage>
#include <QPainter>

#include "platform/Fonts.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {

constexpr int kRows = 1000;
constexpr qreal kRowHeight = 120;
constexpr qreal kStep = 8;  // points per frame: a brisk finger

class DealCell : public TableViewCell {
public:
    DealCell() : TableViewCell(Style::Default, "deal") {
        picture = new ImageView(contentView());
        picture->setGeometry(10, 10, 100, 100);
        picture->setContentMode(ContentMode::ScaleAspectFill);
        name = new Label(contentView());
        name->setGeometry(120, 10, 190, 40);
        name->setNumberOfLines(2);
        name->setFont(Fonts::named("Helvetica", 14));
        price = new Label(contentView());
        price->setGeometry(120, 80, 100, 29);
        price->setFont(Fonts::boldSystem(18));
        price->setTextColor(Color::shopPink());
        buy = new Button(contentView());
        buy->setGeometry(238, 84, 70, 29);
        buy->setBackgroundImage(
            stretchableImage(Extend::noCacheImageNamed("ButtonRedSmall.png"), 15, 15));
        buy->setTitle("抢购");
    }
    ImageView *picture;
    Label *name;
    Label *price;
    Button *buy;
};

class Deals : public TableViewDataSource, public TableViewDelegate {
public:
    QPixmap placeholder = Extend::noCacheImageNamed("com_load_100x100.png");
    int numberOfRowsInSection(TableView *, int) override { return kRows; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &p) override {
        auto *cell = static_cast<DealCell *>(table->dequeueReusableCell("deal"));
        if (!cell) cell = new DealCell;
        cell->picture->setImage(placeholder);
        cell->name->setText(QString("第 %1 号团购 · 保湿修护精华露 50ml 限时特惠").arg(p.row));
        cell->price->setText(QString("¥ %1.00").arg(99 + p.row % 200));
        return cell;
    }
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return kRowHeight; }
};

void ScrollThousandRows(benchmark::State &state) {
    Deals deals;
    QWidget window;
    window.resize(320, 568);
    TableView table(TableView::Style::Plain, &window);
    table.setGeometry(0, 0, 320, 568);
    table.setDataSource(&deals);
    table.setDelegate(&deals);
    window.show();
    table.reloadData();
    QImage frame(320, 568, QImage::Format_ARGB32_Premultiplied);
    const qreal end = kRows * kRowHeight - table.height();
    table.beginDragging();
    qreal offset = 0;
    int mostAlive = 0;
    for (auto _ : state) {
        offset += kStep;
        if (offset > end) offset = 0;  // back to the top for another pass
        table.dragToOffset(QPointF(0, offset));
        QPainter painter(&frame);
        table.render(&painter);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
        mostAlive = std::max(mostAlive, table.liveCellCount());
    }
    table.endDragging();
    state.counters["frames_per_pass"] = end / kStep;
    state.counters["most_cells_alive"] = mostAlive;
}
BENCHMARK(ScrollThousandRows)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(int(kRows *kRowHeight / kStep));

}  // namespace

int main(int argc, char **argv) { return runScreenBenchmarks(argc, argv); }
