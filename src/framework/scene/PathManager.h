// The one table of asset paths: prefixes, design-table paths, path patterns and the path builders.
#pragma once
#include <string>
#include <string_view>

namespace PathManager {

inline const std::string targetName = "android";
// Read from the engine's data and streaming-assets folders on first use.
const std::string& assetBundleOutPath();
inline const std::string dynSubPath = "DynRes";
const std::string& dynAssetBundlePath();
inline const std::string dynPathFile = "pathfile.json";
inline const std::string staticPathFile = "pathfileother.json";
const std::string& dynPathFilePath();
inline const std::string uiPrefabPathUnderExport = "Prefabs/UI/";
inline const std::string uiEffectPathUnderExport = "Effect/Prefabs";
inline constexpr const char* jsonConfigPath = "configs/home";
const std::string& streamingPath_Platform();
inline const std::string TargetName = targetName;
inline const std::string DummyMaterialBundleName = "dummyMaterial";
inline const std::string TarvelPrefabPrefix = uiPrefabPathUnderExport;
const std::string& streamingAssetsPath_Platform();
const std::string& streamingAssetsPath_Platform_ForWWWLoad();
inline const std::string HomeDataConfigPath = "Configs/Home/homedata";
inline const std::string LevelConfigPath = "Configs/Home/leveldata";
inline const std::string GlobalDataConfigPath = "Configs/Home/globaldata";
inline const std::string StoryDataConfigPath = "Configs/Home/storydata";
inline const std::string GuideDataConfigPath = "Configs/Home/guidedata";
inline const std::string IapDataConfigPath = "Configs/Home/iapdata";
inline const std::string AdDataConfigPath = "Configs/UserGroup/ad";
inline const std::string ActivityDataConfigPath = "ActivityConfig/activitydata";
inline const std::string BattlePassDataConfigPath = "Configs/Home/battlepass";
inline const std::string StrategyDataConfigPath = "Configs/Home/strategy";
inline const std::string PropsComponentPath = "Prefabs/UI/Tile/PropsReward";
inline const std::string C_Match3LayoutTablePath = "Configs/LevelLayout/{0}";
inline const std::string AnimationPrefix = "Animations/Character";
inline const std::string ParticalSystemsCommon = "ParticalSystems/Common";
inline const std::string MaterialsCommon = "Materials/UIMaterials";
inline const std::string MaterialUIEffect = "Materials/UIEffect";
inline const std::string ConfigsTarvel = "Configs/Tarvel";
inline const std::string ConfigsHome = "Configs";
inline const std::string CommonPrefabPrefix = TarvelPrefabPrefix + "Common";
inline const std::string CommonBuildingAnimator = "Video/BuildingAnimator";
inline constexpr const char* ROOM_NODE_JSON = "RoomRes/Configs/Room/Room{0}";
inline constexpr const char* ROOM_PREFAB_PATH = "RoomRes/Prefabs/Room/Room{0}";
inline constexpr const char* ROOM_CONFIG_PATH = "RoomRes/Configs/Room/Room{0}";
inline constexpr const char* ROOM_ANIM_PATH = "RoomRes/Animations";
inline constexpr const char* ROOM_EFFECT_PATH = "RoomRes/Prefabs/effect";
inline constexpr const char* ROOM_MATERIAL_PATH = "RoomRes/Materials/Room{0}";
inline const std::string VFXPath = "Prefabs/TMatch/VFX/";
inline const std::string ItemPath = "Prefabs/TMatch/Item/Prefabs/";
inline const std::string ScenePath = "Prefabs/TMatch/Match3DScene/Match3DScene";
inline const std::string BGMPath = "Prefabs/TMatch/Audio/BGM/Level_bgm_01";
inline const std::string SoundPath = "Prefabs/TMatch/Audio/Sound/";
inline const std::string ItemIconPath = "Prefabs/TMatch/TMatchItemIcon/";
// The triple-match items' own pictures, by their rows' `PrefabName`: the scene's look and the target cards.
inline const std::string TMatchItemSpritePath = "SpriteAtlas/TMatchItem/";
inline const std::string LobbyPath = "Prefabs/TMatch/Match3DScene/MatchLobbyScene";

// Joins as the platform's path join does: no doubled separator; a part starting with "/" drops what came before.
std::string Combine(std::initializer_list<std::string_view> parts);

// The builders take names from data: a result that is not a safe resource path is refused
// with an error line and reads as "".
std::string AudioPath(const std::string& prefix, const std::string& audioName);
std::string CommonPrefab(const std::string& prefabName);
std::string HomePrefabs(const std::string& prefabName);
std::string EffectPrefabs(const std::string& prefabName);
std::string StoryUIPrefab(const std::string& prefabName);
std::string TilePrefabs(const std::string& prefabName);
// A "{0}" pattern above filled with a room id or layout name, under the same check.
std::string FillPattern(std::string_view pattern, const std::string& value);

}  // namespace PathManager
