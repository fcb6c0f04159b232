// Cost of text that changes every frame: a HUD number label set and drawn each frame, and a table view
// scrolled a step each frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Director.h"
#include "engine/render/NullRenderer.h"
#include "engine/text/LabelBMFont.h"
#include "engine/widgets/TableView.h"

namespace {

// A digits-only bitmap font written to a temporary file (its page image is absent: the headless renderer
// does not need it).
std::string digitFont() {
    // Written on the first call only; later calls in the process return the same path. The process
    // id in the name keeps benchmarks running at the same time from sharing a file.
    static std::string path;
    if (!path.empty()) return path;
    path = (std::filesystem::temp_directory_path() / ("bench_digits_" + std::to_string(::getpid()) + ".fnt"))
               .string();
    std::ofstream out(path);
    out << "common lineHeight=32 base=26 scaleW=256 scaleH=64 pages=1\npage id=0 file=\"digits.png\"\n";
    // 48 is the character code of '0', so digit 7 becomes id 55 at x = 140; the ten cells take 200
    // of the 256 points of width.
    for (int d = 0; d < 10; ++d)
        out << "char id=" << 48 + d << " x=" << d * 20
            << " y=0 width=18 height=28 xoffset=1 yoffset=2 xadvance=20\n";
    return path;
}

void drawLabel(benchmark::State& state, bool changeEveryFrame) {
    tern::RefPtr<tern::LabelBMFont> label = tern::LabelBMFont::create("0", digitFont());
    tern::AutoreleasePool::shared().drain();
    tern::NullRenderer renderer;
    int score = 123456;
    for (auto _ : state) {
        // setString runs in both variants, so the unchanged one shows what setting an equal text
        // costs. The score starts with six digits and gains a seventh after 876,544 increments.
        if (changeEveryFrame) ++score;
        label->setString(std::to_string(score));
        label->visit(renderer, tern::AffineTransform::identity(), 255, tern::Color3B::white());
        benchmark::DoNotOptimize(renderer.stats().triangles);
    }
}

void BM_HudLabelSameText(benchmark::State& state) {
    drawLabel(state, false);
}
void BM_HudLabelNewNumber(benchmark::State& state) {
    drawLabel(state, true);
}
BENCHMARK(BM_HudLabelSameText);
BENCHMARK(BM_HudLabelNewNumber);

class Rows : public tern::TableViewDataSource {
public:
    size_t numberOfCellsInTableView(tern::TableView*) override { return 1000; }
    tern::Size cellSizeForTable(tern::TableView*) override { return tern::Size(300, 61); }
    tern::TableViewCell* tableCellAtIndex(tern::TableView* table, size_t) override {
        // A cell that has scrolled out is used again when the table has one; a new one is created
        // only when dequeueCell returns null.
        tern::TableViewCell* cell = table->dequeueCell();
        return cell ? cell : tern::TableViewCell::create();
    }
};

void BM_TableScrollStep(benchmark::State& state) {
    // Declared before the table, so it is destroyed after it: the table is given a plain pointer
    // to its data source.
    Rows rows;
    tern::RefPtr<tern::TableView> table = tern::TableView::create(&rows, tern::Size(305, 243));
    table->reloadData();
    float y = table->minContainerOffset().y;
    for (auto _ : state) {
        // A step of 7 against rows 61 high brings in a new row about every ninth iteration. Once
        // the offset passes 0 it jumps back to the minimum, so scrolling can go on for any number
        // of iterations.
        y += 7;
        if (y > 0) y = table->minContainerOffset().y;
        table->setContentOffset(tern::Point(0, y));
        // Drained on each step, as at the end of a frame, so autoreleased objects do not pile up
        // over the run.
        tern::AutoreleasePool::shared().drain();
    }
    benchmark::DoNotOptimize(table->getUsedCellCount());
}
BENCHMARK(BM_TableScrollStep);

}  // namespace
