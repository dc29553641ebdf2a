// The level screen's top bar: steps left, the collect targets with their counts, the level-type panel, and the
// gold counter that replaces the targets during the end-of-level bonus.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/media/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "match3/BlockType.h"

class MatchTopUI;

// One target cell: icon, count text and the finished mark.
class TargetItem : public engine::Behaviour {
 public:
  static constexpr const char* FinishEffectPath = "Effect/Prefabs/ep_UICommon_hit01";
  static constexpr float FinishDelay = 0.1f;

  void SetSprite(std::shared_ptr<engine::Sprite> sprite);
  void UpdateText(int32_t num, bool is_finished);
  void OnFinished(bool is_finished);
  void SetState(bool active);
  // The finished look arrives FinishDelay after each refresh that saw the target done, so a refresh meanwhile
  // plays the mark and its sound once more.
  void ScheduleFinish();
  void CancelFinish() {
    ++m_FinishSerial;
    m_FinishPending = 0;
  }
  bool FinishPending() const { return m_FinishPending > 0; }
  bool IsFinsished = false;

  engine::Ref<engine::Image> ImgIcon();
  engine::Ref<engine::Text> LocalText();
  engine::GameObject* FinishEffect() const { return finishEffect.get(); }
  engine::Ref<engine::Animator> aniFinish;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Image> imgIcon;
  engine::Ref<engine::GameObject> objFinished;
  engine::Ref<engine::Text> _localText;
  std::shared_ptr<engine::Prefab> checkRaw;
  engine::Ref<engine::GameObject> finishEffect;
  int32_t m_FinishPending = 0;
  uint32_t m_FinishSerial = 0;
};

// The group of cells that fits the level's number of targets; target i is shown in cell i.
class TargetGroupItem {
 public:
  TargetGroupItem(MatchTopUI* parent, int32_t index, engine::GameObject* go);
  void InitTargetItem(const std::vector<BlockType>& targets);
  void UpdateItemsNum();
  void UpdateItemNum(BlockType bt);
  void AddTargets(BlockType bt) { Reset(bt); }
  void Reset(BlockType bt);
  void OnReset();
  int32_t GetBlockTypeIndex(BlockType bt) const;
  void SetVisible(bool show);
  TargetItem* Item(size_t i) const { return i < items.size() ? items[i].get() : nullptr; }

 private:
  void UpdateCell(size_t i);

  int32_t index;
  std::vector<engine::Ref<TargetItem>> items;
  std::vector<BlockType> curTargets;
  engine::Ref<engine::GameObject> go;
  MatchTopUI* parent;
  engine::Ref<engine::Animator> aniTargetGroup;
};

// One of the three level-type panels with its title.
class MatchTopUIPanel : public engine::Behaviour {
 public:
  void SetVisible(bool visible);
  void ChangeTitle(bool is_completed);
  engine::Ref<engine::Text> txtTarget;

 protected:
  void Awake() override;
};

class MatchTopUI : public engine::Behaviour {
 public:
  static constexpr const char* PrefabPath = "Prefabs/Match/TopUI";
  static constexpr const char* tgPath = "TopGroup/TargetGroup/TargetGroup";
  // The scene's canvas for the bar, and the bar's object name the in-level window looks for.
  static constexpr const char* CanvasName = "TopUICanvas";
  static constexpr const char* ObjectName = "TopUI";
  // Puts the bar into the match scene just loaded, under its canvas, unless the scene has one already.
  static MatchTopUI* CreateInScene();
  static constexpr int32_t MaxTargets = 4;
  static inline engine::Ref<MatchTopUI> Instance;

  void InitTargetItem();
  void UpdateTarget();
  void UpdateStep();
  void UpdateStep(int32_t step);
  void AddTarget(BlockType bt);
  void StartBonus();
  void OnGameStart();
  void UpdateGoldNum(int32_t add);
  void ShowGoldTotal();
  void OnFly2Target();
  int32_t InitCoinNum() const { return curLvCoin; }
  engine::Vector3 RewardPos();
  void InitCurrentPanel(int32_t level_type);
  void SetCurrentTargetGroup(int32_t count);
  // The screen points where collected pieces and bonus coins end their flight, given to the goal manager.
  void RegisterFlyToPos();

  std::map<BlockType, engine::Ref<engine::GameObject>> targetGo;
  engine::Ref<MatchTopUIPanel> uiPanelNormal, uiPanelHard, uiPanelSuperHard, currentPanel;
  engine::Ref<engine::GameObject> ObjReward, objRewardEffect;
  engine::Ref<engine::Text> txtGoldCoinNum, txtStepNum;
  engine::Ref<engine::Animator> aniReward;
  engine::Ref<engine::GameObject> objTargetGroups[MaxTargets];
  std::unique_ptr<TargetGroupItem> TargetGroup;
  bool IsStartBonus() const { return _isStartBonus; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowGold(int32_t n);
  void HookBoard();

  std::optional<engine::EventToken> m_LevelBuiltToken, m_TargetAddedToken;
  int32_t leftStep = -1;
  engine::Vector3 _rewardPos{};
  int32_t initCoinNum = 0;
  int32_t curLvCoin = 0;
  bool _isStartBonus = false;
};
