// The story window: plays one story chain as a dialogue over the home screen. Covers slide in from the top
// and bottom, the speaker's portrait slides in on its side, the name plate and the line fade in, and a tap
// moves to the next line. At the chain's end (by taps or the skip button) everything slides out, the window
// closes, home comes back and the story sub-system gets the last line for its finish action.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/routines/Sequence.h"
#include "home/resources/StoryDataConfigManager.h"
#include "home/story/IStoryDialogue.h"
#include "ui/story/UIStory.h"

class UIStoryController : public UIStory {
 public:
  enum class PortraitPos : uint8_t { Left = 0, Right = 1 };

  static constexpr float AnimCoverDuration = 0.3f;
  static constexpr float AnimBottomCoverDuration = 0.15f;
  static constexpr float AnimPortraitDuration = 0.3f;
  static constexpr float AnimNameDuration = 0.2f;
  static constexpr float AnimDialogDuration = 0.08f;
  static constexpr float AnimPortraitLit = 0.1f;
  static constexpr double FREEZING_TIME = 0.5;
  static constexpr float ExitWait = 0.88f;
  static constexpr const char* kContinueSound = "sfx_story_continue";
  static constexpr const char* kAtlas = "UIStoryAtlas";

  // Opens "Story/UIStory" as a home window and plays the chain from `config`. Without a window the chain
  // ends at once on its last line, so its finish action still runs.
  static void StartStory(const StoryDataConfig& config);
  // Moves the open story window under the UI root's "GuideRoot".
  static void SwitchToGuideRootParent();

  // Ignored while a line's entry runs.
  void startStory(const StoryDataConfig& config);
  // A tap on the screen: the next line, or the end after the last one.
  void tryNext();
  // To the chain's last line, then the end.
  void skip();

  bool IsAnimating() const { return _animating; }
  bool IsExiting() const { return _exiting; }
  double ClickFreezingTime() const { return _clickFreezingTime; }
  const StoryDataConfig* CurrentLine() const { return _currentStoryConfig ? &*_currentStoryConfig : nullptr; }
  // The character shown on a side's portrait holder, or null.
  engine::GameObject* ShownCharacter(PortraitPos side) const;

 protected:
  void Initialize() override;
  void OnOpenWindow(const WindowArgs& objs) override;
  using UIStory::OnOpenWindow;
  void SkipButtonClicked() override { skip(); }
  // Closed or destroyed from outside in the middle of a story: home takes taps again.
  void Hide() override { LetGo(); }
  void CleanUp() override;
  void FixedUpdate() override;
  // The skip button's press while it is shown; ignored otherwise, so a line that cannot be skipped is read
  // to its end by taps.
  bool OnBack() override;

 private:
  static int Side(const StoryDataConfig& line) { return line.position == 1 ? 1 : 0; }
  void ResetDialog();
  void StopAllTweens();
  engine::TweenPtr Keep(engine::TweenPtr tween);
  void startDialog(const StoryDataConfig& line);
  void SetBoxStyle(int32_t dialogueBox);
  // False when the line's speaker is missing: the story has ended then.
  bool setDialogData(const StoryDataConfig& line);
  void SetSpineAnimation(engine::Transform* holder, const std::string& spine, const std::string& emotion, bool flip);
  void exitStory();
  void FinishExit();
  void AnimEnds(const engine::SequencePtr& seq);
  // The portrait, name and text entries of a new speaker's line, lit; the sequence's end frees the taps.
  void EnterSpeaker(const engine::SequencePtr& seq, int side, bool more);
  void LetGo();

  void CoverShow(const engine::SequencePtr& seq, bool show);
  void PortraitShow(const engine::SequencePtr& seq, int side, bool show);
  void NameShow(const engine::SequencePtr& seq, int side, bool show);
  void TextShow(const engine::SequencePtr& seq, int side, bool show, bool marker);
  void LightPortrait(int side, bool lit);

  engine::SequencePtr _currentSequence;
  bool _animating = false;
  bool _exiting = false;
  std::vector<engine::TweenPtr> _currentTweens;
  std::optional<StoryDataConfig> _currentStoryConfig;
  double _clickFreezingTime = FREEZING_TIME;
};

// What the story sub-system plays its chains in.
class UIStoryDialogue : public Home::Story::IStoryDialogue {
 public:
  void StartStory(const StoryDataConfig& row) override { UIStoryController::StartStory(row); }
};
