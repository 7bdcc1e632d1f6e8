#pragma once
#include "game/g.hpp"
#include "game/registry_snapshot.hpp"
#include "support/game/fake_services.hpp"

namespace testing_support {

// Puts recording fakes into the registry's service slots for one test and restores every slot
// afterwards, so tests never leak registry state into each other.
class ScopedRegistry {
public:
    FakeMiniGame game;
    FakeCUI cui;
    FakeCSound sound;
    FakeCTutorial tutorial;
    FakeCFacebook facebook;

    ScopedRegistry() {
        game.ui = &cui;
        game.sounds = &sound;
        game.tutorial = &tutorial;
        game.facebook = &facebook;
        game::G::game = &game;
        game::G::cui = &cui;
        game::G::csound = &sound;
        game::G::ctutorial = &tutorial;
        game::G::cfacebook = &facebook;
    }
    ~ScopedRegistry() { m_saved.restore(); }
    ScopedRegistry(const ScopedRegistry&) = delete;
    ScopedRegistry& operator=(const ScopedRegistry&) = delete;

private:
    game::RegistrySnapshot m_saved;
};

}  // namespace testing_support
