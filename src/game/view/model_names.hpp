#pragma once
#include <array>
#include <string>
#include <string_view>

// What the game's views expect of the authored 3D assets: model and picture names, the
// nodes, meshes, bones and materials looked up by name, and the named frame ranges of the
// footballer, the showcase footballer and the goal. The views add the ranges to their
// models from these tables; tests/platform/scene/game_models_test.cpp checks the committed
// files in assets/3d against them, so a regenerated model cannot drop a name quietly.
// Header only, no dependencies: any layer may read it.
namespace game::model_names {

// --- Files (asset names; models add kModelExtension) ----------------------------------------
inline constexpr std::string_view kModelExtension = ".glb";
inline constexpr std::string_view kPlayerModel = "3d/player";
inline constexpr std::string_view kPlayerShopModel = "3d/player_shop";
inline constexpr std::string_view kPropsModel = "3d/props";
inline constexpr std::string_view kGoalModel = "3d/goal";
inline constexpr std::string_view kFieldModel = "3d/field";
inline constexpr std::string_view kSkyImage = "3d/skybox.jpg";

// Shirt id s is dressed from the picture "3d/player/" + (1000 + s) + ".png".
inline std::string shirtTextureName(int shirtId) { return std::to_string(1000 + shirtId); }
inline std::string shirtPicture(int shirtId) { return "3d/player/" + shirtTextureName(shirtId) + ".png"; }
// The shop's shirts (every entry of the shirts configuration) and the pitch's others:
// defenders 100 to 102, the referee 200, pitch invaders and stretcher bearers 201.
inline constexpr std::array<int, 12> kShopShirtIds = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
inline constexpr std::array<int, 5> kRunShirtIds = {100, 101, 102, 200, 201};

// --- Footballer ----------------------------------------------------------------------------
inline constexpr std::string_view kPlayerBody = "player_body";  // skinned: the event mesh
inline constexpr std::string_view kReferenceBone = "rig_Control_hips";
inline constexpr std::string_view kShirtMaterial = "Player";
inline constexpr std::string_view kBallMesh = "Ball_LD";
inline constexpr std::string_view kShadowMesh = "Shadow_Player";

// Direct children of the run footballer that the views switch by name.
inline constexpr std::array<std::string_view, 18> kPlayerChildren = {
    "player_body",          "Shadow_Player", "Ball_LD",    "3000",        "Ears",       "ennemy_body",
    "streaker_body",        "Censure_1",     "Censure_2",  "Censure_3",   "Sifflet",    "Carton_Rouge",
    "Brassard_Brancardier", "Brancard",      "Glove_Left", "Glove_Right", "Shoes_Left", "Shoes_Right"};
// The shirts' extra apparels (the shirts configuration's "apparels" and "1120"): direct
// children of both footballers, since the shop previews them too.
inline constexpr std::array<std::string_view, 11> kShirtApparels = {"1020", "1120", "1160", "4020", "4030", "4070",
                                                                    "4080", "4090", "4100", "4110", "4140"};
// Of those, the meshes that wear the shirt (material kShirtMaterial).
inline constexpr std::array<std::string_view, 5> kShirtWearers = {"player_body", "ennemy_body", "streaker_body", "3000",
                                                                  "Ears"};
// Apparels drawn on the blended layer, and those drawn from both sides.
inline constexpr std::array<std::string_view, 5> kTransparentApparels = {"1020", "1120", "1160", "4090", "4140"};
inline constexpr std::array<std::string_view, 2> kTwoSidedApparels = {"1160", "4140"};

// Direct children of the showcase footballer.
inline constexpr std::array<std::string_view, 7> kShopChildren = {
    "player_body", "Shadow_Player", "3001", "Eye_Left_HD", "Eye_Right_HD", "Ears", "Ball_LD"};

// The named frame ranges themselves are the animator's tables (game/model/animation/frame_range.hpp).
inline constexpr std::size_t kPlayerFrameCount = 1227;
inline constexpr std::size_t kShopFrameCount = 136;

// --- Props, goal and pitch -----------------------------------------------------------------
// Direct children of the props model, one per obstacle and power-up type.
inline constexpr std::array<std::string_view, 7> kPropsChildren = {
    "Plot", "Cages_Filets", "Wheel_wall", "Panneau_Danger", "Magnet", "Multiplier_x2", "Speed_Boots"};
inline constexpr std::string_view kCoinNode = "pyramid_coin";  // at any depth

// The goal's first child plays the net's range (AnimationRanges::goal()).
inline constexpr std::size_t kGoalFrameCount = 52;

// The field model's first two children (pitch, then spectators) form one tile this long,
// from z = 0.
inline constexpr double kFieldTileLength = 854;

}
