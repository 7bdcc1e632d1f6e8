#pragma once

#include "lib/utils/json.hpp"

namespace lib {
class MathPseudoRandom;
class Lang;
}

namespace game {

class GameObject;
class Member;
struct ModelSignals;
class Map;
class MainPlayer;
class RunScreens;
class C3D;
class CMap;
class CRun;
class CInput;
class CLevel;
class CCamera;
class GameSocial;
class CPowerup;
class CShop;
class CSound;
class ITutorial;
class CWorldCup;
class Theme;
class RunScene;
struct RunTuning;
struct LevelStore;

// The registry of the objects that live for one boot: the game's only global. Every run-side
// class reaches the others through it. Nothing here is owned: the game object's ready() fills
// the slots (its run assembly says in which order; each step may use the ones before it). When
// the assembly goes it puts the start values back into the slots still pointing at its
// objects, and the game object puts back the registry as its ready() found it, so a reboot's
// new game object starts from the start values.
//
// Every long-lived slot starts with a null service (a form of its class that does nothing and
// keeps nothing: no screens, no sounds, an empty pitch, no shop, no schedule, ...), `member`
// with a guest profile and `ran` with a sequence at seed 0, so callers never test a slot for
// null. The one per-run object, the runner, is reached through runner(): null outside a run.
// `worldZ` is 0 without a runner.
// Every slot of the registry, in declaration order, written once: the registry below and the
// tests' guard that saves and restores it are both made from this list.
#define ZLM_G_SLOTS(X)                                                                      \
    X(GameObject*, game)                                                                    \
    X(lib::MathPseudoRandom*, ran)                                                          \
    X(Member*, member)                                                                      \
    /* What the model reports upward; a set without listeners until a run assembly. */      \
    X(ModelSignals*, signals)                                                               \
    X(Map*, map)                                                                            \
    /* The runner of the run under way; read through runner(). */                           \
    X(MainPlayer*, mainplayer)                                                              \
    X(RunScreens*, screens)                                                                 \
    X(C3D*, c3d)                                                                            \
    X(CMap*, cmap)                                                                          \
    X(CRun*, crun)                                                                          \
    X(CInput*, cinput)                                                                      \
    X(CLevel*, clevel)                                                                      \
    X(CCamera*, ccamera)                                                                    \
    X(GameSocial*, social)                                                                  \
    X(CPowerup*, cpowerup)                                                                  \
    X(CShop*, cshop)                                                                        \
    X(CSound*, csound)                                                                      \
    X(ITutorial*, tutorial)                                                                 \
    X(CWorldCup*, cworldcup)                                                                \
    X(Theme*, theme)                                                                        \
    X(const lib::Lang*, lang)                                                               \
    /* What the run uses of the asset manager's 3D scene: its tick and speed. */            \
    X(RunScene*, scene)                                                                     \
    /* The level tables and their packaged folder: the boot's asset manager's from ready(); \
       before that (and in tools) the registry's own store. */                              \
    X(LevelStore*, levels)                                                                  \
    /* The configuration's numbers the run and the profile play by, read at set-up; the     \
       packaged record until then. */                                                       \
    X(const RunTuning*, tuning)                                                             \
    /* Minus the runner's z after each map update, 0 without a runner. */                   \
    X(double, worldZ)                                                                       \
    /* The logical screen (640 x 960 and the sides that follow the window). */              \
    X(double, width)                                                                        \
    X(double, height)

struct G {
#define ZLM_G_DECLARE(type, name) static type name;
    ZLM_G_SLOTS(ZLM_G_DECLARE)
#undef ZLM_G_DECLARE

    // The runner while a run is under way (built, running, fallen or shooting); null in the
    // menus, while a run loads and after it ends. The only registry entry that may be null.
    static MainPlayer* runner() { return mainplayer; }
};

}
