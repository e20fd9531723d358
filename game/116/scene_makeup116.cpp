/*
 * Sets up folder 116's makeup stage for the shared makeup frame. A constant table describes the
 * four paint categories, and it feeds both the bench slots the eyes follow and the item records
 * the frame paints from. create loads the configuration for the current character, makes a fresh
 * state and hands both to the frame together with the hooks. The item records wait until the frame
 * calls the items hook, because they need the model held in that state.
 */
#include "game/116/scene_makeup116.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/116/config_bench116.h"
#include "game/116/scene_show116.h"
#include "game/base/Globals.h"
#include "game/base/PathFormat.h"
#include "game/shell/SceneRegistry.h"
#include "game/stages/MakeupFrame.h"
#include "game/tools/ToolLayer.h"

namespace game::scene_makeup116 {

namespace {

namespace config = config_makeup116;
namespace tag = config_makeup116::tag;
using makeup_frame::Brush;

// The paint-in target and brush of each category, in bench order.
struct CategoryRow {
    // Names both the bench slot and the item record of the category, so the two agree.
    const char* name;
    int target;
    Brush brush;
    // This and the next field are patterns whose %d takes the picture number.
    const char* icons;
    const char* pictures;
};
// Row order is bench order: categoryTools numbers the rows from 1, so eyeshadow is 1 and lip is 4,
// the position the picked hook compares with kLipCategory. Moving a row moves its bench index as
// well.
const std::array<CategoryRow, kCategories> kCategoryRows{{
    {"eyeshadow tool", tag::eyeshadow, Brush::Small, "116/makeup/icons/eyeshadow/%d.png", "116/makeup/eyeshadow/%d.png"},
    {"eyeliner tool", tag::eyeliner, Brush::Small, "116/makeup/icons/eyeliner/%d.png", "116/makeup/eyeliner/%d.png"},
    {"blush tool", tag::blush, Brush::Medium, "116/makeup/icons/blush/%d.png", "116/makeup/blush/%d.png"},
    {"lip tool", tag::lip, Brush::Small, "116/makeup/icons/lip/%d.png", "116/makeup/lip/%d.png"},
}};

// Every category's tool on page 1, in bench order.
std::vector<BenchSlot> categoryTools() {
    std::vector<BenchSlot> tools;
    // Incremented before use, so the first row gets index 1.
    int index = 0;
    for (const CategoryRow& row : kCategoryRows) tools.push_back({1, ++index, row.name});
    return tools;
}

// Initialised at program start, when categoryTools walks kCategoryRows; the table has to stay
// above this record so that it is filled by then.
const makeup_frame::MakeupFolder kFolder{
    .sceneName = kName,
    .backgroundPicture = {"backgrounds/bg-2-1.png", "backgrounds/bg-2-2.png", "backgrounds/bg-2-3.png"},
    .createMakeupBench = config_bench116::createMakeupBench,
    .showScene = scene_show116::create,
    .pose = config::model,
    .enterPose = config::model,
    .praise = {std::begin(kPraiseVoices), std::end(kPraiseVoices)},
    .benchTouchThrough = true,
    .clearHidesTool = true,
    .eyes = EyesFollow{.eyeTag = tag::eye, .radius = 5, .rootTouches = true, .tools = categoryTools()},
};

using StatePtr = std::shared_ptr<makeup_frame::MakeupStage>;

std::vector<makeup_frame::MakeupItems> itemRecords(const StatePtr& s) {
    // All the records share this one model as the parent in which their target tags are looked up.
    const Ptr<engine::Node> model(s->model.get());
    std::vector<makeup_frame::MakeupItems> records;
    for (const CategoryRow& row : kCategoryRows)
        records.push_back({.name = row.name,
                           .data = {.iconImages = row.icons,
                                    .layerImages = row.pictures,
                                    .targetParentLayer = model,
                                    .targetTag = row.target,
                                    .itemCount = kItemCount,
                                    .layerImagesDefaultIndex = 1,
                                    .isSratch = true},
                           .paint = makeup_frame::MakeupItems::Paint{row.brush, 1.0f}});
    return records;
}

makeup_frame::MakeupHooks hooks(const StatePtr& s) {
    return {
        .modelRecords = config::modelData,
        .items = [s] { return itemRecords(s); },
        .paintRows = config::scratchData,
        // The lip tool in the hand shows the colour it paints.
        .picked =
            [](int position, int cell, ToolLayer* tool) {
                // The pictures run one behind the cells: cell 2 asks for 116/makeup/4/1.png. The
                // tool pointer is tested first because it may be null, and tools of the other
                // categories keep their picture.
                if (tool && position == kLipCategory) tool->setStateSprite(fillPath(kLipToolPicture, {cell - 1}), "normal");
            },
    };
}

}  // namespace

engine::Ptr<engine::Scene> create() {
    // Loaded before the state and hooks are made, so that what the frame reads through them
    // belongs to the current character.
    config::reloadConfig(G::characterId);
    auto s = std::make_shared<makeup_frame::MakeupStage>();
    return makeup_frame::create(kFolder, s, hooks(s));
}

void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_makeup116
