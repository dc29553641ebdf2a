// App helpers: screen-shape checks, sign names, the lack-of-resource box and its handlers, message boxes one
// frame later, the return to login only from home or a play scene, the links that come from data, images by
// name, the build identity and the calendar tables.
#include <string>
#include <vector>

#include "app/AppInfo.h"
#include "app/ConfigurationController.h"
#include "app/GamePauseManager.h"
#include "app/GameSettingSubSystem.h"
#include "app/QualitySubSystem.h"
#include "engine/core/Camera.h"
#include "engine/core/LightmapSettings.h"
#include "engine/ui/Text.h"
#include "app/Global.h"
#include "framework/utils/TimeConst.h"
#include "app/UIUtils.h"
#include "app/SceneFsm.h"
#include "app/TarvelDataUtils.h"
#include "app/UIInterface.h"
#include "app/ClientMgr.h"
#include "engine/ui/Canvas.h"
#include "triplematch/TMatchSceneRoutes.h"
#include "framework/core/UINameConst.h"
#include "ui/UIManager.h"
#include "ui/windows/UITextHintController.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/LocalizationManager.h"
#include "framework/core/WindowPort.h"
#include "services/RateUsModel.h"
#include "framework/core/CoroutineManager.h"
#include "engine/ui/Screen.h"
#include "support/EngineTest.h"
#include "support/GlobalConfigTesting.h"
#include "support/SdkLogCapture.h"
#include "support/UrlOpenerDouble.h"
#include "tests/sdk/ScriptedNativeDevice.h"
#include "ui/UIManager.h"

namespace {

class AppHelpersTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    UIManager::Instance()->Init();
    Framework::CoroutineManager::Instance()->Init();  // the routine host the game sets up first
    engine::testing::CaptureSdkLog(log);
  }
};

TEST_F(AppHelpersTest, APadIsAScreenShorterThanTenBySixteen) {
  struct Case {
    int32_t w, h;
    bool pad;
  } cases[] = {{1536, 2048, true}, {1000, 1600, false}, {750, 1334, false}, {1080, 2340, false}};
  // Width is compared with height: 1536 / 2048 is 0.75, above 10 / 16 = 0.625, so it is a pad.
  // 1000 / 1600 is exactly 0.625 and is not, so the limit itself counts as a phone.
  for (const auto& c : cases) {
    engine::Screen::SetResolution(c.w, c.h);
    EXPECT_EQ(Global::IsPadScreen(), c.pad) << c.w << "x" << c.h;
  }
}

TEST_F(AppHelpersTest, OnlyPrizeAndNewHaveASignPicture) {
  EXPECT_EQ(Global::GetSignResName("prize"), "ui_public_pic_prize_bg");
  EXPECT_EQ(Global::GetSignResName("new"), "ui_public_pic_new_bg");
  EXPECT_EQ(Global::GetSignResName(""), "");
  // The name is matched with its case, so "Prize" gets no picture, just like an unknown or empty
  // name.
  EXPECT_EQ(Global::GetSignResName("Prize"), "");
}

TEST_F(AppHelpersTest, ALackOfDiamondsOpensTheShopUnlessAHandlerIsRegistered) {
  auto* ui = UIInterface::Instance();
  ui->ShowLackResMsgBox(UIInterface::kDiamond, nullptr);
  // Windows asked for here do not open during the call, so frames have to pass before the shop can
  // be found.
  RunFrames(2);
  EXPECT_NE(UIManager::Instance()->GetOpenedWindowByPath(UINameConst::GameShopPanel), nullptr);

  int handled = 0;
  // A handler takes over from the shop and receives the caller's continuation, which it has to run
  // itself. The continuation may be empty, as in the first call of this test, so it is tested
  // before the call.
  ui->RegResLack(UIInterface::kDiamond, [&](std::function<void()> cb) {
    ++handled;
    if (cb) cb();
  });
  // A second handler for the same resource is refused and the first stays. Had this empty one
  // replaced it, both counters below would remain 0.
  ui->RegResLack(UIInterface::kDiamond, [](std::function<void()>) {});
  EXPECT_TRUE(LogContains("resource 101 already has a handler"));
  int continued = 0;
  ui->ShowLackResMsgBox(UIInterface::kDiamond, [&] { ++continued; });
  // No frame is run in between: the handler and the continuation are called within
  // ShowLackResMsgBox.
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(continued, 1);
}

