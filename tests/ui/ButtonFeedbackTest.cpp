// Every shipped window, opened as the game opens it, and every button on it pressed once: each press gives one
// click sound and one haptic tick, save the presses listed, which give what their window's design says.
#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "sdk/audio/AudioManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTarv.h"
#include "ui/PressTesting.h"
#include "ui/match3/MatchWindowSeams.h"
#include "ui/WindowTesting.h"

namespace {

using ui_testing::RecordHaptics;
using ui_testing::TakeTicks;
using ui_testing::UseFreshSaveAndItemTables;
using ui_testing::WindowTest;

struct Feedback {
  int sounds = 0;
  int ticks = 0;
  bool operator==(const Feedback&) const = default;
};

struct Press {
  const char* window;
  const char* button;
  Feedback given;
};

// The presses whose window gives something other than one click sound and one tick.
const std::vector<Press> kOtherThanOne = {
    // Notice: the handler's tick and the closing's.
    {"Common/Notice", "Root/BgPopupCommonSmall/ButtonClose", {1, 2}},
    {"Common/Notice", "Root/ButtonObject/MapButton", {1, 2}},
    {"Common/Notice", "Root/ButtonObject/RetryButton", {1, 2}},
    {"Common/Notice", "Root/Button/Root", {1, 2}},
    // The touch mask counts taps to let go; it gives no feedback.
    {"Common/UITouchMask", "Mask", {0, 0}},
    // UIDownLoadFinish: the handler's tick, no click sound.
    {"Home/UIDownLoadFinish", "Root/ButtonClose", {0, 1}},
    {"Home/UIDownLoadFinish", "Root/ButtonOk", {0, 1}},
    // UIDownLoading: the handler's tick, no click sound.
    {"Home/UIDownLoading", "Root/CloseButton", {0, 1}},
    // UILanguage: the handler's tick.
    {"Home/UILanguage", "Root/BgPopupCommonMedium/ButtonClose", {0, 1}},
    // UILanguageDebugTmp: the handler's tick.
    {"Home/UILanguageDebugTmp", "Root/ButtonClose", {0, 1}},
    {"Home/UILanguageDebugTmp", "Root/ButtonPrevious", {0, 1}},
    {"Home/UILanguageDebugTmp", "Root/ButtonNext", {0, 1}},
    // The room list's row template, before the rows are built from it and it is hidden.
    {"Home/UIMainGroup", 
     "RootLeft/UIChooseRoom (Clone)/Root/MiddleGroup/Scroll View/Viewport/Content/RoomItem/NormalGroup/ButtonView/Root",
     {0, 0}},
    // The settings page's sign-in: its click, then the sign-in's own tap sound.
    {"Home/UIMainGroup", 
     "RootRight/UISet (Clone)/Root/MiddleGroup/Scroll View/Viewport/Content/ButtonSignInFaceBook/Root", {2, 1}},
    // The settings page's id and version are texts.
    {"Home/UIMainGroup", "RootRight/UISet (Clone)/BottomGroup/UserID", {0, 0}},
    {"Home/UIMainGroup", "RootRight/UISet (Clone)/BottomGroup/Version", {0, 0}},
    // The mission chain's row template, with no chain running to build rows from.
    {"Home/UIMissionChain", "Root/MiddleGroup/Scroll View/Viewport/Content/RewardItem/NormalGroup", {0, 0}},
    // The chain's chest: the tick of its bubble, no sound.
    {"Home/UIMissionChain", "Root/MiddleGroup/Slider/RewardChest", {0, 1}},
    // The reward windows' copy of the home widget: its chest is a picture there.
    {"Home/UIMissionChainFrontReward", "Root/TopGroup/MainUIMissionChainItem/Slider/RewardChest", {0, 0}},
    {"Home/UIMissionChainHelp", "Root/MiddleGroup/Slider/RewardChest", {0, 1}},
    {"Home/UIMissionChainPostPositionChestReward", "Root/TopGroup/MainUIMissionChainItem/Slider/RewardChest", {0, 0}},
    // The mission reward taps: ignored while the opening plays.
    {"Home/UIMissionChainPostPositionChestReward", "Root/TapButton", {0, 0}},
    {"Home/UIMissionChainpostpositionReward", "Root/TapButton", {0, 0}},
    // The diamond counter's tap: its tick, no sound (here and in the match windows).
    {"Home/UIMoreLives", "CurrencyBarDiamondGroup/ButtonAdd", {0, 1}},
    // UINewEvent: the close's tick; the picture nothing.
    {"Home/UINewEvent", "Root/ButtonClose", {0, 1}},
    {"Home/UINewEvent", "Root/MiddleGroup/Mask/Icon", {0, 0}},
    // UISet: plain listeners whose handlers tick; the video channel gives nothing.
    {"Home/UISet", "Root/CloseButton", {0, 1}},
    {"Home/UISet", "Root/ButtonGroupTop/ContactButton", {0, 1}},
    {"Home/UISet", "Root/ButtonGroupTop/RestorePurchaseButton", {0, 1}},
    {"Home/UISet", "Root/ButtonGroupTop/ChooseLanguageButton", {0, 1}},
    {"Home/UISet", "Root/ButtonGroupTop/YouTubeButton", {0, 0}},
    {"Home/UISet", "Root/ButtonGroupBottom/EditNameButton", {0, 1}},
    // UIWinChallenge: a tick and no click sound.
    {"Home/UIWinChallenge", "Root/BgPopupCommonBig/ButtonClose", {0, 1}},
    {"Home/UIWinChallenge", "Root/MiddleGroup/ButtonPlay", {0, 1}},
    {"Match/UIInGameOffer", "CurrencyBarDiamondGroup", {0, 1}},
    {"Match/UIMatchBuyProps", "CurrencyBarDiamondGroup/ButtonAdd", {0, 1}},
    {"Match/UIMatchContinue", "Root/MiddleGroup/ButtonBuy", {0, 1}},
    {"Match/UIMatchContinue", "CurrencyBarDiamondGroup/ButtonAdd", {0, 1}},
    // The in-level settings button does nothing with no level running.
    {"Match/UIMatchGameMain", "Root/BottomGroup/ButtonGroup/SetGroup/ButtonSet", {0, 0}},
    // UIStory: no story loaded to advance or skip.
    {"Story/UIStory", "Root/MaskButton", {0, 0}},
    {"Story/UIStory", "Root/SkipButton", {0, 0}},
    // UIYourName: the binder's tick and the handler's.
    {"Story/UIYourName", "Root/ButtonClose", {1, 2}},
    {"Story/UIYourName", "Root/Button", {1, 2}},
    // DebugUi: a hooked close, nothing more.
    {"TMatch/UIGM/DebugUi", "DebugUi/Title/close", {0, 0}},
    // TMatchCommonReward: plain listeners (the claim's sound is the chest's own).
    {"TMatch/UITMatchCommon/TMatchCommonReward", "Root/ContinueButton", {0, 0}},
    {"TMatch/UITMatchCommon/TMatchGradeReward", "Root/ClaimButton", {0, 0}},
    {"TMatch/UITMatchCommon/TMatchStarsReward", "Root/ClaimButton", {0, 0}},
    // UIBuyProps: bound without the click sound.
    {"TMatch/UITMatchMain/UIBuyProps", "Root/BGGroup/CloseButton", {0, 1}},
    {"TMatch/UITMatchMain/UIBuyProps", "Root/MiddleGroup/Text", {0, 1}},
    {"TMatch/UITMatchMain/UIBuyProps", "Root/ButtonGroup/BtnBuy/Button", {0, 1}},
    {"TMatch/UITMatchMain/UIBuyProps", "Root/ButtonGroup/BtnAd", {0, 1}},
    // UILevelPreparation: plain listeners.
    {"TMatch/UITMatchMain/UILevelPreparation", "Root/Root1/BGGroup/CloseButton", {0, 0}},
    {"TMatch/UITMatchMain/UILevelPreparation", "Root/Root1/Layout/InsideGroup/PropsGruop/PropItem1", {0, 0}},
    {"TMatch/UITMatchMain/UILevelPreparation", "Root/Root1/Layout/InsideGroup/PropsGruop/PropItem2", {0, 0}},
    {"TMatch/UITMatchMain/UILevelPreparation", "Root/Root1/PlayButton/Button", {0, 0}},
    // UISettlementFail: plain listeners.
    {"TMatch/UITMatchMain/UISettlementFail", "Root/BGGroup/CloseButton", {0, 0}},
    {"TMatch/UITMatchMain/UISettlementFail", "Root/InsideGroup/PropsGruop/PropItem1", {0, 0}},
    {"TMatch/UITMatchMain/UISettlementFail", "Root/InsideGroup/PropsGruop/PropItem2", {0, 0}},
    {"TMatch/UITMatchMain/UISettlementFail", "Root/PlayButton/Button", {0, 0}},
    // UISettlementInsufficientSpace: give-up: its own tap sound; continue: plain.
    {"TMatch/UITMatchMain/UISettlementInsufficientSpace", "Root/layout2/BGGroup/CloseButton", {1, 0}},
    {"TMatch/UITMatchMain/UISettlementInsufficientSpace", "Root/layout2/PlayButton", {0, 0}},
    {"TMatch/UITMatchMain/UISettlementInsufficientSpace", "Root/layout2/PlayButton/Button", {0, 0}},
    // UISettlementInterrupt: plain listeners.
    {"TMatch/UITMatchMain/UISettlementInterrupt", "Root/BGGroup/CloseButton", {0, 0}},
    {"TMatch/UITMatchMain/UISettlementInterrupt", "Root/StayButton", {0, 0}},
    {"TMatch/UITMatchMain/UISettlementInterrupt", "Root/QuitButton/Button", {0, 0}},
    // UISettlementSuccess: plain listener.
    {"TMatch/UITMatchMain/UISettlementSuccess", "Root/PlayButton/Button", {0, 0}},
    // UISettlementTimeout: give-up: its own tap sound; continue: plain.
    {"TMatch/UITMatchMain/UISettlementTimeout", "Root/layout2/BGGroup/CloseButton", {1, 0}},
    {"TMatch/UITMatchMain/UISettlementTimeout", "Root/layout2/PlayButton", {0, 0}},
    // UITMatchLevelPause: its buttons are bound once its appear animation has finished.
    {"TMatch/UITMatchMain/UITMatchLevelPause", "Root/RT/BtMusic", {0, 0}},
    {"TMatch/UITMatchMain/UITMatchLevelPause", "Root/RT/BtSound", {0, 0}},
    // UITMatchRoot: the entrance and the play button open their windows with no sound or tick.
    {"TMatch/UITMatchMain/UITMatchRoot", "Root/WeekChallengeGroup", {0, 0}},
    {"TMatch/UITMatchMain/UITMatchRoot", "Root/LevelButton/PlayButton", {0, 0}},
    // Test: the test tap's tick.
    {"Test/Test", "Root/ButtonTest", {0, 1}},
};

// Layouts whose window class is not named after them, as their own openers give it.
const std::map<std::string, std::string> kClassOf = {
    {"Home/UICurrencyGroup", "UICurrencyGroupWindow"},
    {"TMatch/UITMatchMain/UISettlementSuccess", "UITMatchSuccessController"},
    {"TMatch/UITMatchTransition/TMatchLoadingTransition", "UITMatchTransitionController"},
    {"TMatch/UIStarsBox/UIStarsBox", "UITMatchStarChestController"},
    {"TMatch/UIGradeBox/UIGradeBox", "UITMatchLevelChestController"},
    {"TMatch/UITMatchCommon/TMatchCommonReward", "UITMatchGetCommonRewardView"},
    {"TMatch/UITMatchCommon/TMatchStarsReward", "UITMatchGetStarsRewardView"},
    {"TMatch/UITMatchCommon/TMatchGradeReward", "UITMatchGetGradeRewardView"},
    {"TMatch/UITMatchShop/Prefabs/UIShopMain", "UITMatchStoreController"},
    {"TMatch/UITMatchShop/Prefabs/UIShopPopup", "UITMatchShopPopupController"},
    {"TMatch/UITMatchMain/UILevelPuffHelp", "UITMatchGoldenHatterHelp"},
    {"TMatch/UIWeekChallenge/UIWeekChallenge", "UITMatchWeeklyChallengeController"},
    {"TMatch/UIWeekChallenge/UICommonWeeklyChallegeReward", "UITMatchWeeklyChallengeGetRewardController"},
    {"TMatch/UIWeekChallenge/UIWeekChallengeLock", "UITMatchWeeklyChallengeLockController"},
    {"UIWeekChallenge/UIWeekChallengeHelp", "UITMatchWeeklyChallengeHelpController"},
    {"TMatch/UITMatchMain/UIGuide", "UIGuideController"},
    {"TMatch/UIItem/UIItemTop", "UIItemTop"},
};

const std::set<std::string> kClickSounds = {"yx_botton_tip", "click_common_1", "sfx_ui_btn_tap"};

// Window paths as the window manager names them: every layout under the two folders it opens from, less the
// tablet variants it picks by itself.
std::vector<std::string> ShippedLayouts() {
  namespace fs = std::filesystem;
  std::set<std::string> paths;
  for (const char* folder : {"Prefabs/UI", "Loading"}) {
    const fs::path root = fs::path(HALVORY_ASSETS_DIR) / folder;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      std::string rel = fs::relative(entry.path(), root).generic_string();
      const std::string suffix = ".prefab.json";
      if (rel.size() <= suffix.size() || rel.compare(rel.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
      rel.resize(rel.size() - suffix.size());
      if (rel.size() > 4 && rel.compare(rel.size() - 4, 4, "_Pad") == 0) continue;
      paths.insert(rel);
    }
  }
  return {paths.begin(), paths.end()};
}

std::string PathBelow(engine::Transform* root, engine::Transform* t) {
  std::string path;
  for (; t && t != root; t = t->parent()) path = path.empty() ? t->gameObject()->name : t->gameObject()->name + "/" + path;
  return path;
}

class ButtonFeedbackTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    UseFreshSaveAndItemTables(*clock);
    RecordHaptics();
    MatchWindowSeams::Wire();  // as the window system's start wires them: the defeat window's item buttons
  }

