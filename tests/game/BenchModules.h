#pragma once
// The six characters' bench-table modules as one list, for the bench tests, and how those
// tests read a built bench: a sprite's picture and a centred node's corner.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "game/108/config_bench108.h"
#include "game/111/config_bench111.h"
#include "game/112/config_bench112.h"
#include "game/113/config_bench113.h"
#include "game/114/config_bench114.h"
#include "game/116/config_bench116.h"

namespace bench_test {

struct Module {
    int folder;
    void (*initialize)();
    const game::BenchTables::BenchTableSet& (*tables)();
    game::SpaBenchParts (*createSpaBench)();
    game::MakeupBenchParts (*createMakeupBench)();
};

#define BENCH_MODULE(id)                                                                                        \
    Module {                                                                                                    \
        id, game::config_bench##id::initialize, game::config_bench##id::tables, game::config_bench##id::createSpaBench, \
            game::config_bench##id::createMakeupBench                                                           \
    }

inline const std::vector<Module>& modules() {
    static const std::vector<Module> all{BENCH_MODULE(108), BENCH_MODULE(111), BENCH_MODULE(112),
                                         BENCH_MODULE(113), BENCH_MODULE(114), BENCH_MODULE(116)};
    return all;
}

#undef BENCH_MODULE

inline const Module& module(int folder) {
    for (const Module& m : modules())
        if (m.folder == folder) return m;
    throw std::runtime_error("no module");
}

inline const char* deviceLabel(G::DeviceClass d) {
    switch (d) {
        case G::DeviceClass::SmallPhone: return "SmallPhone";
        case G::DeviceClass::TallPhone: return "TallPhone";
        case G::DeviceClass::Tablet: return "Tablet";
    }
    return "";
}

// The picture file a sprite shows; empty for anything else.
inline std::string pathOf(const engine::Node* n) {
    auto* s = dynamic_cast<const engine::Sprite*>(n);
    return s && s->getTexture() ? s->getTexture()->path() : "";
}

// The bottom-left corner of a node placed by its centre, in its parent.
inline engine::Vec2 cornerOf(const engine::Node* n) {
    engine::Size s = n->getContentSize();
    return {n->getPositionX() - s.width / 2, n->getPositionY() - s.height / 2};
}

}  // namespace bench_test