TEST_F(AppHelpersTest, TwoMessageBoxesAskedInOneFrameOpenInTheNext) {
  UIMsgBoxController::PopupInfo first, second;
  first.content = "first";
  second.content = "second";
  UIInterface::Instance()->ShowMsgBox(first);
  UIInterface::Instance()->ShowMsgBox(second);
  // Asking only notes the request, so no window exists yet in the same frame.
  EXPECT_EQ(UIManager::Instance()->GetCurWindowCount(), 0);
  RunFrames(1);
  // Both boxes open under one path, so this shows that a box is open but not which of the two
  // texts it holds.
  auto* box = UIManager::Instance()->GetOpenedWindowByPath("Home/UIMsgBox");
  EXPECT_NE(box, nullptr);
}

TEST_F(AppHelpersTest, BackToLoginFromTheLoadingSceneDoesNothing) {
  auto go = engine::GameObject::Create("SceneFsm");
  auto* fsm = go->AddComponent<SceneFsm>().get();
  TarvelDataUtils::Instance()->BackToLogin();  // no scene yet
  // The state machine exists but was never given a scene, and going back to login must not queue a
  // change for it.
  EXPECT_EQ(fsm->PendingChanges(), 0u);
}

TEST_F(AppHelpersTest, BackToLoginPutsTheMainCameraBackAtTheOrigin) {
  auto go = engine::GameObject::Create("SceneFsm");
  // The scene change below would otherwise take the object away together with the state machine
  // that carries it out.
  engine::DontDestroyOnLoad(go);
  auto* fsm = go->AddComponent<SceneFsm>().get();
  fsm->ChangeScene(SceneType::TMLobby);
  // A change of scene is spread over several frames; the assertion after it makes sure the lobby
  // was really reached.
  RunFrames(4);
  ASSERT_EQ(fsm->GetCurrSceneType(), SceneType::TMLobby);
  // Created after the change of scene, so that the camera belongs to the scene that is left.
  auto cameraGo = engine::GameObject::Create("Main Camera");
  cameraGo->tag = "MainCamera";
  auto* camera = cameraGo->AddComponent<engine::Camera>().get();
  // The main camera is found by its tag. Without this check a camera that was not found would look
  // like one that was not moved.
  ASSERT_EQ(engine::Camera::main().get(), camera);
  cameraGo->transform()->SetPosition(engine::Vector3(3, 4, -5));
  TarvelDataUtils::Instance()->BackToLogin();
  // Checked without running a frame, so the camera has to be moved during the BackToLogin call
  // itself.
  EXPECT_EQ(cameraGo->transform()->position(), engine::Vector3(0, 0, 0));
}

// Leaving the triple-match mode for home, by the transition or back through login, gives the root canvas the
// home mode's reference resolution and match back; the lobby's portrait setting would otherwise stay.
TEST_F(AppHelpersTest, LeavingTheTripleMatchModeRestoresTheHomeCanvasScaling) {
  auto go = engine::GameObject::Create("SceneFsm");
  engine::DontDestroyOnLoad(go);
  auto* fsm = go->AddComponent<SceneFsm>().get();
  auto canvas = engine::GameObject::Create("RootCanvas");
  engine::DontDestroyOnLoad(canvas);
  auto* scaler = canvas->AddComponent<engine::CanvasScaler>().get();
  // Served() gives access to one shared set of routes. It is copied whole and put back at the end,
  // because the route set below refers to the local canvas, which is gone after the test.
  const auto saved = TMatchSceneRoutes::Served();
  TMatchSceneRoutes::Served().rootCanvas = [&canvas] { return canvas.get(); };
  // Plays the part of the triple-match setting: both the resolution and the match differ from the
  // home values, so restoring just one of them is not enough.
  auto portrait = [scaler] {
    scaler->SetReferenceResolution({720, 1280});
    scaler->SetMatchWidthOrHeight(1.0f);
  };
  // Plain equality is fine here, since these numbers are exact as floats and are stored, not
  // calculated.
  auto home = [scaler] {
    return scaler->referenceResolution().x == 1080.0f && scaler->referenceResolution().y == 1920.0f &&
           scaler->matchWidthOrHeight() == 0.0f;
  };
  for (SceneType from : {SceneType::TMLobby, SceneType::TMGame}) {
    fsm->ChangeScene(from);
    RunFrames(4);
    ASSERT_EQ(fsm->GetCurrSceneType(), from);
    // Set after the scene has been reached, so that nothing done while entering it can hide
    // whether BackToLogin restores the values.
    portrait();
    TarvelDataUtils::Instance()->BackToLogin();
    EXPECT_TRUE(home()) << "back to login from " << SceneTypeName(from);
  }
  fsm->ChangeScene(SceneType::TMLobby);
  RunFrames(4);
  ASSERT_EQ(fsm->GetCurrSceneType(), SceneType::TMLobby);
  portrait();
  ClientMgr::Instance()->BeforeEnterWorld(std::make_shared<EnterWorldParm>());
  // The scene being left is remembered at once, while the canvas has to wait.
  EXPECT_EQ(ClientMgr::Instance()->EnterScene, SceneType::TMLobby);
  EXPECT_FALSE(home()) << "not before the transition covers the screen";
  bool restored = false;
  // The exact frame is left open: the loop stops at the first one in which the home values are
  // back and gives up after 30.
  for (int frame = 0; frame < 30 && !restored; ++frame) {
    RunFrames(1);
    restored = home();
  }
  EXPECT_TRUE(restored) << "the transition from the lobby to home";
  TMatchSceneRoutes::Served() = saved;
}