  UIWindow* Reopen(const std::string& path) {
    M().CloseAllWindows(true);
    RunFrames(2);
    // Held weakly: a window may close and destroy itself in the frames it is given.
    engine::Ref<UIWindow> w;
    try {
      const auto cls = kClassOf.find(path);
      w = engine::Ref<UIWindow>(
          cls == kClassOf.end()
              ? M().OpenWindow(path)
              : M().OpenTarvelWindowWithType(cls->second, path, UIWindowLayer::Tips, UIWindowType::PopupTip, {}));
    } catch (const std::exception&) {
      return nullptr;  // a window that needs its caller's data; its own tests open it with that
    }
    RunFrames(2);
    return w && w->gameObject() && w->gameObject()->activeInHierarchy() ? w.get() : nullptr;
  }

  // The buttons a player can press on the window as it opened.
  static std::vector<std::string> Pressable(UIWindow* w) {
    std::vector<std::string> paths;
    for (const auto& button : w->gameObject()->GetComponentsInChildren<engine::Button>(false))
      if (button->interactable() && button->isActiveAndEnabled())
        paths.push_back(PathBelow(w->transform(), button->transform()));
    return paths;
  }

  Feedback PressOnce(engine::Button& button) {
    using QuenlowSDK::Audio::AudioManager;
    std::set<int32_t> before;
    for (const auto& [id, audio] : AudioManager::soundsAudio()) before.insert(id);
    // A press before may have switched sound or vibration off (the settings' own switches).
    AudioManager::SetSoundClose(false);
    QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTarv>()->SetVibrateClose(false);
    TakeTicks();
    try {
      button.onClick.Invoke();
    } catch (const std::exception&) {
      // The player loop logs a throw and goes on; what the press gave before it still counts.
    }
    Feedback f;
    for (const auto& [id, audio] : AudioManager::soundsAudio())
      if (!before.count(id) && audio->clip() && kClickSounds.count(audio->clip()->name)) ++f.sounds;
    f.ticks = static_cast<int>(TakeTicks());
    return f;
  }
};

