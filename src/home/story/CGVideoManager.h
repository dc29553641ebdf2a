// The intro video: played once per player, full screen over the windows, with its subtitles and a skip button.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Sprite.h"
#include "engine/core/Event.h"
#include "engine/media/VideoPlayer.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/core/Manager.h"
#include "home/story/CGSubtitleDisplayer.h"

class CGVideoManager : public Framework::Manager<CGVideoManager> {
 public:
  // Built-in template of the video window.
  static inline const char* const VideoTemplatePath = "Video/UICGVideo";
  static inline const char* const HomeMusic = "bgm_map1/home1_bg";
  static constexpr float SkipButtonDelay = 3.0f;

  // What the window layer lends the video: the object the video window goes under, and the black cover
  // behind it. Either may answer null.
  struct Stage {
    std::function<engine::Transform*()> windowRoot;
    std::function<engine::GameObject*()> blackMask;
  };
  static void SetStage(Stage stage);
  // Run at each shut-down of the video (the start-up records it).
  static void SetShutdownHook(std::function<void()> hook);

  // Plays the intro if it was never started for this player; otherwise runs endCallBack at once.
  void TryStartCG(std::function<void()> startCallBack, std::function<void()> endCallBack);
  void PreloadVideo(engine::Transform* parentTr, std::function<void()> preloadedCallback);
  void PlayVideo();
  void SetVideoCallback(std::function<void()> onStart, std::function<void()> onEnd);
  void StopVideo();
  void OnBtnSkip();
  void Shutdown();
  void DestoryVideo();
  void SetVideoAspect(engine::RawImage* rawImage);
  bool IsVideoPlaying() const;

  // The device back key skips a playing intro; true when it took the press.
  static bool OnBackKey();

  engine::GameObject* VideoObject() const { return m_VideoObject.get(); }
  engine::Button* SkipButton() const { return m_SkipButton.get(); }
  const Home::Story::CGSubtitleDisplayer& Subtitles() const { return m_Subtitles; }

 protected:
  void OnDestroy() override;

 private:
  void Unsubscribe();
  void ReleaseVideoObject();
  void StopSubtitles();
  void OnPrepared();
  void OnStarted();
  engine::Routine ShowFirstFrame();
  engine::Routine StartAtEndOfFrame();
  engine::Routine ShowSkipButtonLater();

  engine::Ref<engine::GameObject> m_VideoObject;
  engine::Ref<engine::RawImage> m_VideoRawImage;
  engine::Ref<engine::Button> m_SkipButton;
  engine::Ref<engine::Text> m_FadeInText, m_FadeOutText;
  engine::Ref<engine::VideoPlayer> m_VideoPlayer;
  std::shared_ptr<engine::Texture> m_RenderTexture;
  std::function<void()> m_VideoPreloadCallbacck;
  std::function<void()> m_VideoStartPlayCallback;
  std::function<void()> m_VideoEndCallback;

  Home::Story::CGSubtitleDisplayer m_Subtitles;
  engine::Coroutine m_SubtitleRoutine;
  engine::Coroutine m_SkipButtonRoutine;
  engine::EventToken m_Prepared = 0, m_Started = 0, m_Ended = 0, m_Error = 0;
};
