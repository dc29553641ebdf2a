// The intro video's flow: the once-per-player record, the window, the player's events, skip and stop.
#include "home/story/CGVideoManager.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/assets/Prefab.h"
#include "engine/assets/RenderTexture.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Tween.h"
#include "engine/routines/Wait.h"
#include "engine/ui/RectTransform.h"
#include "framework/utils/CommonUtilsLog.h"
#include "sdk/audio/AudioManager.h"
#include "services/AudioManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageMain.h"

using QuenlowSDK::Storage::StorageCommonData;
using QuenlowSDK::Storage::StorageMain;
using QuenlowSDK::Storage::StorageManager;

namespace {

// The size of the picture the video is drawn into when the template names no target.
constexpr int32_t kTextureWidth = 1080, kTextureHeight = 1920;

// Plays the intro video in a window instantiated from a template, under the objects that the stage
// kept here supplies. TryStartCG records the play, preloads the window, sets the callbacks and
// starts the player; the player's events then drive the first picture, the subtitles and the end.
// Skip, back key, end of video, playback error and a missing window all finish through StopVideo,
// which hides the window, runs the end callback and calls Shutdown. The window object itself stays
// until ReleaseVideoObject destroys it.
CGVideoManager::Stage& CurrentStage() {
  static CGVideoManager::Stage stage;
  return stage;
}

// The static is created on first use, so the hook can be set before a manager exists.
std::function<void()>& ShutdownHook() {
  static std::function<void()> hook;
  return hook;
}

// Null means the record cannot be reached: no storage manager, one that is not initialised, or a
// lookup that throws out_of_range.
StorageCommonData* CommonSave() {
  if (!Framework::Manager<StorageManager>::HasInstance() || !StorageManager::Instance()->Inited()) return nullptr;
  try {
    return &StorageManager::Instance()->GetStorage<StorageMain>()->CommonData();
  } catch (const std::out_of_range&) {
    return nullptr;
  }
}

// The video's sound track is an effect that does not go through the SDK's player: the switches and the global
// volumes reach it here, as they reach every effect there (silent while sound is off).
float TrackVolume() {
  using Player = QuenlowSDK::Audio::AudioManager;
  return Player::SoundClose() ? 0.0f : Player::globalSoundsVolume() * Player::globalVolume();
}

engine::GameObject* BlackMask() {
  auto& stage = CurrentStage();
  return stage.blackMask ? stage.blackMask() : nullptr;
}

// A missing child or component gives a null reference and a warning instead of a failure, so each
// user of the result has to test it.
template <typename T>
engine::Ref<T> Bind(engine::GameObject* root, const char* path) {
  engine::Transform* child = root->transform()->Find(path);
  engine::Ref<T> found = child ? child->gameObject()->GetComponent<T>() : nullptr;
  if (!found) CommonUtils::LogWarning(std::string("CGVideoManager: the video window has no ") + path);
  return found;
}

}  // namespace

void CGVideoManager::SetStage(Stage stage) { CurrentStage() = std::move(stage); }
void CGVideoManager::SetShutdownHook(std::function<void()> hook) { ShutdownHook() = std::move(hook); }

void CGVideoManager::TryStartCG(std::function<void()> startCallBack, std::function<void()> endCallBack) {
  StorageCommonData* common = CommonSave();
  // An unreachable record counts as already played, since the play could not be written down.
  if (!common || common->PlayCG()) {
    CommonUtils::Log("未播放CG");
    if (endCallBack) endCallBack();
    return;
  }
  CommonUtils::Log("播放CG");
  // Recorded before anything plays: a player who leaves during the video does not see it again.
  common->SetPlayCG(true);
  if (auto* mask = BlackMask()) mask->SetActive(true);
  auto& stage = CurrentStage();
  PreloadVideo(stage.windowRoot ? stage.windowRoot() : nullptr, [] {});
  // Must come before the test below, because StopVideo is what runs the end callback when there is
  // no window.
  SetVideoCallback(std::move(startCallBack), std::move(endCallBack));
  if (!m_VideoPlayer) {
    // No window to play in: the game goes straight on.
    StopVideo();
    return;
  }
  PlayVideo();
  // The music comes back in Shutdown, which StopVideo calls last.
  Quenlow::AudioManager::StopAllMusic();
}

