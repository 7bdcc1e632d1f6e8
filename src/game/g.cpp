#include "game/g.hpp"

#include "game/controller/c_world_cup.hpp"
#include "game/model/level/level_store.hpp"
#include "game/model/model_signals.hpp"
#include "game/model/run_tuning.hpp"
#include "game/controller/c_sound.hpp"
#include "game/services/i_tutorial.hpp"
#include "game/services/run_screens.hpp"
#include "game/services/game_object.hpp"
#include "game/controller/c_shop.hpp"
#include "game/services/game_social.hpp"
#include "game/view/theme.hpp"
#include "lib/portal/member.hpp"
#include "lib/utils/math_pseudo_random.hpp"

namespace game {

namespace {
// Null services: the registry's slots for the screens, sounds and tutorial are never empty.
RunScreens s_nullUI;
CSound s_nullSound;
ITutorial s_nullTutorial;
GameSocial s_nullFacebook;
CShop s_nullShop;
ModelSignals s_nullSignals;
CWorldCup s_nullWorldCup;
// A theme that was never given its display: nothing may be built from it before the UI's.
Theme s_nullTheme{lib::MiniGameTheme::Context{}};

// The null game object: an empty configuration and a guest account, over no services.
GameObject s_nullGame;
// The shared sequence exists from the start (seed 0), as ready() makes it.
lib::MathPseudoRandom s_ran(0);
// The boot's level tables, empty until the run assets load them.
LevelStore s_levels;
}  // namespace

GameObject* G::game = &s_nullGame;
lib::MathPseudoRandom* G::ran = &s_ran;
Member* G::member = nullptr;
ModelSignals* G::signals = &s_nullSignals;
Map* G::map = nullptr;
MainPlayer* G::mainplayer = nullptr;
RunScreens* G::cui = &s_nullUI;
C3D* G::c3d = nullptr;
CMap* G::cmap = nullptr;
CRun* G::crun = nullptr;
CInput* G::cinput = nullptr;
CLevel* G::clevel = nullptr;
CCamera* G::ccamera = nullptr;
GameSocial* G::cfacebook = &s_nullFacebook;
CPowerup* G::cpowerup = nullptr;
CShop* G::cshop = &s_nullShop;
CSound* G::csound = &s_nullSound;
ITutorial* G::ctutorial = &s_nullTutorial;
CWorldCup* G::cworldcup = &s_nullWorldCup;
CAssets* G::assets = nullptr;
Theme* G::theme = &s_nullTheme;
lib::Lang* G::lang = nullptr;
RunScene* G::scene = nullptr;
LevelStore* G::levels = &s_levels;
const RunTuning* G::tuning = &RunTuning::packaged();
double G::worldZ = 0;
lib::Json G::friends = lib::Json::object();
double G::width = 640;
double G::height = 960;

}  // namespace game
