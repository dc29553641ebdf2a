// The story dialogue: lines, speakers, portraits, the tap and skip rules and the exit.
#include "ui/story/UIStoryController.h"

#include <cctype>
#include <exception>

#include "engine/core/Time.h"
#include "engine/media/skeleton/SkeletonGraphic.h"
#include "engine/routines/TweenShortcuts.h"
#include "framework/core/UINameConst.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsSpine.h"
#include "framework/utils/TextFormat.h"
#include "home/story/StoryLines.h"
#include "home/story/StoryPlayerName.h"
#include "home/story/StorySubSystem.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/AudioManager.h"
#include "services/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/UIRoot.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/home/decoration/UIDecorationMainController.h"
#include "ui/story/StoryTexts.h"

using engine::Sequence;
using engine::SequencePtr;
using engine::TweenPtr;
namespace tw = engine::tween;

namespace {

// Plays a chain of story lines, one per tap, and closes the window after the last. StartStory
// opens the window and hands over the first line; startDialog picks the animation by comparing the
// new line's speaker and side with the current one, and setDialogData fills the labels and
// portraits and records the line. The end of the chain and skip both lead to exitStory, whose
// delayed FinishExit reports the line to StorySubSystem. _animating, _exiting and
// _clickFreezingTime hold taps back; _currentTweens lists the animations to kill before a new
// line.
void SetAlpha(engine::Graphic* g, float a) {
  if (!g) return;
  engine::Color c = g->color();
  c.a = a;
  g->SetColor(c);
}

void SetActive(engine::Component* c, bool active) {
  if (c) c->gameObject()->SetActive(active);
}

std::shared_ptr<engine::Sprite> StorySprite(const std::string& name) {
  return QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant(UIStoryController::kAtlas, name);
}

// Chosen by the character's gender value, not by the side it stands on: 1 gives the left plate,
// any other value the right one.
const char* NamePlate(const StoryNpcDataJson& npc) { return npc.gender == 1 ? "ui_story_name_left" : "ui_story_name_right"; }

// Tells by the parent's name, ignoring case, whether the holder is on the right: below
// "RightNPCGroup" it gives true, below "LeftNPCGroup" or without a parent false.
bool Mirrored(const engine::Transform* holder) {
  const engine::Transform* parent = holder ? holder->parent() : nullptr;
  if (!parent) return false;
  std::string name = parent->gameObject()->name;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name.find("right") != std::string::npos;
}

// The pose on track 1 at once; a character without that animation keeps its pose, with a warning.
void PlayEmotion(engine::skeleton::SkeletonGraphic* graphic, const std::string& spine, const std::string& emotion) {
  auto* state = graphic ? graphic->animationState() : nullptr;
  if (!state) return;
  if (!state->data() || !state->data()->FindAnimation(emotion)) {
    CommonUtils::LogWarning(TextFormat::Format("Spine {0} has no animation {1}", spine, emotion));
    return;
  }
  if (auto entry = state->SetAnimation(1, emotion, true)) entry->mixDuration = 0;
}

// An animation step that throws does nothing.
template <typename Fn>
void Guard(const char* what, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    CommonUtils::LogError(std::string("UIStoryController.") + what + ": " + e.what());
  }
}

}  // namespace

// ---- opening ----------------------------------------------------------------------------------------------

void UIStoryController::StartStory(const StoryDataConfig& config) {
  auto* manager = UIManager::Instance();
  if (auto* open = dynamic_cast<UIStoryController*>(manager->GetOpenedWindowByPath(UINameConst::UIStory)))
    if (open->_animating || open->_exiting) {
      CommonUtils::LogWarning(TextFormat::Format("story {0} ignored: the story window is busy", config.id));
      return;
    }
  auto* window = dynamic_cast<UIStoryController*>(manager->OpenHomeWindow(UINameConst::UIStory));
  if (!window) {
    // Nothing to show it in: the chain ends on its last line, whose finish action runs.
    CommonUtils::LogWarning(TextFormat::Format("story {0} has no window to play in", config.id));
    StorySubSystem::Instance()->StoryEnd(Home::Story::LastLine(config));
    return;
  }
  window->startStory(config);
}

