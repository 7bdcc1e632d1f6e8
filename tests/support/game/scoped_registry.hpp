#pragma once
#include "game/g.hpp"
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

    ScopedRegistry() : m_saved(snapshot()) {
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
    ~ScopedRegistry() { restore(m_saved); }
    ScopedRegistry(const ScopedRegistry&) = delete;
    ScopedRegistry& operator=(const ScopedRegistry&) = delete;

private:
    // One field per registry slot, made from the registry's own list.
    struct Slots {
#define ZLM_G_SLOT_FIELD(type, name) decltype(game::G::name) name;
        ZLM_G_SLOTS(ZLM_G_SLOT_FIELD)
#undef ZLM_G_SLOT_FIELD
    };
    static Slots snapshot() {
        Slots s{};
#define ZLM_G_SLOT_SAVE(type, name) s.name = game::G::name;
        ZLM_G_SLOTS(ZLM_G_SLOT_SAVE)
#undef ZLM_G_SLOT_SAVE
        return s;
    }
    static void restore(const Slots& s) {
#define ZLM_G_SLOT_RESTORE(type, name) game::G::name = s.name;
        ZLM_G_SLOTS(ZLM_G_SLOT_RESTORE)
#undef ZLM_G_SLOT_RESTORE
    }

    Slots m_saved;
};

}  // namespace testing_support
