#include "game/settings_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "base/cp1251.h"
#include "config/key_action_names.h"
#include "config/key_list.h"

namespace {

// A Windows-1251 text from a readable literal, kept for the whole run, so that a row
// of a table can name it in place.
template <std::size_t N>
struct Utf8Literal {
    char8_t chars[N];
    consteval Utf8Literal(const char8_t (&s)[N]) { std::copy_n(s, N, chars); }
};
template <Utf8Literal S>
inline constexpr auto kText = Cp1251(S.chars);
template <Utf8Literal S>
constexpr const char* T() {
    return kText<S>.data();
}

constexpr double kLastPad = PadControlCount - 1;

constexpr ChoicePlace kViewWidths[] = {{"640", 640}, {"768", 768}, {"854", 854}, {T<u8"авто">(), 0}};
constexpr ChoicePlace kDifficulties[] = {
    {T<u8"Лёгкий">(), 0, "easy"}, {T<u8"Обычный">(), 0, "normal"}, {T<u8"Трудный">(), 0, "hard"}};

constexpr double LastPlace(std::span<const ChoicePlace> places) { return static_cast<double>(places.size()) - 1; }

// The place of the value among the row's places; the first when it is none of them.
std::size_t PlaceOf(const SettingsRow& row, const Settings& settings) {
    for (std::size_t i = 0; i < row.places.size(); ++i) {
        const ChoicePlace& place = row.places[i];
        if (auto width = std::get_if<ViewWidthChoice Settings::*>(&row.field)) {
            if ((settings.**width).pixels == place.pixels) return i;
        } else if (auto text = std::get_if<std::string Settings::*>(&row.field)) {
            if (place.word != nullptr && settings.**text == place.word) return i;
        }
    }
    return 0;
}

std::vector<SettingsRow> KeyRows() {
    std::vector<SettingsRow> rows;
    for (const KeyActionRow& action : KeyActionRows())
        rows.push_back({KeyActionLabel(action.action), RowKind::Key, action.action, 0, 0, 0, "keys",
                        KeyActionName(action.action)});
    rows.push_back({T<u8"Вернуть клавиши по умолчанию">(), RowKind::Command, KeysReset{}});
    return rows;
}

std::vector<SettingsPage> MakePages() {
    using S = Settings;
    const RowApply display = RowApply::Display, sound = RowApply::Sound, record = RowApply::Record, view = RowApply::View;
    return {
        {T<u8"Видео">(),
         {
             {T<u8"Полный экран">(), RowKind::Toggle, &S::fullscreen, 0, 1, 1, "video", "fullscreen", display},
             {T<u8"Масштаб окна">(), RowKind::Steps, &S::scale, 0, 8, 1, "video", "scale", display, T<u8"наибольший">()},
             {T<u8"Только целые кратные">(), RowKind::Toggle, &S::integer_scaling, 0, 1, 1, "video", "integer_scaling", display},
             {T<u8"Вертикальная синхронизация">(), RowKind::Toggle, &S::vsync, 0, 1, 1, "video", "vsync", display},
             {T<u8"Плавное движение">(), RowKind::Toggle, &S::smooth_motion, 0, 1, 1, "video", "smooth_motion", RowApply::Motion},
             {T<u8"Ширина вида">(), RowKind::Choice, &S::view_width, 0, LastPlace(kViewWidths), 1, "video", "view_width", view,
              nullptr, kViewWidths},
             {T<u8"Обзор вперёд, %">(), RowKind::Steps, &S::view_ahead, 0, 100, 10, "video", "view_ahead", view},
             {T<u8"Север всегда вверху">(), RowKind::Toggle, &S::north_up, 0, 1, 1, "video", "north_up", view},
             {T<u8"Указатель на цель">(), RowKind::Toggle, &S::objective_pointer, 0, 1, 1, "video", "objective_pointer", view},
             {T<u8"Компас">(), RowKind::Toggle, &S::compass, 0, 1, 1, "video", "compass", view},
             {T<u8"Метки угроз">(), RowKind::Toggle, &S::threat_marks, 0, 1, 1, "video", "threat_marks", view},
         }},
        {T<u8"Звук">(),
         {
             {T<u8"Громкость">(), RowKind::Slider, &S::audio_volume, 0, 100, 5, "audio", "volume", sound},
             {T<u8"Звуковые эффекты">(), RowKind::Toggle, &S::audio_effects, 0, 1, 1, "audio", "effects", sound},
             {T<u8"Без звука (до выхода из игры)">(), RowKind::Toggle, SoundMute{}, 0, 1, 1, nullptr, nullptr, sound},
         }},
        {T<u8"Мышь">(),
         {
             {T<u8"Чувствительность">(), RowKind::Steps, &S::mouse_sensitivity, 0.1, 10, 0.1, "mouse", "sensitivity", display},
             {T<u8"Инверсия">(), RowKind::Toggle, &S::mouse_invert, 0, 1, 1, "mouse", "invert", display},
         },
         true},
        {T<u8"Клавиши">(), KeyRows()},
        {T<u8"Геймпад">(),
         {
             {T<u8"Скорость поворота">(), RowKind::Steps, &S::pad_turn_speed, 30, 720, 30, "pad", "turn_speed", record},
             {T<u8"Мёртвая зона ходьбы">(), RowKind::Steps, &S::pad_walk_dead_zone, 0, 32000, 1000, "pad", "walk_dead_zone", record},
             {T<u8"Мёртвая зона поворота">(), RowKind::Steps, &S::pad_turn_dead_zone, 0, 32000, 1000, "pad", "turn_dead_zone", record},
             {T<u8"Вибрация">(), RowKind::Toggle, &S::pad_rumble, 0, 1, 1, "pad", "rumble", record},
             {T<u8"Огонь">(), RowKind::Choice, &S::pad_fire, 0, kLastPad, 1, "pad", "fire", record},
             {T<u8"Запуск">(), RowKind::Choice, &S::pad_launch, 0, kLastPad, 1, "pad", "launch", record},
             {T<u8"Запуск (вторая кнопка)">(), RowKind::Choice, &S::pad_launch_too, 0, kLastPad, 1, "pad", "launch_too", record},
             {T<u8"Пауза">(), RowKind::Choice, &S::pad_pause, 0, kLastPad, 1, "pad", "pause", record},
             {T<u8"Справка">(), RowKind::Choice, &S::pad_help, 0, kLastPad, 1, "pad", "help", record},
             // Without them the pad could not leave this screen: never "none".
             {T<u8"Выбор в меню">(), RowKind::Choice, &S::pad_confirm, 1, kLastPad, 1, "pad", "confirm", record},
             {T<u8"Назад в меню">(), RowKind::Choice, &S::pad_back, 1, kLastPad, 1, "pad", "back", record},
         }},
        {T<u8"Игра">(),
         {
             {T<u8"Пауза, когда окно теряет фокус">(), RowKind::Toggle, &S::pause_on_focus_loss, 0, 1, 1, "game", "pause_on_focus_loss", record},
             // From the next level start on: the level being played keeps its own.
             {T<u8"Сложность">(), RowKind::Choice, &S::difficulty, 0, LastPlace(kDifficulties), 1, "game", "difficulty",
              RowApply::Difficulty, nullptr, kDifficulties},
         }},
    };
}

// The next point of the steps above (direction +1) or below (-1) v, counted from the
// low limit, so that 0.3 - 0.1 is shown and written as 0.2.
double NextOnSteps(const SettingsRow& row, double v, int32_t direction) {
    constexpr double kSlack = 1e-6;  // of a step: a value on a step counts as on it
    const double k = (v - row.low) / row.step;
    const double place = direction > 0 ? std::floor(k + kSlack) + 1 : std::ceil(k - kSlack) - 1;
    // Nine decimals at most, so that 0.1 + 22 steps is 2.3 and not 2.3000000000000003.
    return std::round((row.low + place * row.step) * 1e9) / 1e9;
}

double Stepped(const SettingsRow& row, double v, int32_t direction) {
    if (row.kind == RowKind::Toggle) return v != 0 ? 0 : 1;
    if (row.kind == RowKind::Choice) {
        const double count = row.high - row.low + 1;
        double place = v + direction;
        if (place > row.high) place -= count;
        if (place < row.low) place += count;
        return place;
    }
    // From beyond a limit (the file's value) a step towards the range goes to its limit.
    if (direction > 0 && v < row.low) return row.low;
    if (direction < 0 && v > row.high) return row.high;
    const double next = NextOnSteps(row, v, direction);
    if (direction > 0) return std::min(next, std::max(v, row.high));
    return std::max(next, std::min(v, row.low));
}

}  // namespace