void CGVideoManager::PreloadVideo(engine::Transform* parentTr, std::function<void()> preloadedCallback) {
  auto prefab = engine::Resources::Load<engine::Prefab>(VideoTemplatePath);
  if (!prefab) {
    CommonUtils::LogWarning(std::string("CGVideoManager: the video window \"") + VideoTemplatePath +
                            "\" cannot be loaded; the intro is not shown");
    return;
  }
  // Removes an earlier window together with its event handlers, so repeated preloading does not
  // leave two players reporting here.
  ReleaseVideoObject();
  m_VideoObject = engine::Instantiate(prefab, parentTr);
  // Anchors at opposite corners with zero offsets stretch the window over its whole parent,
  // whatever the parent's size.
  if (auto* rt = dynamic_cast<engine::RectTransform*>(m_VideoObject->transform())) {
    rt->SetAnchorMin(engine::Vector2(0, 0));
    rt->SetAnchorMax(engine::Vector2(1, 1));
    rt->SetOffsetMin(engine::Vector2(0, 0));
    rt->SetOffsetMax(engine::Vector2(0, 0));
    rt->SetAnchoredPosition(engine::Vector2(0, 0));
  }
  m_VideoObject->transform()->SetLocalScale(engine::Vector3::one());
  m_VideoRawImage = Bind<engine::RawImage>(m_VideoObject.get(), "RawImage_Video");
  // Stays hidden until ShowFirstFrame sees a decoded frame, so no empty picture is shown.
  if (m_VideoRawImage) m_VideoRawImage->gameObject()->SetActive(false);
  m_SkipButton = Bind<engine::Button>(m_VideoObject.get(), "SkipButton");
  if (m_SkipButton) {
    m_SkipButton->onClick.RemoveAllListeners();
    // The handlers hold a reference that they test before use, as the button and the player may
    // outlive this manager.
    engine::Ref<CGVideoManager> self(this);
    m_SkipButton->onClick.AddListener([self] {
      if (self) self->OnBtnSkip();
    });
    m_SkipButton->gameObject()->SetActive(false);
    // The delay counts from here, not from the start of playback. The handle is kept so that
    // StopVideo can cancel it.
    m_SkipButtonRoutine = StartCoroutine(ShowSkipButtonLater());
  }
  m_FadeInText = Bind<engine::Text>(m_VideoObject.get(), "Text1");
  m_FadeOutText = Bind<engine::Text>(m_VideoObject.get(), "Text2");

  m_VideoPlayer = m_VideoObject->GetComponent<engine::VideoPlayer>();
  if (!m_VideoPlayer) m_VideoPlayer = m_VideoObject->AddComponent<engine::VideoPlayer>();
  // A target named by the template wins over a new texture. PlayVideo gives the same one to the
  // player and the raw image.
  m_RenderTexture = m_VideoPlayer->targetTexture;
  if (!m_RenderTexture) m_RenderTexture = std::make_shared<engine::RenderTexture>(kTextureWidth, kTextureHeight, 0);
  m_VideoPreloadCallbacck = std::move(preloadedCallback);
  engine::Ref<CGVideoManager> self(this);
  // The tokens are kept because Unsubscribe needs them to remove exactly these handlers.
  m_Prepared = m_VideoPlayer->prepareCompleted.Add([self](engine::VideoPlayer*) {
    if (self) self->OnPrepared();
  });
  m_Started = m_VideoPlayer->started.Add([self](engine::VideoPlayer*) {
    if (self) self->OnStarted();
  });
  m_Ended = m_VideoPlayer->loopPointReached.Add([self](engine::VideoPlayer*) {
    if (!self) return;
    CommonUtils::Log("VideoLoopPointReached");
    self->StopVideo();
  });
  m_Error = m_VideoPlayer->errorReceived.Add([self](engine::VideoPlayer*, const std::string& message) {
    if (!self) return;
    CommonUtils::LogError("VideoErrorReceived:" + message);
    self->StopVideo();
  });
  // Comes last, so that the handlers and the preload callback are in place before the player can
  // report anything.
  m_VideoPlayer->Prepare();
}

