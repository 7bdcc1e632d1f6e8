#pragma once

namespace lib {
class MathPseudoRandom;
class Lang;
}  // namespace lib

namespace game {

class MiniGame;
class Member;
class Map;
class MainPlayer;
class CUI;
class C3D;
class CMap;
class CRun;
class CInput;
class CLevel;
class CCamera;
class CFacebook;
class CPowerup;
class CShop;
class CSound;
class CTutorial;
class CWorldCup;
class CAssets;
class Theme;
class RunScene;
struct RunTuning;
struct LevelStore;

// The registry of the objects that live for one boot: the game's only global. Every run-side
// class reaches the others through it. Nothing here is owned: the game object's ready() fills
// the fields in declaration order (each step may use the ones before it), and a reboot refills
// them without clearing the old ones first.
//
// The slots of the screens, sounds, tutorial and game object start filled with null services
// (base classes that do nothing) and `ran` with a sequence at seed 0, so callers never test
// them for null. The run's own objects
// (map, controllers, scene) start null until ready() builds them; `mainplayer` is null outside
// a run and `worldZ` is 0 without a runner.
struct G {
    static MiniGame* game;
    static lib::MathPseudoRandom* ran;
    static Member* member;
    static Map* map;
    static MainPlayer* mainplayer;
    static CUI* cui;
    static C3D* c3d;
    static CMap* cmap;
    static CRun* crun;
    static CInput* cinput;
    static CLevel* clevel;
    static CCamera* ccamera;
    static CFacebook* cfacebook;
    static CPowerup* cpowerup;
    static CShop* cshop;
    static CSound* csound;
    static CTutorial* ctutorial;
    static CWorldCup* cworldcup;
    static CAssets* assets;
    static Theme* theme;
    static lib::Lang* lang;
    // What the run uses of the asset manager's 3D scene: its tick and speed factor.
    static RunScene* scene;
    // The level tables and their packaged folder; the registry's own store until swapped.
    static LevelStore* levels;
    // The configuration's numbers the run and the profile play by, read at set-up; the packaged
    // record until then.
    static const RunTuning* tuning;
    // Minus the runner's z after each map update, 0 without a runner.
    static double worldZ;
};

}  // namespace game