// Moves the open window below GuideRoot and resets its local position, rotation and scale, so that
// it sits at the new parent's own pose. Without a window or a GuideRoot nothing moves.
void UIStoryController::SwitchToGuideRootParent() {
  auto* window = UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIStory);
  engine::GameObject* ui = UIRoot::Instance()->gameObject();
  engine::Transform* guide = ui ? ui->transform()->Find("GuideRoot") : nullptr;
  if (!window || !guide) return;
  engine::Transform* t = window->transform();
  t->SetParent(guide, false);
  t->SetLocalPosition(engine::Vector3(0, 0, 0));
  t->SetLocalEulerAngles(engine::Vector3(0, 0, 0));
  t->SetLocalScale(engine::Vector3(1, 1, 1));
}

void UIStoryController::Initialize() {
  isPlayDefaultOpenAudio = false;
  isPlayDefaultCloseAudio = false;
  UIStory::Initialize();
  // Room for any line without growing the text while the story plays.
  const std::string blank(1024, ' ');
  for (auto& text : _textDialog)
    if (text) text->SetText(blank);
  if (_maskButton) {
    _maskButton->gameObject()->SetActive(true);
    // Drops the listener UIStory::Initialize has just added, so a tap reaches only the one below.
    // That one ignores taps while a line animates; tryNext holds the other checks.
    _maskButton->onClick.RemoveAllListeners();
    engine::Ref<UIStoryController> self(this);
    _maskButton->onClick.AddListener([self] {
      if (self && !self->_animating) self->tryNext();
    });
  }
}

void UIStoryController::OnOpenWindow(const WindowArgs& objs) {
  ResetDialog();
  UIStory::OnOpenWindow(objs);
  UIMainGroupController::AnimHide(false);
  if (auto* deco = UIDecorationMainController::Instance.get()) deco->showAllBubbles(false);
}

void UIStoryController::ResetDialog() {
  Guard("ResetDialog", [&] {
    if (_topCover && _topOriginal) _topCover->SetAnchoredPosition(_topOriginal->anchoredPosition());
    if (_bottomCover && _bottomOriginal) _bottomCover->SetAnchoredPosition(_bottomOriginal->anchoredPosition());
    for (int s = 0; s < 2; ++s) {
      if (_portrait[s] && _portraitOriginal[s]) _portrait[s]->SetAnchoredPosition(_portraitOriginal[s]->anchoredPosition());
      if (_name[s]) _name[s]->SetActive(false);
      for (engine::Graphic* g : {static_cast<engine::Graphic*>(_dialogBox[s].get()), static_cast<engine::Graphic*>(_dialogPointer[s].get()),
                                 static_cast<engine::Graphic*>(_textDialog[s].get()), static_cast<engine::Graphic*>(_goNextTip[s].get())})
        SetActive(g, false);
      for (engine::Graphic* g : {static_cast<engine::Graphic*>(_txtName[s].get()), static_cast<engine::Graphic*>(_imgName[s].get()),
                                 static_cast<engine::Graphic*>(_dialogBox[s].get()), static_cast<engine::Graphic*>(_dialogPointer[s].get()),
                                 static_cast<engine::Graphic*>(_textDialog[s].get())})
        SetAlpha(g, 0);
      SetActive(_portrait[s].get(), false);
    }
    if (_imgPortrait[0]) _imgPortrait[0]->SetLocalScale(engine::Vector3(1, 1, 1));
    if (_imgPortrait[1]) _imgPortrait[1]->SetLocalScale(engine::Vector3(-1, 1, 1));
    SetActive(_skipButton.get(), true);
    StopAllTweens();
  });
  // Set outside the guarded step, so the flag and the line are cleared even if something above
  // threw.
  _exiting = false;
  // A window opened again starts its chain afresh.
  _currentStoryConfig.reset();
}

void UIStoryController::StopAllTweens() {
  // The list is moved out first, so the loop runs over a list that nothing called back by a kill
  // can change. The flag falls last, whatever those callbacks did to it.
  auto tweens = std::move(_currentTweens);
  _currentTweens.clear();
  for (auto& t : tweens)
    if (t && t->IsActive()) t->Kill();
  _animating = false;
}

TweenPtr UIStoryController::Keep(TweenPtr tween) {
  if (tween) _currentTweens.push_back(tween);
  return tween;
}

// ---- lines ------------------------------------------------------------------------------------------------

