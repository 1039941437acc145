// Scrolls a 1,000-row list of picture-and-text rows (the deal list's shape) through its whole
// height, one frame at a time: the drag moves the offset, the table places its rows, and the
// frame is painted into an image as the screen would be. Reports the time per frame and the
// most cells alive at once. One iteration is one frame, so the reported time is per frame.
// Beside it, in the same run, a bare Qt scroll area paints the same rows (picture and two
// texts) with no kit in between; the kit's frame time is reported as a ratio to that one
// (target at most 1.3), which reads the same on any machine.
#include "support/BenchApp.h"
#include "support/BenchQuick.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <chrono>
#include <cstdio>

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
    ->Iterations(BenchQuick::iterations(int(kRows * kRowHeight / kStep)));

QString dealName(int row) { return QString("第 %1 号团购 · 保湿修护精华露 50ml 限时特惠").arg(row); }
QString dealPrice(int row) { return QString("¥ %1.00").arg(99 + row % 200); }

// The same rows painted straight by Qt: the picture, the name in two lines and the price.
class BareRows : public QWidget {
public:
    BareRows() {
        resize(320, int(kRows * kRowHeight));
        nameFont = Fonts::named("Helvetica", 14);
        priceFont = Fonts::boldSystem(18);
    }
    QPixmap placeholder = Extend::noCacheImageNamed("com_load_100x100.png");
    QFont nameFont;
    QFont priceFont;

protected:
    void paintEvent(QPaintEvent *event) override {
        QPainter painter(this);
        const QRect area = event->rect();
        const int first = std::max(0, int(area.top() / kRowHeight));
        const int last = std::min(kRows - 1, int(area.bottom() / kRowHeight));
        for (int row = first; row <= last; ++row) {
            const int top = int(row * kRowHeight);
            painter.fillRect(QRect(0, top, 320, int(kRowHeight)), Qt::white);
            painter.drawPixmap(QRect(10, top + 10, 100, 100), placeholder);
            painter.setFont(nameFont);
            painter.setPen(Qt::black);
            painter.drawText(QRect(120, top + 10, 190, 40), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter,
                             dealName(row));
            painter.setFont(priceFont);
            painter.setPen(Color::shopPink());
            painter.drawText(QRect(120, top + 80, 100, 29), Qt::AlignLeft | Qt::AlignVCenter, dealPrice(row));
        }
    }
};

double seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

QString g_ratioLine;

// The kit's list and the bare scroll area frame by frame in turns, so both see the same load.
void ScrollThousandRowsAgainstBareQt(benchmark::State &state) {
    Deals deals;
    QWidget window;
    window.resize(320, 568);
    TableView table(TableView::Style::Plain, &window);
    table.setGeometry(0, 0, 320, 568);
    table.setDataSource(&deals);
    table.setDelegate(&deals);
    window.show();
    table.reloadData();

    QScrollArea bare;
    bare.resize(320, 568);
    bare.setFrameShape(QFrame::NoFrame);
    bare.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bare.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bare.setWidget(new BareRows);
    bare.show();

    QImage frame(320, 568, QImage::Format_ARGB32_Premultiplied);
    const qreal end = kRows * kRowHeight - table.height();
    table.beginDragging();
    qreal offset = 0;
    double kit = 0, plain = 0;
    for (auto _ : state) {
        offset += kStep;
        if (offset > end) offset = 0;
        double start = seconds();
        table.dragToOffset(QPointF(0, offset));
        {
            QPainter painter(&frame);
            table.render(&painter);
        }
        benchmark::DoNotOptimize(frame.constBits());
        kit += seconds() - start;

        start = seconds();
        bare.verticalScrollBar()->setValue(int(offset));
        {
            QPainter painter(&frame);
            bare.render(&painter);
        }
        benchmark::DoNotOptimize(frame.constBits());
        plain += seconds() - start;
    }
    table.endDragging();
    const double n = double(state.iterations());
    state.counters["kit_frame_ms"] = kit / n * 1e3;
    state.counters["bare_frame_ms"] = plain / n * 1e3;
    state.counters["ratio_to_bare"] = plain > 0 ? kit / plain : 0;
    g_ratioLine = QString("scroll of %1 rows: the kit's frame takes %2 times a bare Qt scroll area's (target at most 1.3)")
                      .arg(kRows)
                      .arg(plain > 0 ? kit / plain : 0, 0, 'f', 2);
}
BENCHMARK(ScrollThousandRowsAgainstBareQt)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchQuick::iterations(int(kRows * kRowHeight / kStep)));

}  // namespace

int main(int argc, char **argv) {
    const int result = runScreenBenchmarks(argc, argv);
    if (!g_ratioLine.isEmpty()) std::printf("%s\n", qPrintable(g_ratioLine));
    return result;
}
