// The level map's labels and legend: no label covers another at any scale, the grid's
// numbers stay off the level, and the legend lists what scripts do and hand out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/cp1251_text.h"
#include "level_map.h"
#include "map_legend.h"
#include "test_support.h"
#include "world/level_loader.h"

namespace {

const std::string kFont = std::string(ZELVAR_GAME_DIR) + "/font_1.dat";
const std::string kShippedLevel = std::string(ZELVAR_GAME_DIR) + "/level1.dat";

bool Load(const std::string& path, LevelTables* w) {
    return LoadLevelFromPath(path.c_str(), w) == 0;
}

// Shared edges count as inside, so a label may touch the border of the map.
bool Inside(const PixelBox& inner, const PixelBox& outer) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

// Takes "500" or "1500" but not "0", which is too short, nor "750". The digit check has to come
// first: std::stoi throws on a text such as "D0".
bool IsGridNumber(const std::string& text) {
    return text.find_first_not_of("0123456789") == std::string::npos && std::stoi(text) % 500 == 0 &&
           text.size() >= 3;
}

class MapLabelsTest : public testing::Test {
protected:
    void SetUp() override {
        font_ = ReadFile(kFont);
        ASSERT_GE(font_.size(), 4096u);
    }
    std::vector<MapLabel> Labels(const LevelTables& w, double scale) {
        std::vector<MapLabel> labels;
        DrawLevelMap(w, reinterpret_cast<const uint8_t*>(font_.data()), scale, "test", &labels);
        return labels;
    }
    std::string font_;
};

TEST_F(MapLabelsTest, NoLabelCoversAnotherAndGridNumbersStayOffTheLevel) {
    static LevelTables w;
    ASSERT_TRUE(Load(kShippedLevel, &w)) << "build the content first";
    for (double scale : {0.05, 0.1, 0.25, 0.5, 1.0}) {
        SCOPED_TRACE(scale);
        const level_map::MapFrame frame{scale};
        const std::vector<MapLabel> labels = Labels(w, scale);
        ASSERT_FALSE(labels.empty());
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const MapLabel& a = labels[i];
            // A grid number sits in the margin; every other label on the map.
            const bool grid = IsGridNumber(a.text) && !Overlap(a.box, frame.Area());
            EXPECT_TRUE(grid || Inside(a.box, frame.Area())) << a.text;
            for (std::size_t k = i + 1; k < labels.size(); ++k) {
                EXPECT_FALSE(Overlap(a.box, labels[k].box)) << a.text << " covers " << labels[k].text;
            }
        }
        if (scale < 0.5) continue;
        // Where there is room, every door keeps its label and the player's start its own.
        for (int32_t d = 0; d < w.DoorCount; ++d) {
            std::string name = "D";  // appended: g++ 12 misjudges "D" + string
            name += std::to_string(d);
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const MapLabel& l) { return l.text == name; }))
                << name;
        }
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                                [](const MapLabel& l) { return l.text.rfind("START ", 0) == 0; }));
    }
}

// A guard in the doorway: its label once ran into the door's.
TEST_F(MapLabelsTest, ACharacterInADoorwayLeavesTheDoorsLabel) {
    static LevelTables w;
    w.LastWall = 0;
    w.Walls[0] = {1000, 1049, 1450, 1550};
    w.Walls[1] = {1000, 1049, 1200, 1299};
    w.DoorCount = 1;
    w.Doors[0] = {0, 1};
    w.LastActor = 1;
    w.PlayerIndex = 0;
    w.Actors[0] = {};
    w.Actors[0].X = w.Actors[0].Y = 300;
    w.Actors[1] = {};
    w.Actors[1].X = 1060;
    w.Actors[1].Y = 1500;
    w.Actors[1].Radius = 12;
    w.Actors[1].Id = 7;
    w.LastCheckpoint = 0;
    w.LastKillList = -1;
    for (double scale : {0.25, 0.5}) {
        const std::vector<MapLabel> labels = Labels(w, scale);
        const auto door = std::find_if(labels.begin(), labels.end(), [](const MapLabel& l) { return l.text == "D0"; });
        const auto guard = std::find_if(labels.begin(), labels.end(), [](const MapLabel& l) { return l.text[0] == '7'; });
        ASSERT_NE(door, labels.end()) << scale;
        ASSERT_NE(guard, labels.end()) << scale;
        EXPECT_FALSE(Overlap(door->box, guard->box)) << scale;
    }
}

TEST_F(MapLabelsTest, LegendListsWeaponsOnlyScriptsGiveAndScriptsInWords) {
    static LevelTables w;
    ASSERT_TRUE(Load(kShippedLevel, &w));
    bool carried[kWeaponTypeCount] = {};
    for (int32_t i = 0; i <= w.LastActor; ++i) carried[w.Actors[i].Weapon] = true;
    ASSERT_FALSE(carried[3]) << "the rifle is only handed out by a script";

    const std::vector<LegendLine> lines = LegendLines(w, "level1.dat", 0.5, 0);
    const auto has = [&](const std::string& utf8) {
        const std::string bytes = Utf8ToCp1251(utf8).bytes;
        return std::any_of(lines.begin(), lines.end(),
                           [&](const LegendLine& l) { return l.text.find(bytes) != std::string::npos; });
    };
    EXPECT_TRUE(has("w3 gun, range 650, damage 10, given by a script"));
    for (const WeaponInPlay& weapon : WeaponsInPlay(w)) EXPECT_EQ(weapon.only_scripts, !carried[weapon.type]);
    EXPECT_TRUE(has("K0 (3): d06w2501mВозьмите винтовку в оружейной (запад)ma02")) << "the raw script";
    EXPECT_TRUE(has("door D6 swaps; id 25 gets w1; say «Возьмите винтовку в")) << "and in words";
    EXPECT_TRUE(has("C7: n"));
    EXPECT_TRUE(has("    level won"));
    EXPECT_FALSE(has("labels had no room"));
    EXPECT_TRUE(LegendLines(w, "x", 0.5, 3)[2].text.rfind("3 labels had no room", 0) == 0);
}

}  // namespace