void UIStoryController::startStory(const StoryDataConfig& config) {
  if (_animating) return;
  _clickFreezingTime = FREEZING_TIME;
  if (_dialogTransform) _dialogTransform->SetActive(true);
  if (_movieTransform) _movieTransform->SetActive(false);
  StorySubSystem::Instance()->SetIsShowing(true);
  try {
    startDialog(config);
  } catch (const std::exception& e) {
    // A line that cannot be shown ends the story rather than leave the screen waiting for taps it ignores.
    CommonUtils::LogError(TextFormat::Format("story {0} line cannot be shown: {1}", config.id, e.what()));
    exitStory();
  }
}

// Lowers _animating whether the sequence finishes or is killed; without the kill case an
// interrupted line could leave taps blocked. The Ref is tested because the callbacks may outlive
// the window.
void UIStoryController::AnimEnds(const SequencePtr& seq) {
  engine::Ref<UIStoryController> self(this);
  auto done = [self] {
    if (self) self->_animating = false;
  };
  seq->OnComplete(done);
  seq->OnKill(done);
}

void UIStoryController::startDialog(const StoryDataConfig& line) {
  StopDelayedActions();
  StopAllTweens();
  // Raised only after StopAllTweens, which clears it.
  _animating = true;
  if (_currentSequence) _currentSequence->Kill();
  _currentSequence = Sequence::Create();
  Keep(_currentSequence);
  CoverShow(_currentSequence, true);
  SetBoxStyle(line.dialogueBox);
  const int side = Side(line);
  const bool more = line.next_id > 0;

  // The chain's first line: nobody has to leave, so cover and speaker share one sequence, the
  // cover first.
  if (!_currentStoryConfig) {
    if (setDialogData(line)) EnterSpeaker(_currentSequence, side, more);
    return;
  }
  // The same speaker goes on: only the text fades in, in a fresh sequence, while portrait and name
  // stay as they are.
  if (_currentStoryConfig->npc_id == line.npc_id) {
    // On false the exit has already begun and owns _currentSequence, so nothing more may be added
    // to it.
    if (!setDialogData(line)) return;
    _currentSequence->Kill();
    _currentSequence = Sequence::Create();
    Keep(_currentSequence);
    TextShow(_currentSequence, side, true, more);
    AnimEnds(_currentSequence);
    return;
  }
  const int previous = Side(*_currentStoryConfig);
  LightPortrait(previous, false);
  auto fadeText = Sequence::Create();
  Keep(fadeText);
  TextShow(fadeText, previous, false, false);
  auto fadeName = Sequence::Create();
  Keep(fadeName);
  NameShow(fadeName, previous, false);
  // Two speakers share one side. The old portrait has to slide out before setDialogData swaps the
  // character, so the new line is filled in by a callback at the end of the slide.
  if (side == previous) {
    auto slide = Sequence::Create();
    Keep(slide);
    PortraitShow(slide, side, false);
    engine::Ref<UIStoryController> self(this);
    // Copied because the callback runs after this method has returned, when the caller's line may
    // be gone.
    StoryDataConfig next = line;
    slide->AppendCallback([self, next, side, more] {
      if (!self || !self->setDialogData(next)) return;
      self->_currentSequence = Sequence::Create();
      self->Keep(self->_currentSequence);
      self->EnterSpeaker(self->_currentSequence, side, more);
    });
    // Until the new portrait's entry runs, the slide holds the taps back.
    engine::Ref<UIStoryController> hold(this);
    // The callback sets _currentSequence, so a null here means the slide was killed before the new
    // speaker came in. Only then is _animating lowered; otherwise that is left to AnimEnds.
    slide->OnKill([hold] {
      if (hold && !hold->_currentSequence) hold->_animating = false;
    });
    _currentSequence->Kill();
    _currentSequence = nullptr;
    // The side's portrait is lit at once, as on a change of side: it slides out in full colour.
    LightPortrait(side, true);
    return;
  }
  if (setDialogData(line)) EnterSpeaker(_currentSequence, side, more);
}

// The steps are appended in order: the portrait arrives, then name and box fade in, then the text.
// The portrait is lit after setDialogData has run, so a character loaded for this line gets the
// tint too.
void UIStoryController::EnterSpeaker(const SequencePtr& seq, int side, bool more) {
  PortraitShow(seq, side, true);
  NameShow(seq, side, true);
  TextShow(seq, side, true, more);
  AnimEnds(seq);
  LightPortrait(side, true);
}