TEST_F(ButtonFeedbackTest, EveryPressGivesOneClickSoundAndOneTickUnlessItsWindowSaysOtherwise) {
  std::map<std::pair<std::string, std::string>, Feedback> expected;
  for (const Press& p : kOtherThanOne) expected[{p.window, p.button}] = p.given;
  std::set<std::pair<std::string, std::string>> pressed;
  int windows = 0;
  for (const std::string& path : ShippedLayouts()) {
    UIWindow* w = Reopen(path);
    if (!w) continue;  // a part of a window, or a window that cannot open without its caller
    ++windows;
    for (const std::string& button : Pressable(w)) {
      if (pressed.count({path, button})) continue;  // twin names under one window
      w = Reopen(path);
      ASSERT_NE(w, nullptr) << path;
      auto* t = w->transform()->Find(button);
      auto b = t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
      if (!b || !t->gameObject()->activeInHierarchy()) continue;
      pressed.insert({path, button});
      const auto it = expected.find({path, button});
      const Feedback want = it == expected.end() ? Feedback{1, 1} : it->second;
      const Feedback got = PressOnce(*b);
      EXPECT_EQ(got, want) << "{\"" << path << "\", \"" << button << "\", {" << got.sounds << ", " << got.ticks
                           << "}},";
      RunFrames(3);
    }
  }
  for (const Press& p : kOtherThanOne)
    EXPECT_TRUE(pressed.count({p.window, p.button})) << p.window << " " << p.button << ": not pressed";
  EXPECT_GT(windows, 100) << "the shipped windows opened";
  M().CloseAllWindows(true);
  RunFrames(3);
}

// The home screen's entrances are hidden until their feature has something to show; shown, each press gives its
// handler's tick and click sound once.
TEST_F(ButtonFeedbackTest, HomeEntrancesShownLaterGiveOneClickSoundAndOneTick) {
  for (const char* entrance : {"Root/LeftGroup/ButtonMail", "Root/Bottom/MsgUI/ButtonDownLoad",
                               "Root/RightGroup/ButtonRVShop", "Root/RightGroup/ButtonEndlessShop"}) {
    UIWindow* home = Reopen("Home/UIMainGroup");
    ASSERT_NE(home, nullptr);
    auto* t = home->transform()->Find(entrance);
    ASSERT_NE(t, nullptr) << entrance;
    t->gameObject()->SetActive(true);
    auto button = t->gameObject()->GetComponent<engine::Button>();
    ASSERT_TRUE(button) << entrance;
    EXPECT_EQ(PressOnce(*button), (Feedback{1, 1})) << entrance;
    RunFrames(3);
  }
  M().CloseAllWindows(true);
  RunFrames(3);
}

}  // namespace