const std::vector<SettingsPage>& SettingsPages() {
    static const std::vector<SettingsPage> pages = MakePages();
    return pages;
}

double RowValue(const SettingsRow& row, const Settings& settings, bool muted) {
    if (auto flag = std::get_if<bool Settings::*>(&row.field)) return settings.**flag ? 1 : 0;
    if (auto number = std::get_if<int32_t Settings::*>(&row.field)) return settings.**number;
    if (auto fraction = std::get_if<double Settings::*>(&row.field)) return settings.**fraction;
    if (auto control = std::get_if<PadControl Settings::*>(&row.field)) return settings.**control;
    if (!row.places.empty()) return static_cast<double>(PlaceOf(row, settings));
    if (std::holds_alternative<SoundMute>(row.field)) return muted ? 1 : 0;
    return 0;
}

bool StepRow(const SettingsRow& row, int32_t direction, Settings* settings, bool* muted) {
    if (row.kind == RowKind::Key) return false;
    if (std::holds_alternative<KeysReset>(row.field)) {
        const KeyBindings defaults = DefaultKeyBindings();
        if (settings->keys == defaults) return false;
        settings->keys = defaults;
        return true;
    }
    const double before = RowValue(row, *settings, *muted);
    const double v = Stepped(row, before, direction < 0 ? -1 : +1);
    if (v == before) return false;
    if (auto flag = std::get_if<bool Settings::*>(&row.field)) settings->**flag = v != 0;
    if (auto number = std::get_if<int32_t Settings::*>(&row.field)) settings->**number = static_cast<int32_t>(std::lround(v));
    if (auto fraction = std::get_if<double Settings::*>(&row.field)) settings->**fraction = v;
    if (auto control = std::get_if<PadControl Settings::*>(&row.field))
        settings->**control = static_cast<PadControl>(std::clamp(static_cast<int>(v), 0, PadControlCount - 1));
    if (!row.places.empty()) {
        const ChoicePlace& place = row.places[std::clamp<std::size_t>(static_cast<std::size_t>(v), 0, row.places.size() - 1)];
        if (auto width = std::get_if<ViewWidthChoice Settings::*>(&row.field)) (settings->**width).pixels = place.pixels;
        if (auto text = std::get_if<std::string Settings::*>(&row.field)) settings->**text = place.word;
    }
    if (std::holds_alternative<SoundMute>(row.field)) *muted = v != 0;
    return true;
}

