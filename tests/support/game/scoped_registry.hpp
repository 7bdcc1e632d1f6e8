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
    struct Slots {
        game::MiniGame* game;
        lib::MathPseudoRandom* ran;
        game::Member* member;
        game::Map* map;
        game::MainPlayer* mainplayer;
        game::CUI* cui;
        game::C3D* c3d;
        game::CMap* cmap;
        game::CRun* crun;
        game::CInput* cinput;
        game::CLevel* clevel;
        game::CCamera* ccamera;
        game::CFacebook* cfacebook;
        game::CPowerup* cpowerup;
        game::CShop* cshop;
        game::CSound* csound;
        game::CTutorial* ctutorial;
        game::CWorldCup* cworldcup;
        game::CAssets* assets;
        game::Theme* theme;
        lib::Lang* lang;
        game::RunScene* scene;
        game::LevelStore* levels;
        const game::RunTuning* tuning;
        double worldZ;
    };
    static Slots snapshot() {
        using game::G;
        return {G::game,    G::ran,     G::member,    G::map,       G::mainplayer, G::cui,    G::c3d,
                G::cmap,    G::crun,    G::cinput,    G::clevel,    G::ccamera,    G::cfacebook,
                G::cpowerup, G::cshop,  G::csound,    G::ctutorial, G::cworldcup,  G::assets, G::theme,
                G::lang,    G::scene,   G::levels,  G::tuning,    G::worldZ};
    }
    static void restore(const Slots& s) {
        using game::G;
        G::game = s.game;
        G::ran = s.ran;
        G::member = s.member;
        G::map = s.map;
        G::mainplayer = s.mainplayer;
        G::cui = s.cui;
        G::c3d = s.c3d;
        G::cmap = s.cmap;
        G::crun = s.crun;
        G::cinput = s.cinput;
        G::clevel = s.clevel;
        G::ccamera = s.ccamera;
        G::cfacebook = s.cfacebook;
        G::cpowerup = s.cpowerup;
        G::cshop = s.cshop;
        G::csound = s.csound;
        G::ctutorial = s.ctutorial;
        G::cworldcup = s.cworldcup;
        G::assets = s.assets;
        G::theme = s.theme;
        G::lang = s.lang;
        G::scene = s.scene;
        G::levels = s.levels;
        G::tuning = s.tuning;
        G::worldZ = s.worldZ;
    }

    Slots m_saved;
};

}  // namespace testing_support