void CGVideoManager::OnPrepared() { StartCoroutine(ShowFirstFrame()); }

engine::Routine CGVideoManager::ShowFirstFrame() {
  // A local reference, because the member can be cleared or point to a new player while this
  // routine is suspended.
  engine::Ref<engine::VideoPlayer> player = m_VideoPlayer;
  // A video stopped before its first frame shows nothing.
  // A named awaitable: g++ 12 mishandles a temporary holding a capturing lambda across the suspension.
  engine::WaitUntil shown([player] { return !player || !player->isPlaying() || player->frame() >= 1; });
  co_await shown;
  // The wait also ends when the player is gone or not playing. In that case the picture stays
  // hidden and the preload callback does not run.
  if (!player || !player->isPlaying()) co_return;
  if (m_VideoPreloadCallbacck) m_VideoPreloadCallbacck();
  if (m_VideoRawImage) m_VideoRawImage->gameObject()->SetActive(true);
}

void CGVideoManager::OnStarted() {
  StartCoroutine(StartAtEndOfFrame());
  // The subtitles keep time from the start of the picture.
  if (m_FadeInText && m_FadeOutText) {
    // Ends a loop left from an earlier start event; two loops would write to the same two fields.
    StopCoroutine(m_SubtitleRoutine);
    m_Subtitles.Init(this, m_FadeInText.get(), m_FadeOutText.get());
    m_SubtitleRoutine = StartCoroutine(m_Subtitles.Begin());
  }
}

engine::Routine CGVideoManager::StartAtEndOfFrame() {
  co_await engine::WaitForEndOfFrame{};
  // Moved out and cleared before the call, so it runs once per setting and may itself set new
  // callbacks. The explicit null is needed because a moved-from std::function has an unspecified
  // value.
  auto callback = std::move(m_VideoStartPlayCallback);
  m_VideoStartPlayCallback = nullptr;
  if (callback) callback();
}

engine::Routine CGVideoManager::ShowSkipButtonLater() {
  co_await engine::WaitForSecondsRealtime{SkipButtonDelay};
  if (m_SkipButton) m_SkipButton->gameObject()->SetActive(true);
}

void CGVideoManager::PlayVideo() {
  if (!m_VideoPlayer) return;
  if (m_VideoPlayer->isPlaying()) m_VideoPlayer->Stop();
  // StopVideo leaves the window inactive, so playing it again has to turn it back on.
  if (m_VideoObject) m_VideoObject->SetActive(true);
  if (m_VideoRawImage) m_VideoRawImage->texture = m_RenderTexture;
  m_VideoPlayer->targetTexture = m_RenderTexture;
  // Set once: the settings cannot be reached while the intro plays.
  m_VideoPlayer->audioVolume = TrackVolume();
  m_VideoPlayer->Play();
}

// Replaces callbacks that have not run yet without calling them.
void CGVideoManager::SetVideoCallback(std::function<void()> onStart, std::function<void()> onEnd) {
  m_VideoStartPlayCallback = std::move(onStart);
  m_VideoEndCallback = std::move(onEnd);
}

bool CGVideoManager::IsVideoPlaying() const { return m_VideoPlayer && m_VideoPlayer->isPlaying(); }

void CGVideoManager::OnBtnSkip() {
  CommonUtils::Log("user click skip button");
  StopVideo();
}

bool CGVideoManager::OnBackKey() {
  // A false answer leaves the press to the caller, which covers both a missing manager and an
  // intro that is not playing.
  if (!HasInstance() || !Instance()->IsVideoPlaying()) return false;
  Instance()->OnBtnSkip();
  return true;
}