void UIStoryController::SetBoxStyle(int32_t dialogueBox) {
  const bool first = dialogueBox == 1;
  auto box = StorySprite(first ? "ui_story_dialog01_1" : "ui_story_dialog02_1");
  auto pointer = StorySprite(first ? "ui_story_dialog01_2" : "ui_story_dialog02_2");
  for (int s = 0; s < 2; ++s) {
    if (_dialogBox[s]) {
      _dialogBox[s]->SetSprite(box);
      _dialogBox[s]->SetImageType(first ? engine::Image::Type::Sliced : engine::Image::Type::Tiled);
    }
    if (_dialogPointer[s]) _dialogPointer[s]->SetSprite(pointer);
  }
}

// Fills the speaker's side with the line. An unknown npc_id starts the exit and returns false
// before the current line is replaced; an unknown opposite_npc is only logged and leaves the other
// portrait as it is.
bool UIStoryController::setDialogData(const StoryDataConfig& line) {
  SetActive(_skipButton.get(), line.can_skip);
  auto* table = StoryDataConfigManager::Instance();
  const StoryNpcDataJson* npc = table->GetNpcData(line.npc_id);
  if (!npc) {
    CommonUtils::LogError("npcconfig:" + std::to_string(line.npc_id) + " StoryID:" + std::to_string(line.id));
    exitStory();
    return false;
  }
  const int side = Side(line), other = 1 - side;
  for (int s = 0; s < 2; ++s) {
    if (_name[s]) _name[s]->SetActive(s == side);
    SetActive(_dialogBox[s].get(), s == side);
    SetActive(_dialogPointer[s].get(), s == side);
  }
  auto* texts = LocalizationManager::Instance();
  StoryTexts::SetLiteral(_txtName[side].get(), texts->GetLocalizedString(npc->nameKey));
  if (_imgName[side]) _imgName[side]->SetSprite(StorySprite(NamePlate(*npc)));

  const StoryNpcDataJson* opposite = nullptr;
  if (line.opposite_npc > 0) {
    opposite = table->GetNpcData(line.opposite_npc);
    if (!opposite) CommonUtils::LogError(TextFormat::Format("Try get opposite npc {0} null", line.opposite_npc));
  }
  using Home::Story::StoryPlayerName;
  // The order matters: the key is translated first, the player's name is put into the translation
  // next, and the result is shown literally, so a name can't act as a text key.
  StoryTexts::SetLiteral(_textDialog[side].get(),
                         StoryPlayerName::Fill(texts->GetLocalizedString(line.text_key), StoryPlayerName::ForLines()));
  engine::Transform* holder = _imgPortrait[side].get();
  SetSpineAnimation(holder, npc->spine_name, line.emotion_id, Mirrored(holder));
  if (opposite) {
    if (_imgName[other]) _imgName[other]->SetSprite(StorySprite(NamePlate(*opposite)));
    engine::Transform* across = _imgPortrait[other].get();
    SetSpineAnimation(across, opposite->spine_name, line.opposite_emotion_id, Mirrored(across));
  }
  // Recorded last: until here the member still holds the line shown before.
  _currentStoryConfig = line;
  return true;
}

// Children are hidden, not destroyed, so a character used before can be found again by its object
// name. The first child named like the spine is shown and the others are hidden; only when none
// matches is one loaded.
void UIStoryController::SetSpineAnimation(engine::Transform* holder, const std::string& spine, const std::string& emotion,
                                          bool flip) {
  if (!holder) return;
  engine::GameObject* kept = nullptr;
  for (int32_t i = 0; i < holder->childCount(); ++i) {
    engine::GameObject* child = holder->GetChild(i)->gameObject();
    if (!kept && child->name == spine)
      kept = child;
    else
      child->SetActive(false);
  }
  if (kept) {
    kept->SetActive(true);
    PlayEmotion(kept->GetComponent<engine::skeleton::SkeletonGraphic>().get(), spine, emotion);
    return;
  }
  CommonUtils::Log(TextFormat::Format("Gen {0} flip {1}", spine, flip));
  // No routine host: the emotion is checked against the character's animations here, not a frame later.
  PlayEmotion(CommonUtils::LoadSpineData(spine, emotion, holder, flip, nullptr), spine, emotion);
}

// Relies on SetSpineAnimation hiding the other children, so the first active one is the character
// on show. Null when the side has none.
engine::GameObject* UIStoryController::ShownCharacter(PortraitPos side) const {
  engine::Transform* holder = _imgPortrait[static_cast<int>(side)].get();
  if (!holder) return nullptr;
  for (int32_t i = 0; i < holder->childCount(); ++i)
    if (engine::GameObject* child = holder->GetChild(i)->gameObject(); child->activeSelf()) return child;
  return nullptr;
}

