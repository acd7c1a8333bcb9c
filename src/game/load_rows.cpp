#include "game/load_rows.h"

#include <sys/stat.h>

#include <cstdio>

#include "base/cp1251.h"
#include "render/frame_buffer.h"
#include "game/save_actions.h"
#include "game/saved_game.h"

namespace {

constexpr int32_t kGlyphWidth = 8;
constexpr int32_t kRightMargin = 10;

constexpr auto kQuickText = Cp1251(u8"быстрое");
constexpr auto kAutomaticText = Cp1251(u8"авто");
constexpr auto kBadText = Cp1251(u8"не читается: ");
constexpr auto kKindHeading = Cp1251(u8"Вид");
constexpr auto kLevelHeading = Cp1251(u8"Ур.");
constexpr auto kHpHeading = Cp1251(u8"Жизнь");
constexpr auto kDateHeading = Cp1251(u8"Дата");
constexpr auto kObjectiveHeading = Cp1251(u8"Задание");

std::string KindText(const LoadRow& row) { return row.Kind == SaveKind::Quick ? kQuickText.data() : kAutomaticText.data(); }

std::string NumberText(int32_t value, const LoadRow& row) {
    return row.Problem == SaveProblem::None ? std::to_string(value) : std::string();
}
std::string LevelText(const LoadRow& row) { return NumberText(row.Level, row); }
std::string HpText(const LoadRow& row) { return NumberText(row.PlayerHp, row); }

std::string DateText(const LoadRow& row) {
    if (row.Written == 0) return std::string();
    std::tm local{};
    if (localtime_r(&row.Written, &local) == nullptr) return std::string();
    char text[32];
    return std::strftime(text, sizeof text, "%d.%m.%Y %H:%M", &local) > 0 ? text : std::string();
}

std::string ObjectiveText(const LoadRow& row) {
    if (row.Problem != SaveProblem::None) return kBadText.data() + SaveProblemScreenText(row.Problem);
    return row.Objective;
}

// Line breaks and other control bytes of a message shown on one line.
std::string OneLine(const std::string& text) {
    std::string line = text;
    for (char& c : line) {
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    }
    return line;
}

}  // namespace

std::vector<LoadRow> ReadLoadRows(const std::vector<SaveSlot>& saves) {
    std::vector<LoadRow> rows;
    for (const SaveSlot& slot : saves) {
        LoadRow row;
        row.Path = slot.Path;
        row.Kind = slot.Kind;
        SaveSummary summary;
        row.Problem = ReadSaveSummary(slot.Path, &summary);
        if (row.Problem == SaveProblem::None) {
            row.Level = summary.Level;
            row.PlayerHp = summary.PlayerHp;
            row.Objective = OneLine(summary.Message);
        }
        struct stat info;
        if (stat(slot.Path.c_str(), &info) == 0) row.Written = info.st_mtime;
        rows.push_back(row);
    }
    return rows;
}

const std::vector<LoadColumn>& LoadColumns() {
    static const std::vector<LoadColumn> columns = {
        {kKindHeading.data(), 20, KindText},
        {kLevelHeading.data(), 100, LevelText},
        {kHpHeading.data(), 140, HpText},
        {kDateHeading.data(), 196, DateText},
        {kObjectiveHeading.data(), 340, ObjectiveText},
    };
    return columns;
}

std::vector<std::string> LoadRowTexts(const LoadRow& row) {
    const std::vector<LoadColumn>& columns = LoadColumns();
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int32_t right = i + 1 < columns.size() ? columns[i + 1].Left - kGlyphWidth : kScreenWidth - kRightMargin;
        const std::size_t fits = static_cast<std::size_t>((right - columns[i].Left) / kGlyphWidth);
        std::string text = columns[i].Text(row);
        if (text.size() > fits) text.resize(fits);
        texts.push_back(text);
    }
    return texts;
}