// Each member is tested because this also runs when no window could be made. The end callback runs
// after the window and the mask are hidden, and before Shutdown starts the home music.
void CGVideoManager::StopVideo() {
  CommonUtils::Log("StopVideo");
  if (m_VideoPlayer && m_VideoPlayer->isPlaying()) m_VideoPlayer->Stop();
  // Also after an error, when the player never played: the window must not stay over the game.
  if (m_VideoObject) m_VideoObject->SetActive(false);
  if (m_VideoRawImage) m_VideoRawImage->texture = nullptr;
  StopSubtitles();
  StopCoroutine(m_SkipButtonRoutine);
  m_SkipButtonRoutine = {};
  CommonUtils::Log("Invoke VideoEndCallback");
  if (auto* mask = BlackMask()) mask->SetActive(false);
  // Clearing the member first means that a second stop, for example a skip followed by a late
  // event, does not run the callback again.
  auto callback = std::move(m_VideoEndCallback);
  m_VideoEndCallback = nullptr;
  if (callback) callback();
  Shutdown();
}

// Reached from both StopVideo and DestoryVideo, so the hook can run more than once for one intro
// and has to allow for that.
void CGVideoManager::Shutdown() {
  Quenlow::AudioManager::PlayMusic(HomeMusic, true);
  if (auto& hook = ShutdownHook()) hook();
}

// Unlike StopVideo, this destroys the window, and it neither runs the end callback nor hides the
// black mask.
void CGVideoManager::DestoryVideo() {
  ReleaseVideoObject();
  Shutdown();
}

void CGVideoManager::StopSubtitles() {
  // The loop is stopped before the fades are killed, otherwise it could start another one.
  StopCoroutine(m_SubtitleRoutine);
  m_SubtitleRoutine = {};
  // The fades outlive the loop; the fields may go with the window.
  for (const auto& text : {m_FadeInText, m_FadeOutText})
    if (text) engine::Tween::Kill(text.get());
}

void CGVideoManager::ReleaseVideoObject() {
  StopSubtitles();
  if (m_VideoPlayer && m_VideoPlayer->isPlaying()) m_VideoPlayer->Stop();
  if (m_VideoRawImage) m_VideoRawImage->texture = nullptr;
  // Needs m_VideoPlayer, so it has to come before the references are cleared below; with a null
  // player it removes nothing.
  Unsubscribe();
  if (m_VideoObject) engine::Destroy(m_VideoObject.get());
  m_VideoObject = nullptr;
  m_VideoPlayer = nullptr;
  m_VideoRawImage = nullptr;
  m_SkipButton = nullptr;
  m_FadeInText = m_FadeOutText = nullptr;
}

void CGVideoManager::SetVideoAspect(engine::RawImage* rawImage) {
  // The height test also guards the division below.
  if (!rawImage || !m_RenderTexture || m_RenderTexture->height <= 0) return;
  auto* rt = dynamic_cast<engine::RectTransform*>(rawImage->transform());
  auto* parent = rt ? dynamic_cast<engine::RectTransform*>(rt->parent()) : nullptr;
  if (!parent) return;
  // Envelops the parent: the picture covers it whole at the texture's ratio.
  const float ratio = static_cast<float>(m_RenderTexture->width) / static_cast<float>(m_RenderTexture->height);
  const engine::Rect area = parent->rect();
  // Fits the width first and grows if the height falls short. A 1080 x 1920 texture (ratio 0.5625)
  // in a 1080 x 2400 parent gives a height of 1920, which is too small, so it becomes 1350 x 2400.
  float width = area.width, height = area.width / ratio;
  if (height < area.height) {
    height = area.height;
    width = height * ratio;
  }
  // With both anchors at one point, the size delta set below is the size itself and not a
  // difference from the parent.
  rt->SetAnchorMin(engine::Vector2(0.5f, 0.5f));
  rt->SetAnchorMax(engine::Vector2(0.5f, 0.5f));
  rt->SetAnchoredPosition(engine::Vector2(0, 0));
  rt->SetSizeDelta(engine::Vector2(width, height));
}

void CGVideoManager::Unsubscribe() {
  if (!m_VideoPlayer) return;
  m_VideoPlayer->prepareCompleted.Remove(m_Prepared);
  m_VideoPlayer->started.Remove(m_Started);
  m_VideoPlayer->loopPointReached.Remove(m_Ended);
  m_VideoPlayer->errorReceived.Remove(m_Error);
  m_Prepared = m_Started = m_Ended = m_Error = 0;
}

// Just detaches the handlers; it does not stop the video, destroy the window or run the end
// callback.
void CGVideoManager::OnDestroy() { Unsubscribe(); }