std::string RowText(const SettingsRow& row, const Settings& settings, bool muted, platform::PadFace face) {
    if (auto action = std::get_if<KeyAction>(&row.field)) {
        std::string text;
        for (const KeyBinding& key : settings.keys[static_cast<std::size_t>(*action)])
            text += (text.empty() ? "" : "   ") + (key.scancode == 0 ? std::string("-") : KeyBindingName(key));
        return text;
    }
    if (row.kind == RowKind::Command) return std::string();
    const double v = RowValue(row, settings, muted);
    if (row.kind == RowKind::Toggle) return v != 0 ? T<u8"да">() : T<u8"нет">();
    if (row.kind == RowKind::Choice && !row.places.empty()) return row.places[static_cast<std::size_t>(v)].label;
    if (row.kind == RowKind::Choice) return PadButtonLabel(static_cast<PadControl>(v), face);
    if (row.low_text != nullptr && v == row.low) return row.low_text;
    char text[32];
    if (std::holds_alternative<double Settings::*>(row.field))
        std::snprintf(text, sizeof text, "%.4g", v);
    else
        std::snprintf(text, sizeof text, "%d", static_cast<int>(v));
    return text;
}

std::vector<SettingName> RowWrites(const SettingsRow& row) {
    if (std::holds_alternative<KeysReset>(row.field)) {
        std::vector<SettingName> all;
        for (const KeyActionRow& action : KeyActionRows()) all.push_back({"keys", KeyActionName(action.action)});
        return all;
    }
    if (row.section == nullptr) return {};
    return {{row.section, row.key}};
}

