#pragma once
// The framework's game object over the headless UI world: temporary stores, a fake app stage,
// and the UI world's controller as the game's `ui`. A test swaps the hub members it scripts,
// then calls start() (the game object's init, its promise queue drained).
#include "lib/minigames/mini_game.hpp"
#include "server_fixture.hpp"
#include "support/fake_app_stage.hpp"
#include "view/ui_fixture.hpp"

namespace testing_support {

struct ShellGameWorld : UIWorld {
    TempStorage storage;  // after the UI world's loop: a setting of it
    FakeAppStage appStage;
    lib::MiniGame game{"test", appStage};

    void start() {
        game.ui = &ui;
        game.init();
        loop.drain();
    }
};

}  // namespace testing_support