// ---- taps, skip, exit -------------------------------------------------------------------------------------

void UIStoryController::FixedUpdate() {
  if (_clickFreezingTime > 0) _clickFreezingTime -= engine::Time::fixedDeltaTime();
}

// A tap during the freeze, during the exit or before the first line is dropped, not remembered.
// The sound plays on the last line too, before the exit starts.
void UIStoryController::tryNext() {
  if (_clickFreezingTime > 0 || _exiting || !_currentStoryConfig) return;
  Quenlow::AudioManager::PlaySound(kContinueSound);
  if (const StoryDataConfig* next = Home::Story::NextLine(*_currentStoryConfig))
    startStory(*next);
  else
    exitStory();
}

void UIStoryController::skip() {
  if (_exiting || !_currentStoryConfig) return;
  // The lines between are passed over; FinishExit then reports the chain's last line just as if
  // the player had tapped through to it.
  _currentStoryConfig = *Home::Story::LastLine(*_currentStoryConfig);
  exitStory();
}

bool UIStoryController::OnBack() {
  // The back key follows the skip button, which setDialogData shows or hides by the line's
  // can_skip. The method reports true in either case.
  if (!_exiting && _skipButton && _skipButton->gameObject()->activeSelf()) skip();
  return true;
}

// Text, name and portrait leave one step after another, then the cover opens. The close doesn't
// wait for this sequence: it comes after ExitWait through Delay, so a change to a step's duration
// has to be weighed against ExitWait.
void UIStoryController::exitStory() {
  StopDelayedActions();
  StopAllTweens();
  if (_currentSequence) _currentSequence->Kill();
  _exiting = true;
  _currentSequence = Sequence::Create();
  Keep(_currentSequence);
  // Appends the left side's step and joins the right's to it, so both sides leave together before
  // the next step starts.
  auto together = [&](auto step) {
    auto left = Sequence::Create(), right = Sequence::Create();
    step(left, 0);
    step(right, 1);
    _currentSequence->Append(left);
    _currentSequence->Join(right);
  };
  together([&](const SequencePtr& s, int side) { TextShow(s, side, false, false); });
  together([&](const SequencePtr& s, int side) { NameShow(s, side, false); });
  together([&](const SequencePtr& s, int side) { PortraitShow(s, side, false); });
  auto cover = Sequence::Create();
  CoverShow(cover, false);
  _currentSequence->Append(cover);
  SetActive(_skipButton.get(), false);
  engine::Ref<UIStoryController> self(this);
  Delay(ExitWait, [self] {
    if (self) self->FinishExit();
  });
}

void UIStoryController::LetGo() {
  // With no line, exit or animation there is nothing to end, so a second call, or one after
  // FinishExit, doesn't send SetIsShowing(false) again. StoryEnd isn't called on this path.
  if (!_currentStoryConfig && !_exiting && !_animating) return;
  StopDelayedActions();
  StopAllTweens();
  _exiting = false;
  _currentStoryConfig.reset();
  StorySubSystem::Instance()->SetIsShowing(false);
}

void UIStoryController::CleanUp() {
  LetGo();
  UIStory::CleanUp();
}

void UIStoryController::FinishExit() {
  _exiting = false;
  // Moved to a local because the member has to be empty before the window closes, while StoryEnd,
  // which runs last, still needs the line. It gets null if no line was ever shown.
  std::optional<StoryDataConfig> line = std::move(_currentStoryConfig);
  _currentStoryConfig.reset();
  StorySubSystem::Instance()->SetIsShowing(false);
  CloseWindowWithinUIMgr(false);
  if (UIMainGroupController::Instance) UIMainGroupController::TryAnimShow(false, true);
  if (auto* deco = UIDecorationMainController::Instance.get()) deco->UpdateBubbles();
  StorySubSystem::Instance()->StoryEnd(line ? &*line : nullptr);
}

// ---- animation steps --------------------------------------------------------------------------------------

