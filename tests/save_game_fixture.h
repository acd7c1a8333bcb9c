// A level of the one-room test file in play, in a fresh game folder, for the tests of
// saving and loading through the keys.
#pragma once

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "game/menu.h"
#include "game/save_actions.h"
#include "shell/window_proc.h"
#include "shell_reset.h"
#include "shell_test_files.h"
#include "sim/weapons.h"
#include "world/game_state.h"
#include "world/level_files.h"
#include "game/level_start.h"
#include "world/picture.h"
#include "world/world.h"

inline void Send(uint32_t kind, uint32_t wparam = 0) { WindowProcedure(kind, wparam, 0); }
inline void Press(uint32_t key) { Send(platform::MsgKeyDown, key); }
inline void Release(uint32_t key) { Send(platform::MsgKeyUp, key); }

class SaveGameFixture : public ::testing::Test {
protected:
    void SetUp() override { StartLevel(); }
    void TearDown() override {
        ResetSaveActions();
        ResetLevelFiles();
        ResetMenu();
        ResetGameState();
    }
    void StartLevel() {
        ResetShellState();
        ResetSaveActions();
        SetUpButtons();
        WriteLevelFile(dir_.Path(), LevelOptions{});
        StartNewGame();
        ResumeFromMenu();
        ASSERT_EQ(GameState, Play);
    }
    TempWorkDir dir_;
};
