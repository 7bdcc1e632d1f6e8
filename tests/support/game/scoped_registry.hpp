#pragma once
#include "game/controller/model_listeners.hpp"
#include "game/g.hpp"
#include "game/model/model_signals.hpp"
#include "game/registry_snapshot.hpp"
#include "support/game/fake_services.hpp"

namespace testing_support {

// Puts recording fakes into the registry's service slots for one test and restores every slot
// afterwards, so tests never leak registry state into each other.
class ScopedRegistry {
public:
    RecordingGame game;
    FakeCUI cui;
    FakeCSound sound;
    FakeCTutorial tutorial;
    FakeCFacebook facebook;
    // The model's reports reach the fakes as they reach the game's services.
    game::ModelSignals signals;

    ScopedRegistry() {
        game::G::game = &game.object;
        game::G::screens = &cui;
        game::G::csound = &sound;
        game::G::tutorial = &tutorial;
        game::G::social = &facebook;
        game::listenToModel(signals);
        game::G::signals = &signals;
    }
    ~ScopedRegistry() { m_saved.restore(); }
    ScopedRegistry(const ScopedRegistry&) = delete;
    ScopedRegistry& operator=(const ScopedRegistry&) = delete;

private:
    game::RegistrySnapshot m_saved;
};

}