// Links from the design table and the build settings open only as http(s) pages: anything else (another
// handler's scheme, a bare word, nothing) is refused with a line naming the field, and never reaches the opener.
TEST_F(AppHelpersTest, OnlyWebLinksFromDataAreOpened) {
  auto opener = engine::testing::RecordingUrlOpener::Install();
  struct Case {
    std::string url;
    bool opens;
  } cases[] = {{"https://store.halvory.example/android", true}, {"HTTP://store.halvory.example/a?b=1", true},
               {"", false}, {"https://", false}, {"javascript:alert(1)", false}, {"intent://store#Intent;end", false},
               {"file:///data/save.db", false}, {"store.halvory.example", false}, {"https://bad link", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // The log and the opener are shared by the cases, so both are emptied, or a line from an
    // earlier link would count for this one.
    log.clear();
    opener->opened.clear();
    engine::testing::LoadGlobalConfigWith({{"gpstore_url", c.url}});
    Global::OpenAppStore();
    // The same link goes through both sources, the design table and the build settings. A good one
    // is therefore opened twice and a refused one not at all.
    ConfigurationController::Instance()->UPDATE_URL = c.url;
    Global::OpenAppStoreFromUpdate();
    std::vector<std::string> expected;
    if (c.opens) expected = {c.url, c.url};
    EXPECT_EQ(opener->opened, expected);
    // The link with a blank is not opened either, but it is refused without this line, so it is
    // left out of the expectation.
    EXPECT_EQ(LogContains("gpstore_url: not an http(s) link"), !c.opens && c.url != "https://bad link");
  }
}

TEST_F(AppHelpersTest, TheLikeUsPageOpensInTheSocialAppWhenInstalledElseInTheBrowser) {
  auto opener = engine::testing::RecordingUrlOpener::Install();
  auto native = sdk_testing::ScriptedNativeDevice::Install();
  struct Case {
    bool installed;
    std::string url, pageId;
    std::vector<std::string> nativeCalls, browser;
    // The installed app is preferred and gets the link and the page id. A missing page id does not
    // stop it, but a link that is not http(s) opens nothing even with the app installed. The
    // LikeUs reason is set only where the app was opened, not for the browser.
    bool likeUs;
  } cases[] = {
      {true, "https://page.halvory.example/", "42", {"OpenFacebookAndroid|https://page.halvory.example/|42"}, {}, true},
      {false, "https://page.halvory.example/", "42", {}, {"https://page.halvory.example/"}, false},
      {true, "https://page.halvory.example/", "", {"OpenFacebookAndroid|https://page.halvory.example/|"}, {}, true},
      {true, "fb://page/42", "42", {}, {}, false},
      {false, "", "42", {}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url + " installed " + std::to_string(c.installed));
    log.clear();
    native->calls.clear();
    opener->opened.clear();
    native->facebookInstalled = c.installed;
    GamePauseManager::Instance()->OnApplicationPause(false);  // clears the reasons of the last absence
    engine::testing::LoadGlobalConfigWith({{"facebook_url", c.url}, {"facebook_page_id", c.pageId}});
    UIInterface::Instance()->_OpenFacebookFanpage();
    EXPECT_EQ(native->calls, c.nativeCalls);
    EXPECT_EQ(opener->opened, c.browser);
    // The pause reasons are bits in one number, so the one asked for is masked out. The inner
    // brackets are needed because != binds more tightly than &.
    EXPECT_EQ((GamePauseManager::Instance()->PauseReason() & GamePauseManager::LikeUs) != 0, c.likeUs);
    // The line appears when either value is empty, also in the third case, where the page is
    // opened all the same.
    EXPECT_EQ(LogContains("facebookURL or facebookPageId is null"), c.url.empty() || c.pageId.empty());
    // Whether the app is installed is logged in every case, including those whose link is then
    // refused.
    EXPECT_TRUE(LogContains(c.installed ? "facebook is installed" : "facebook is not installed"));
  }
}

TEST_F(AppHelpersTest, TheNativeRatingViewGetsTheStoreLinkAndTheLocalisedTexts) {
  auto native = sdk_testing::ScriptedNativeDevice::Install();
  auto* texts = LocalizationManager::Instance();
  // Texts are stored under the bare key, while the lookups below put "&key." in front of it.
  texts->SetText("UI_POPUP_RATEUS_Title", "Enjoying?");
  texts->SetText("UI_POPUP_RATEUS_BUTTON_Later", "Later");
  engine::testing::LoadGlobalConfigWith({{"appstore_url", "https://store.halvory.example/ios"}});
  UIInterface::Instance()->RateUsIOS();
  ASSERT_EQ(native->calls.size(), 1u);
  // The order of the arguments is part of the check: link, title, content, rating, later, no
  // rating and the final name. The texts not set above are fetched through the same lookup, so the
  // test does not depend on their wording.
  EXPECT_EQ(native->calls[0], "ShowRateUsViewController|https://store.halvory.example/ios|Enjoying?|" +
                                  texts->GetLocalizedString("&key.UI_POPUP_RATEUS_Content") + "|" +
                                  texts->GetLocalizedString("&key.UI_POPUP_RATEUS_BUTTON_Rating") + "|Later|" +
                                  texts->GetLocalizedString("&key.UI_POPUP_RATEUS_BUTTON_NoRating") + "|GameRoot");

  native->calls.clear();
  // A store scheme of the platform is refused like any other that is not http(s), and the native
  // view is then not shown at all.
  engine::testing::LoadGlobalConfigWith({{"appstore_url", "itms-apps://rate"}});
  UIInterface::Instance()->RateUsIOS();
  EXPECT_TRUE(native->calls.empty());
  EXPECT_TRUE(LogContains("appstore_url: not an http(s) link"));

  // When no rate-us window opens, a caller waiting for its close is let go at once.
  const auto windows = Framework::WindowPort::Current();
  // A copy of the current port in which only the opening is replaced, so the other window
  // functions keep working.
  auto none = windows;
  none.open = [](const std::string&, Framework::WindowHost) -> engine::Behaviour* { return nullptr; };
  Framework::WindowPort::Serve(none);
  bool closed = false;
  RateUsModel::Instance()->PopUpRateUs([&] { closed = true; });
  // No frame is run before this check. A caller left waiting for a window that never opened would
  // not go on.
  EXPECT_TRUE(closed);
  // The real port has to be back before the next call, which opens its window through it.
  Framework::WindowPort::Serve(windows);
  UIInterface::Instance()->ShowRateUsUI(true);
}

TEST_F(AppHelpersTest, ImagesTakeSpritesByNameFromFilesAndAtlasesAndKeepTheirsWhenNoneIsFound) {
  auto go = engine::GameObject::Create("Icon");
  auto* img = go->AddComponent<engine::Image>().get();
  auto* resources = QuenlowSDK::Asset::ResourcesManager::Instance();
  // Fetched directly first, so that the image can be compared with the very same sprite object.
  auto fromAtlas = resources->GetSpriteVariant("InGameMatchAtlas", "MatchItemA");
  ASSERT_TRUE(fromAtlas);

  UIUtils::SetAtlasImage(img, "InGameMatchAtlas", "MatchItemA");
  EXPECT_EQ(img->sprite(), fromAtlas);
  // A name that is not found leaves the old picture, in an atlas as well as for a file path. An
  // empty atlas name or path is different: it means no picture and clears the image.
  UIUtils::SetAtlasImage(img, "InGameMatchAtlas", "NoSuchSprite");
  EXPECT_EQ(img->sprite(), fromAtlas);
  UIUtils::SetImage(go.get(), "SpriteAtlas/NoSuchFile");
  EXPECT_EQ(img->sprite(), fromAtlas);
  UIUtils::SetImage(go.get(), "SpriteAtlas/InGameMatchAtlas");
  ASSERT_TRUE(img->sprite());
  // The file at this path yields a sprite of its own, not the one taken by name from the atlas.
  EXPECT_NE(img->sprite(), fromAtlas);
  UIUtils::SetAtlasImage(img, "", "MatchItemA");
  EXPECT_FALSE(img->sprite());
  // Puts a picture back first; otherwise the clearing by an empty path below would have nothing to
  // clear.
  UIUtils::SetImage(img, fromAtlas);
  UIUtils::SetImage(go.get(), "");
  EXPECT_FALSE(img->sprite());

  // Without an image nothing happens.
  auto bare = engine::GameObject::Create("Bare");
  UIUtils::SetImage(bare.get(), "SpriteAtlas/InGameMatchAtlas");
  // The cast names the overload that takes an image, as a bare nullptr would also fit a pointer to
  // an object.
  UIUtils::SetImage(static_cast<engine::Image*>(nullptr), fromAtlas);
  UIUtils::SetAtlasImage(nullptr, "InGameMatchAtlas", "MatchItemA");
}

TEST_F(AppHelpersTest, TheBuildIdentityReadsTheShippedAssetAndKeepsDefaultsForWrongFields) {
  EXPECT_EQ(AppInfo::Instance()->JenkinsBuildNumber, "-1");
  // Both calls give the same object.
  EXPECT_EQ(AppInfo::Instance(), AppInfo::Instance());
  // A number where a text is expected is not converted: 512 is dropped with a line and "-1" stays,
  // while the branch name beside it is still read.
  auto info = AppInfo::Parse(nlohmann::json{{"JenkinsBuildNumber", 512}, {"GitBranchName", "release"}}, "Settings/AppInfo");
  EXPECT_EQ(info->JenkinsBuildNumber, "-1");
  EXPECT_EQ(info->GitBranchName, "release");
  EXPECT_TRUE(LogContains("Settings/AppInfo: \"JenkinsBuildNumber\" must be a text"));
  // An array in place of an object leaves the defaults, which for the branch name is an empty
  // text.
  EXPECT_EQ(AppInfo::Parse(nlohmann::json::array({1}), "Settings/AppInfo")->GitBranchName, "");
}

// The days-before-month tables agree with the engine's calendar in a common and a leap year.
TEST_F(AppHelpersTest, DaysBeforeEachMonthMatchTheCalendar) {
  for (int year : {2023, 2024}) {
    const auto& table = year == 2024 ? TimeConst::DaysToMonth366 : TimeConst::DaysToMonth365;
    // dayOfYear counts from 1 and the table from 0. 1 March 2024 is day 61, so table[2] has to be
    // 60; in 2023 it is day 60 and the entry is 59.
    for (int month = 1; month <= 12; ++month)
      EXPECT_EQ(engine::WallClock::ToDateTime(engine::WallClock::FromDateTime(year, month, 1)).dayOfYear - 1,
                table[month - 1])
          << year << "-" << month;
    // A thirteenth entry holds the length of the year, so the length of December can also be taken
    // as a difference of two entries.
    EXPECT_EQ(table[12], year == 2024 ? 366 : 365);
  }
  // The ticks count from the start of year 1 and the clock from 1970, so the two distances cancel
  // out: 62135596800000 ms one way and the same number below zero the other.
  EXPECT_EQ(TimeConst::UnixEpochTicks / TimeConst::TicksPerMillisecond + engine::WallClock::FromDateTime(1, 1, 1),
            0);
}

// Every text under an object, hidden ones too, becomes the localised text of its trimmed text.
TEST_F(AppHelpersTest, SetLocalLocalisesEveryTextUnderTheObjectByItsTrimmedText) {
  LocalizationManager::Instance()->SetText("UI_button_ok", "OK");
  auto root = engine::GameObject::Create("Root");
  auto shown = engine::GameObject::Create("Shown");
  auto hidden = engine::GameObject::Create("Hidden");
  shown->transform()->SetParent(root->transform(), false);
  // The hidden text sits two levels down and is inactive, so a search limited to direct children
  // or to active objects would miss it.
  hidden->transform()->SetParent(shown->transform(), false);
  hidden->SetActive(false);
  auto a = shown->AddComponent<engine::Text>();
  auto b = hidden->AddComponent<engine::Text>();
  // The blanks and the line break have to go before the key is looked up. The key is found with
  // the "&key." in front as well as without it, as the second text shows.
  a->SetText("  &key.UI_button_ok \n");
  b->SetText("UI_button_ok");
  Global::SetLocal(root.get());
  EXPECT_EQ(a->text(), "OK");
  EXPECT_EQ(b->text(), "OK");
  Global::SetLocal(nullptr);  // nothing to do
}

// The black-frame test over the main camera's picture: black (or within 0.1 of it) passes, any colour fails.
TEST_F(AppHelpersTest, TheBlackFrameTestPassesOnlyAPictureWithNothingAboveATenthInAnyColour) {
  QualitySubSystem& quality = *QualitySubSystem::Instance();
  // Without a camera there is no picture to look at, and the test counts that as black.
  EXPECT_TRUE(quality.Check()) << "no main camera draws nothing";
  auto go = engine::GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  auto camera = go->AddComponent<engine::Camera>();
  // With a solid background and nothing else created by this test, the picture is just the
  // background colour.
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  struct Case {
    engine::Color background;
    bool black;
  };
  // 0.09 in all three colours is still black, while 0.2 in blue alone is enough to fail.
  for (const Case& c : {Case{engine::Color(0, 0, 0, 1), true}, Case{engine::Color(0.09f, 0.09f, 0.09f, 1), true},
                        Case{engine::Color(0, 0, 0.2f, 1), false}, Case{engine::Color(1, 1, 1, 1), false}}) {
    camera->backgroundColor = c.background;
    EXPECT_EQ(quality.Check(), c.black) << c.background.b;
    // Looking at the picture must leave the camera drawing where it drew before, here to no
    // texture.
    EXPECT_EQ(camera->targetTexture, nullptr) << "the camera's own target is given back";
  }
}

// Light maps switched off are kept aside once and given back only to a scene that has none.
TEST_F(AppHelpersTest, LightMapsSwitchedOffAreKeptOnceAndComeBackOnlyIntoASceneWithout) {
  GameSettingSubSystem& settings = *GameSettingSubSystem::Instance();
  auto baked = std::make_shared<engine::Texture2D>(2, 2);
  engine::LightmapSettings::SetLightmaps({{baked, nullptr}});
  // Switching off empties the scene's list, so the maps have to be kept elsewhere to come back
  // later.
  settings.EnableLightMap(false);
  EXPECT_TRUE(engine::LightmapSettings::lightmaps().empty());
  // A second set of maps while the first is already kept. If switching off again replaced the kept
  // ones, `baked` would not come back below.
  engine::LightmapSettings::SetLightmaps({{std::make_shared<engine::Texture2D>(2, 2), nullptr}});
  settings.EnableLightMap(false);  // the first ones stay the kept ones
  // The list is emptied by hand to play a scene that has no light maps of its own, the one case in
  // which the kept ones are given back.
  engine::LightmapSettings::SetLightmaps({});
  settings.EnableLightMap(true);
  ASSERT_EQ(engine::LightmapSettings::lightmaps().size(), 1u);
  // Compared by pointer, since the two textures have the same size and only their identity tells
  // them apart.
  EXPECT_EQ(engine::LightmapSettings::lightmaps()[0].lightmapColor, baked);
  auto other = std::make_shared<engine::Texture2D>(2, 2);
  engine::LightmapSettings::SetLightmaps({{other, nullptr}});
  settings.EnableLightMap(true);
  EXPECT_EQ(engine::LightmapSettings::lightmaps()[0].lightmapColor, other) << "a scene with light maps keeps its own";
}

}  // namespace