const char* PadButtonLabel(PadControl control, platform::PadFace face) {
    // In the order of PadControl; the d-pad and the sticks' clicks are alike on every pad.
    static constexpr const char* kXbox[] = {
        T<u8"нет">(), "A", "B", "X", "Y", "Back", "Start", T<u8"левый стик">(), T<u8"правый стик">(),
        "LB", "RB", T<u8"крест вверх">(), T<u8"крест вниз">(), T<u8"крест влево">(), T<u8"крест вправо">(),
        "LT", "RT",
    };
    static constexpr const char* kPlayStation[] = {
        T<u8"нет">(), T<u8"крестик">(), T<u8"кружок">(), T<u8"квадрат">(), T<u8"треугольник">(), "Share",
        "Options", "L3", "R3", "L1", "R1", T<u8"крест вверх">(), T<u8"крест вниз">(), T<u8"крест влево">(),
        T<u8"крест вправо">(), "L2", "R2",
    };
    // SDL names a Nintendo pad's buttons by their labels, not their places.
    static constexpr const char* kNintendo[] = {
        T<u8"нет">(), "A", "B", "X", "Y", "-", "+", T<u8"левый стик">(), T<u8"правый стик">(),
        "L", "R", T<u8"крест вверх">(), T<u8"крест вниз">(), T<u8"крест влево">(), T<u8"крест вправо">(),
        "ZL", "ZR",
    };
    static_assert(std::size(kXbox) == PadControlCount && std::size(kPlayStation) == PadControlCount &&
                  std::size(kNintendo) == PadControlCount);
    if (control >= PadControlCount) return "?";
    switch (face) {
        case platform::PadFace::PlayStation: return kPlayStation[control];
        case platform::PadFace::Nintendo: return kNintendo[control];
        default: return kXbox[control];
    }
}

const char* KeyActionLabel(KeyAction action) {
    static constexpr const char* kLabels[] = {
        T<u8"Вперёд">(),         T<u8"Назад">(),           T<u8"Шаг влево">(),       T<u8"Шаг вправо">(),
        T<u8"Поворот влево">(),  T<u8"Поворот вправо">(),  T<u8"Запуск">(),          T<u8"Меню">(),
        T<u8"Справка">(),        T<u8"Картинка">(),        T<u8"Отладка">(),         T<u8"Выход">(),
        T<u8"Полный экран">(),   T<u8"Снимок экрана">(),   T<u8"Быстрое сохранение">(), T<u8"Быстрая загрузка">(),
        T<u8"Без звука">(),      T<u8"Загрузка игры">(),   T<u8"Настройки">(),
        T<u8"Выбор уровня">(),
    };
    static_assert(std::size(kLabels) == kKeyActionCount);
    const auto a = static_cast<std::size_t>(action);
    return a < kKeyActionCount ? kLabels[a] : "?";
}