void UIStoryController::CoverShow(const SequencePtr& seq, bool show) {
  Guard("CoverShow", [&] {
    engine::RectTransform* top = _topCover.get();
    engine::RectTransform* topTo = (show ? _topTarget : _topOriginal).get();
    engine::RectTransform* bottom = _bottomCover.get();
    engine::RectTransform* bottomTo = (show ? _bottomTarget : _bottomOriginal).get();
    // Covers already in place, as on the lines after the first, add nothing, so the speaker isn't
    // held up. The top cover's position decides for the bottom one too.
    if (!top || !topTo || top->anchoredPosition() == topTo->anchoredPosition()) return;
    seq->Append(tw::DOAnchorPos(top, topTo->anchoredPosition(), AnimCoverDuration));
    if (bottom && bottomTo) seq->Join(tw::DOAnchorPos(bottom, bottomTo->anchoredPosition(), AnimBottomCoverDuration));
  });
}

void UIStoryController::PortraitShow(const SequencePtr& seq, int side, bool show) {
  Guard("PortraitShow", [&] {
    engine::RectTransform* group = _portrait[side].get();
    engine::RectTransform* to = (show ? _portraitTarget[side] : _portraitOriginal[side]).get();
    if (!group || !to) return;
    engine::Ref<engine::GameObject> go(group->gameObject());
    // Switched on by a callback, when the slide begins and not when the sequence is built; on the
    // way out the object is switched off only after it has left.
    if (show) seq->AppendCallback([go] {
        if (go) go->SetActive(true);
      });
    seq->Append(tw::DOAnchorPos(group, to->anchoredPosition(), AnimPortraitDuration));
    if (!show) seq->AppendCallback([go] {
        if (go) go->SetActive(false);
      });
  });
}

void UIStoryController::NameShow(const SequencePtr& seq, int side, bool show) {
  Guard("NameShow", [&] {
    const float alpha = show ? 1.0f : 0.0f;
    engine::Ref<engine::GameObject> group = _name[side];
    engine::Ref<engine::Image> box = _dialogBox[side];
    if (show) seq->AppendCallback([group, box] {
        if (group) group->SetActive(true);
        if (box) box->gameObject()->SetActive(true);
      });
    // Without a plate image the interval takes the same time and gives the joined fades below a
    // step to run beside.
    if (_imgName[side]) seq->Append(tw::DOFade(_imgName[side].get(), alpha, AnimNameDuration));
    else seq->AppendInterval(AnimNameDuration);
    for (engine::Graphic* g : {static_cast<engine::Graphic*>(_txtName[side].get()), static_cast<engine::Graphic*>(box.get()),
                               static_cast<engine::Graphic*>(_dialogPointer[side].get())})
      if (g) seq->Join(tw::DOFade(g, alpha, AnimNameDuration));
    if (!show) seq->AppendCallback([group, box] {
        if (box) box->gameObject()->SetActive(false);
        if (group) group->SetActive(false);
      });
  });
}

// The corner tip shows only when text comes in and marker says that another line follows. It is
// set before the fade, so on the way out it vanishes at once while the text still fades.
void UIStoryController::TextShow(const SequencePtr& seq, int side, bool show, bool marker) {
  Guard("TextShow", [&] {
    engine::Ref<engine::Text> text = _textDialog[side];
    engine::Ref<engine::Image> tip = _goNextTip[side];
    if (!text) return;
    seq->AppendCallback([text, tip, show, marker] {
      if (show && text) text->gameObject()->SetActive(true);
      if (tip) tip->gameObject()->SetActive(show && marker);
    });
    seq->Append(tw::DOFade(text.get(), show ? 1.0f : 0.0f, AnimDialogDuration));
    if (!show) seq->AppendCallback([text] {
        if (text) text->gameObject()->SetActive(false);
      });
  });
}

void UIStoryController::LightPortrait(int side, bool lit) {
  Guard("LightPortrait", [&] {
    engine::Transform* holder = _imgPortrait[side].get();
    if (!holder) return;
    const engine::Color tint = lit ? engine::Color(1, 1, 1, 1) : engine::Color(0.5f, 0.5f, 0.5f, 1);
    // Inactive children are tinted as well, so a character hidden now doesn't come back in an old
    // colour. The silent side gets half brightness at full alpha.
    for (auto& g : holder->gameObject()->GetComponentsInChildren<engine::Graphic>(true)) g->SetColor(tint);
    Keep(tw::DOScale(holder, engine::Vector3(1, 1, 1), AnimPortraitLit));
  });
}

ENGINE_REGISTER_COMPONENT(UIStoryController, UIWindow);
