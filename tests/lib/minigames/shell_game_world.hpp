#pragma once
// The framework's game object over a headless UI world: temporary stores, a fake app stage,
// and the UI world's controller as the game's `ui`. A test swaps the hub members it scripts,
// then calls start() (the game object's init, its promise queue drained). `World` is the UI
// world under it: the shell's own (its default theme) or the game's (its theme and atlases).
#include "lib/minigames/mini_game.hpp"
#include "server_fixture.hpp"
#include "support/fake_app_stage.hpp"
#include "view/ui_fixture.hpp"

namespace testing_support {

template <class World>
struct ShellGameWorldOn : World {
    TempStorage storage;  // after the UI world's loop: a setting of it
    FakeAppStage appStage;
    lib::MiniGame game{"test", appStage};

    void start() {
        game.ui = &this->ui;
        game.init();
        this->loop.drain();
    }
};

using ShellGameWorld = ShellGameWorldOn<UIWorld>;

}
