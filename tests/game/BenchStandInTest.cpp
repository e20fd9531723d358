// The stand-in pack against the bench tables: on every page of every folder's benches and on
// every device class, each item a finger may touch shows enough of itself on the screen to be
// touched, each tool's working point is marked where the tool works and shows on the screen
// where the bench puts the tool, and every picture the tables name has its stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/standins/StandInManifest.h"
#include "game/startup/PatientFolders.h"
#include "tests/support/Harness.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;
using game::ToolOptions;
using game::BenchTables::BenchTableSet;
using G::DeviceClass;

// A finger's width, in points: less than this on screen cannot be taken.
constexpr float kFinger = 44;
// The working point's ring, in points: its centre this far inside the screen shows it whole.
constexpr float kRing = 10;

const engine::standin::Manifest& manifest() {
    static const engine::standin::Manifest m = engine::standin::Manifest::load(PARLOUR_SOURCE_DIR "/assets/standins.json");
    return m;
}

// Every patient folder's benches, as start-up knows them.
struct Folder {
    int id;
    void (*initialize)();
    const BenchTableSet& (*tables)();
};

const std::vector<Folder>& folders() {
    static const std::vector<Folder> all = [] {
        std::vector<Folder> out;
        for (const game::PatientFolder& f : game::patient_folders::all())
            out.push_back({f.id, f.initializeBench, f.benchTables});
        return out;
    }();
    return all;
}

class BenchStandInTest : public testing::TestWithParam<DeviceClass> {
protected:
    // The stand-in's size, or a failure naming what has none.
    std::optional<Size> sizeOf(const std::string& picture, const std::string& where) {
        const auto* entry = manifest().picture(picture);
        if (!entry) {
            ADD_FAILURE() << where << ": no stand-in for " << picture;
            return std::nullopt;
        }
        return entry->look.size;
    }
    // The part of `r` on the canvas must be a finger wide and high (or the whole of it, when
    // it is smaller than that).
    void expectTouchable(const Rect& r, const std::string& what) {
        const Vec2 o = G::canvasOrigin.value_or(Vec2{});
        const Size c = G::canvasSize.value_or(Size{});
        const float w = std::min(r.maxX(), o.x + c.width) - std::max(r.minX(), o.x);
        const float h = std::min(r.maxY(), o.y + c.height) - std::max(r.minY(), o.y);
        EXPECT_GE(w, std::min(r.size.width, kFinger)) << what << " shows " << w << " of its width";
        EXPECT_GE(h, std::min(r.size.height, kFinger)) << what << " shows " << h << " of its height";
    }
    // A tool placed with its bottom-left corner at `corner`: the stand-in marks its working point
    // where the tool works (the tables' point), and that mark lies on the canvas with room for
    // its ring.
    void expectWorkingPointShown(const std::string& picture, const ToolOptions& options, Vec2 corner,
                                 const std::string& what) {
        const auto* entry = manifest().picture(picture);
        if (!entry || !options.toolPointLocal) return;
        const Vec2 works = *options.toolPointLocal;
        const std::optional<Vec2> drawn = entry->look.point;
        if (!drawn) {
            ADD_FAILURE() << what << ": the stand-in marks no working point";
            return;
        }
        EXPECT_TRUE(drawn->x == works.x && drawn->y == works.y)
            << what << " is marked at (" << drawn->x << ", " << drawn->y << ") but works at (" << works.x << ", "
            << works.y << ")";
        const Vec2 o = G::canvasOrigin.value_or(Vec2{});
        const Size c = G::canvasSize.value_or(Size{});
        const Vec2 at{corner.x + works.x, corner.y + works.y};
        EXPECT_TRUE(at.x >= o.x + kRing && at.x <= o.x + c.width - kRing && at.y >= o.y + kRing &&
                    at.y <= o.y + c.height - kRing)
            << what << ": its working point (" << at.x << ", " << at.y << ") is off the screen "
            << c.width << " x " << c.height;
    }
};

TEST_P(BenchStandInTest, EveryTouchableItemShowsEnoughOfItselfOnEveryPage) {
    test::Harness h({.device = GetParam()});
    const Vec2 o = G::canvasOrigin.value_or(Vec2{});
    for (const Folder& f : folders()) {
        f.initialize();
        const BenchTableSet& t = f.tables();
        const std::string folder = std::to_string(f.id);
        // The spa bench stands at the canvas origin, its pages the canvas's size.
        for (std::size_t page = 0; page < t.spaBench.size(); ++page)
            for (std::size_t i = 0; i < t.spaBench[page].size(); ++i) {
                const auto& item = t.spaBench[page][i];
                const std::string where = folder + " spa " + std::to_string(page + 1) + "." + std::to_string(i + 1) +
                                          " (" + item.image + ")";
                auto size = sizeOf(item.image, where);
                if (item.shadow) sizeOf(*item.shadow, where + " shadow");
                if (size && item.touchEnable) expectTouchable({o.x + item.x, o.y + item.y, size->width, size->height}, where);
                if (item.touchEnable && item.toolOptions.canPickUp.value_or(true))
                    expectWorkingPointShown(item.image, item.toolOptions, {o.x + item.x, o.y + item.y}, where);
            }
        const auto& menu = t.spaBenchConfig;
        for (const auto* button : {&menu.preBtn, &menu.nextBtn, &menu.doneBtn, &menu.mapBtn})
            if (auto size = sizeOf(button->img, folder + " spa menu"))
                expectTouchable({o.x + button->x, o.y + button->y, size->width, size->height}, folder + " " + button->img);
        for (const std::string& tip : menu.tip.img) sizeOf(tip, folder + " tip");
        if (menu.bg) sizeOf(*menu.bg, folder + " bench background");

        // The makeup bench: a column of category buttons, each category's tool centred on its place.
        const auto& column = t.makeupBenchConfig;
        for (const auto& page : t.makeupData) {
            for (std::size_t k = 0; k < page.size(); ++k) {
                const std::string where = folder + " makeup category " + std::to_string(k + 1);
                auto size = sizeOf(page[k].image, where);
                if (!size) continue;
                const float centreY = column.btn_y - float(k) * (size->height + column.btnOffset_y);
                expectTouchable({column.btn_x, centreY - size->height / 2, size->width, size->height}, where);
                if (const auto& tool = page[k].tool)
                    if (auto ts = sizeOf(tool->image, where + " tool")) {
                        expectTouchable({tool->x - ts->width / 2, tool->y - ts->height / 2, ts->width, ts->height},
                                        where + " tool " + tool->image);
                        expectWorkingPointShown(tool->image, tool->toolOptions,
                                                {tool->x - ts->width / 2, tool->y - ts->height / 2},
                                                where + " tool " + tool->image);
                    }
            }
        }
        for (const auto* button : {&column.nextBtn, &column.resetBtn, &column.mapBtn})
            if (auto size = sizeOf(button->img, folder + " makeup menu"))
                expectTouchable({button->x, button->y, size->width, size->height}, folder + " " + button->img);
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, BenchStandInTest,
                         testing::Values(DeviceClass::SmallPhone, DeviceClass::TallPhone, DeviceClass::Tablet),
                         [](const testing::TestParamInfo<DeviceClass>& info) {
                             switch (info.param) {
                                 case DeviceClass::SmallPhone: return std::string("SmallPhone");
                                 case DeviceClass::TallPhone: return std::string("TallPhone");
                                 case DeviceClass::Tablet: return std::string("Tablet");
                             }
                             return std::string();
                         });

}  // namespace
