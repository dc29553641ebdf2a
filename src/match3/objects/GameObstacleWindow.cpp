// The curtained window.
#include "match3/objects/GameObstacleWindow.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/media/Mesh.h"
#include "engine/media/SpriteRenderer.h"
#include "match3/ConstData.h"
#include "match3/MatchGameMain.h"
#include "match3/MatchSpriteView.h"
#include "match3/TextParse.h"
#include "match3/effects/WindowFlyEffect.h"
#include "match3/objects/ObstacleSupport.h"

namespace MatchGame {

// Builds the curtained window from its template's nodes, counts the pieces it collects and plays
// its departure. Init reads the size, colour and count, registers the window on its cells, and
// then builds masks, columns, cover and rope before setting their drawing orders. Collect counts a
// piece when it is taken, and CollectShow counts it again for the tag's number; that second count
// starts the rope. After PutAwayFrames, OnRopeCrash moves CurState to Disappearing, and only in
// that state does GameUpdate act: it flips the pieces, slides the columns up and releases the
// window.
ENGINE_REGISTER_COMPONENT(WindowSpriteMask);

namespace {
constexpr const char* kBrokenEffect = "Prefabs/MatchEffect/Window_ Broken";
constexpr const char* kTagEffect = "Prefabs/MatchEffect/Window_Tag";
constexpr const char* kOpenEffect = "Prefabs/MatchEffect/Window_Effect04";
constexpr const char* kFlyItem = "Prefabs/Match/FlyItem_MatchItem";
constexpr const char* kTagPath = "root/bone/bone2/sz6/tou3/kong_baizi/Tag";
// Holds every name RopeVariant can return. HangRope hides the unchosen variants by walking this
// list, so one missing here would stay as the template left it.
constexpr const char* kRopeVariants[] = {"2", "3", "5", "7", "9"};

// A missing parent gives null just like a missing child, so lookups can be nested, as for the
// tag's "Text", without a test at each step.
engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
  if (!parent) return nullptr;
  engine::Transform* t = parent->transform()->Find(name);
  return t ? t->gameObject() : nullptr;
}

engine::Ref<engine::GameObject> Copy(engine::GameObject* original, engine::GameObject* parent) {
  if (!original || !parent) return {};
  return engine::Instantiate(original, parent->transform(), false);
}

void Place(engine::GameObject* node, engine::Vector3 local) {
  if (node) node->transform()->SetLocalPosition(local);
}

// The view sets up its renderer when its node first wakes, so a hidden node's order is set on both.
void SetSpriteOrder(engine::GameObject& node, int32_t order) {
  if (auto view = node.GetComponent<MatchSpriteView>()) view->sortingOrder = order;
  if (auto renderer = node.GetComponent<engine::SpriteRenderer>()) renderer->sortingOrder = order;
}

// Visits the node itself first and then everything beneath it, hidden nodes included; a visitor
// that wants only visible ones has to test for that, as the cover's does.
template <typename Visit>
void EachNode(engine::GameObject* node, Visit&& visit) {
  if (!node) return;
  visit(*node);
  engine::Transform* t = node->transform();
  for (int32_t i = 0; i < t->childCount(); ++i) EachNode(t->GetChild(i)->gameObject(), visit);
}

bool HasSprite(engine::GameObject& node) { return node.GetComponent<MatchSpriteView>() || node.GetComponent<engine::SpriteRenderer>(); }

void SetMeshOrders(engine::GameObject* under, int32_t order) {
  EachNode(under, [order](engine::GameObject& n) {
    for (auto& r : n.GetComponents<engine::MeshRenderer>()) r->sortingOrder = order;
  });
}
}  // namespace

// Checks the form only: "3_4_201_12_0" gives a window 3 wide and 4 high that wants 12 pieces of
// colour 201 with order 0, while "3_4_201" gives nothing.
std::optional<WindowParam> WindowParam::Parse(const std::string& text) {
  std::vector<int32_t> nums;
  for (const std::string& part : SplitText(text, '_')) {
    auto v = ToInt32(part);
    if (!v) return std::nullopt;
    nums.push_back(*v);
  }
  if (nums.size() != 5) return std::nullopt;
  return WindowParam{nums[0], nums[1], nums[2], nums[3], nums[4]};
}

// Height 2 has a variant of its own and height 1 borrows "3". From there an odd variant serves its
// own height and the next: 6 hangs "5", 8 hangs "7", and "9" takes all heights from 9 up.
const char* GameObstacleWindow::RopeVariant(int32_t height) {
  if (height <= 1) return "3";
  if (height == 2) return "2";
  if (height <= 4) return "3";
  if (height <= 6) return "5";
  if (height <= 8) return "7";
  return "9";
}

template <typename Visit>
void GameObstacleWindow::EachCoveredCell(MatchGameMain& main, Visit&& visit) const {
  // The start cell is the top left one and rows run downward: start (3, 7) with size 2 by 2 visits
  // (3, 7), (3, 6), (4, 7) and (4, 6). Positions without a block are skipped. Init registers and
  // ReleaseBoardBlocks releases over this same rectangle, so start and size must not change in
  // between, or some cells would keep a window that has left.
  for (int32_t c = 0; c < m_Width; ++c)
    for (int32_t r = 0; r < m_Height; ++r)
      if (BoardBlock* bb = main.GetBlock(m_StartX + c, m_StartY - r)) visit(*bb);
}

void GameObstacleWindow::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data,
                              GameBaseObjectAppearState) {
  m_Main = &main;
  m_WindowIndex = ConstData::GetWindowIndex();
  m_StartX = BoardPosX = x;
  m_StartY = BoardPosY = y;
  MoveToImmediately(Obstacle::CellPos(x, y));
  // The layout reader refuses a malformed text; a window made in code without one keeps its defaults.
  if (auto p = WindowParam::Parse(data.data_sub_param)) {
    m_Width = p->width;
    m_Height = p->height;
    m_SolveCond = static_cast<BlockType>(p->colour);
    m_SolveNum = p->count;
    m_CollectOrder = p->order;
  }
  // The size must be final here: registering before the parse would cover the default 2 by 2 cells
  // whatever the layout said.
  EachCoveredCell(main, [this](BoardBlock& bb) { bb.RegisterOnBlockObject(this); });

  engine::GameObject* root = View.get();
  m_MaskRoot = Child(root, "masks");
  m_LeftRaw = Child(root, "left");
  m_MiddleRaw = Child(root, "middle");
  m_RightRaw = Child(root, "right");
  m_CoverRoot = Child(root, "cover");
  m_RopeRoot = Child(root, "rope");
  // The three raw columns serve only as patterns; BuildColumns switches on each copy it takes.
  for (auto* raw : {m_LeftRaw.get(), m_MiddleRaw.get(), m_RightRaw.get()}) Obstacle::Show(raw, false);
  // Without a view only the drawing is left out: the cells are still covered and pieces are still
  // counted.
  if (root) {
    BuildMasks(m_Height);
    m_GenRoot = engine::GameObject::Create("gen_root");
    m_GenRoot->transform()->SetParent(root->transform(), false);
    m_GenRoot->layer = root->layer;
    BuildColumns(m_LeftRaw.get(), m_MiddleRaw.get(), m_RightRaw.get());
    BuildCover(m_CoverRoot.get());
  }
  HangRope();
  // Comes after all building steps, because it reaches only nodes that exist by now, and cover
  // pieces only if they are already showing.
  SetDrawingOrders();
  main.GoalStepMng().RegisterCollectiveObj(this);
}

void GameObstacleWindow::BuildMasks(int32_t height) {
  engine::GameObject* masks = m_MaskRoot.get();
  if (!masks) return;
  engine::GameObject* mask = Child(masks, "mask");
  // Runs to the larger of the two numbers, so missing masks are copied and surplus ones hidden:
  // width 3 with 2 masks in the template copies one, width 2 with 4 hides two.
  const int32_t n = std::max(m_Width, masks->transform()->childCount());
  for (int32_t i = 0; i < n; ++i) {
    engine::Transform* t = masks->transform();
    engine::GameObject* m = i < t->childCount() ? t->GetChild(i)->gameObject() : Copy(mask, masks).get();
    if (!m) continue;
    if (i >= m_Width) {
      Obstacle::Show(m, false);
      continue;
    }
    // The mask's origin goes above the top row, on the side the columns slide to: height 4 gives y
    // 2.5 and a vertical scale of 4.
    m->transform()->SetLocalPosition(engine::Vector3(static_cast<float>(i), height * 0.5f + 0.5f, 0.0f));
    m->transform()->SetLocalScale(engine::Vector3(1.0f, static_cast<float>(height), 1.0f));
  }
}

void GameObstacleWindow::BuildColumns(engine::GameObject* left, engine::GameObject* middle, engine::GameObject* right) {
  for (int32_t c = 0; c < m_Width; ++c) {
    // A window one column wide takes the left pattern, since that test comes first.
    engine::GameObject* raw = c == 0 ? left : (c == m_Width - 1 ? right : middle);
    auto col = Copy(raw, m_GenRoot.get());
    if (!col) continue;
    col->SetActive(true);
    Place(col.get(), engine::Vector3(static_cast<float>(c), 0.0f, 0.0f));
    m_ColObjs.push_back(col);
    engine::GameObject* top = Child(col.get(), "top");
    engine::GameObject* mid = Child(col.get(), "middle");
    engine::GameObject* bottom = Child(col.get(), "bottom");
    for (int32_t r = 0; r < m_Height; ++r) {
      // The top and bottom pieces are used as they are and the rows between are copies: height 4
      // makes two copies, height 2 none. All of them go into m_WindowBlocks, so GameUpdate can
      // flip the whole window at once.
      engine::GameObject* piece = r == 0 ? top : (r == m_Height - 1 ? bottom : Copy(mid, col.get()).get());
      if (!piece) continue;
      Place(piece, engine::Vector3(0.0f, static_cast<float>(-r), 0.0f));
      Obstacle::ShowOnlyChild(piece, "0");
      m_WindowBlocks.push_back(engine::Ref<engine::GameObject>(piece));
    }
    // This piece was only the pattern for the copies; left visible, it would show as an extra one
    // among them.
    Obstacle::Show(mid, false);
    // One row: the top piece is the whole column, and the bottom one would sit on it.
    if (m_Height == 1) Obstacle::Show(bottom, false);
  }
}

void GameObstacleWindow::BuildCover(engine::GameObject* cover) {
  if (!cover) return;
  engine::Transform* t = cover->transform();
  // Starts from nothing shown, so the plain "middle" pattern and any pieces beyond this width stay
  // hidden.
  for (int32_t i = 0; i < t->childCount(); ++i) Obstacle::Show(t->GetChild(i)->gameObject(), false);
  engine::GameObject* middle = Child(cover, "middle");
  for (int32_t c = 0; c < m_Width; ++c) {
    engine::GameObject* piece = nullptr;
    if (c == 0)
      piece = Child(cover, "left");
    else if (c == m_Width - 1)
      piece = Child(cover, "right");
    else if (!(piece = Child(cover, fmt::format("middle{0}", c)))) {
      // The template may bring numbered middles of its own, and only a missing one is copied.
      // Width 5 shows "left", "middle1", "middle2", "middle3" and "right"; width 2 needs no
      // middle.
      auto made = Copy(middle, cover);
      if (made) made->name = fmt::format("middle{0}", c);
      piece = made.get();
    }
    if (!piece) continue;
    Obstacle::Show(piece, true);
    Place(piece, engine::Vector3(static_cast<float>(c), 0.0f, 0.0f));
  }
}

void GameObstacleWindow::HangRope() {
  engine::GameObject* rope = m_RopeRoot.get();
  if (!rope) return;
  const std::string chosen = RopeVariant(m_Height);
  for (const char* name : kRopeVariants) Obstacle::Show(Child(rope, name), name == chosen);
  engine::GameObject* variant = Child(rope, chosen);
  m_RopeVariant = variant;
  m_RopeAni = Obstacle::AnimatorAt(variant);
  engine::Vector3 at = rope->transform()->position();
  // Only x is set, to half the width from the start: start 3 and width 4 give 5. The other two
  // coordinates stay the template's.
  at.x = m_StartX + m_Width * 0.5f;
  rope->transform()->SetPosition(at);

  m_CurTag = Child(variant, kTagPath);
  // The tag's children are named by the colour type less 200, so 201 shows child "1". OnRopeCrash
  // picks the child of the tag effect by the same rule.
  const std::string colour = std::to_string(static_cast<int32_t>(m_SolveCond) - 200);
  Obstacle::ShowOnlyChild(m_CurTag.get(), colour);
  if (engine::GameObject* text = Child(Child(m_CurTag.get(), colour), "Text")) m_ProgressText = text->GetComponent<engine::Text>();
  if (auto* text = m_ProgressText.get()) text->SetText(std::to_string(m_SolveNum));
}

void GameObstacleWindow::SetDrawingOrders() {
  // Each window owns a band of four orders above the window before it.
  const int32_t b = ConstData::WindowLayerStart + 4 * m_WindowIndex;
  // With index 2 the band begins 8 above WindowLayerStart: columns draw at +8, rope meshes at +9,
  // the cover and rope sprites at +10, and meshes at or below a rope sprite at +11. The mask's
  // limits, +7 and +11, enclose these orders.
  EachNode(m_MaskRoot.get(), [b](engine::GameObject& n) {
    if (auto mask = n.GetComponent<WindowSpriteMask>()) {
      mask->frontSortingOrder = b + 3;
      mask->backSortingOrder = b - 1;
    }
  });
  EachNode(m_GenRoot.get(), [b](engine::GameObject& n) { SetSpriteOrder(n, b); });
  EachNode(m_CoverRoot.get(), [b](engine::GameObject& n) {
    if (n.activeInHierarchy()) SetSpriteOrder(n, b + 2);
  });
  // Must come before the sprite pass below, which raises some of the same meshes to b + 3; in the
  // other order they would fall back to b + 1, under their sprites.
  SetMeshOrders(m_RopeRoot.get(), b + 1);
  EachNode(m_RopeRoot.get(), [b](engine::GameObject& n) {
    if (!HasSprite(n)) return;
    SetSpriteOrder(n, b + 2);
    SetMeshOrders(&n, b + 3);
  });
}

// Without a tag node the point is computed from the cells: start (3, 7) and width 4 give (5, 7.5).
engine::Vector3 GameObstacleWindow::TagPos() const {
  return Obstacle::NodePos(m_CurTag.get(), engine::Vector3(m_StartX + m_Width * 0.5f, m_StartY + 0.5f, 0.0f));
}

// Returns 0 for a piece of another colour, 1 for one taken and 2 for the one that completes the
// count: with 10 wanted, the tenth gives 2. The progress rises before the piece has flown, so
// pieces on their way are already included, and it rises even if no fly effect could be made.
int32_t GameObstacleWindow::Collect(BlockType bt, engine::Vector3 pos) {
  if (bt != m_SolveCond) return 0;
  ++m_CollectProgress;
  if (m_Main)
    if (auto fly = m_Main->EffMng().GenManualEffect<WindowFlyEffect>(kFlyItem, pos)) {
      fly->SetMatchType(bt);
      fly->FlyTo(this, pos, m_CurTag);
    }
  return m_CollectProgress == m_SolveNum ? 2 : 1;
}

// Runs behind Collect: with 10 wanted, 4 collected and 1 shown, the tag reads 9. The rope waits
// for this count, so it is not pulled while collected pieces are still on their way.
void GameObstacleWindow::CollectShow(BlockType) {
  if (!m_Main) return;
  m_Main->PlaySound("Sfx_curtain_2");
  Obstacle::Play(m_RopeAni.get(), "Collect");
  ++m_CollectShowProgress;
  if (auto* text = m_ProgressText.get()) text->SetText(std::to_string(m_SolveNum - m_CollectShowProgress));
  // The test for equality lets "PutAway" and its delayed call start for the completing piece
  // alone.
  if (m_CollectShowProgress != m_SolveNum) return;
  Obstacle::Play(m_RopeAni.get(), "PutAway");
  // "Whereabouts" follows at the clip's time in logic frames, whatever is drawn.
  Obstacle::After(*m_Main, *this, PutAwayFrames, [](GameBaseObject& p) {
    auto& window = static_cast<GameObstacleWindow&>(p);
    window.OnRopeCrash(*window.m_Main);
  });
}

void GameObstacleWindow::OnRopeCrash(MatchGameMain& main) {
  // Once: an event raised again must not restart the opening.
  if (CurState != GameBaseObjectCurrentState::Normal || m_CollectShowProgress < m_SolveNum) return;
  const std::string colour = std::to_string(static_cast<int32_t>(m_SolveCond) - 200);
  const engine::Vector3 tag_pos = TagPos();
  if (auto eff = main.EffMng().PlayEffect(kTagEffect, tag_pos, 100)) {
    engine::GameObject* tag = Child(eff.get(), "Tag");
    Obstacle::ShowOnlyChild(tag, colour);
    // The effect's tag takes the angle the real one has at this moment, so the swap shows no jump
    // in its swing.
    if (engine::GameObject* shown = Child(tag, colour); shown && m_CurTag)
      shown->transform()->SetRotation(m_CurTag->transform()->rotation());
  }
  Obstacle::ShowOnlyChild(m_CurTag.get(), "");
  Obstacle::Show(m_RopeVariant.get(), false);
  const float z = m_RopeRoot ? m_RopeRoot->transform()->position().z : 0.0f;
  Obstacle::Effect(main, kOpenEffect,
                   engine::Vector3(m_StartX + m_Width * 0.5f - 0.5f, m_StartY - m_Height * 0.5f - 0.5f, z));
  // This starts the opening in GameUpdate and also makes the guard above turn away a second call.
  CurState = GameBaseObjectCurrentState::Disappearing;
}

void GameObstacleWindow::GameUpdate(MatchGameMain& main) {
  if (CurState != GameBaseObjectCurrentState::Disappearing) return;
  if (m_IsFlip) {
    // Acts on every second update: the second one shows child "1" of all pieces, and the fourth
    // finds MaxLevel reached and ends the flip with its sound.
    if (++m_FlipCount % FlipInterval != 0) return;
    if (m_CurLevel == MaxLevel) {
      m_IsFlip = false;
      main.PlaySound("Sfx_curtain_3");
      return;
    }
    ++m_CurLevel;
    for (auto& piece : m_WindowBlocks) Obstacle::ShowOnlyChild(piece.get(), std::to_string(m_CurLevel));
    m_FlipCount = 0;
    return;
  }
  // The count starts at -10, so nine updates pass with the curtains open and the tenth makes the
  // first pull.
  if (++m_FrameCount < 0) return;
  m_AccPullDis += ConstData::WindowPullSpeedPerFrame;
  // The margin absorbs rounding in the summed steps. A slide that comes to exactly the height is
  // still drawn, and the window leaves on the next step.
  if (m_AccPullDis - m_Height > 0.01f) {
    for (int32_t c = 0; c < m_Width; ++c) Obstacle::Effect(main, kBrokenEffect, Obstacle::CellPos(m_StartX + c, m_StartY));
    main.ReleaseGameItem(this);
    MatchGameMain* board = &main;
    // The window is gone by then: the call is the board's own.
    main.DelayCall([board] { board->RefreshAggregate(); }, 1);
    return;
  }
  // From where the slide has brought each column, so a run without drawn frames stays in step.
  for (size_t c = 0; c < m_ColObjs.size(); ++c) {
    engine::GameObject* col = m_ColObjs[c].get();
    if (!col) continue;
    const engine::Vector3 to(static_cast<float>(c), m_AccPullDis, 0.0f);
    PosRenderer pr;
    pr.Init(col->transform(), to - engine::Vector3(0.0f, ConstData::WindowPullSpeedPerFrame, 0.0f), to, true);
    main.AddPosRenderer(pr);
  }
}

void GameObstacleWindow::OnTapped(MatchGameMain& main) {
  GameBaseObject::OnTapped(main);
  main.PlaySound("Sfx_curtain_1");
}

void GameObstacleWindow::ReleaseBoardBlocks(MatchGameMain& main) {
  // The columns and pieces hang under this root, so both lists are emptied along with it and keep
  // no references to destroyed nodes.
  if (m_GenRoot) engine::DestroyImmediate(m_GenRoot.get());
  m_GenRoot = {};
  m_ColObjs.clear();
  m_WindowBlocks.clear();
  EachCoveredCell(main, [this](BoardBlock& bb) { bb.ReleaseFilledObject(ObjectType, this); });
}

void GameObstacleWindow::CacheRes(MatchGameMain& main, BlockType) {
  Obstacle::CacheEffects(main, {kBrokenEffect, kTagEffect, kOpenEffect});
  Obstacle::CacheSounds(main, {"Sfx_curtain_3", "Sfx_curtain_2"});
}

}  // namespace MatchGame
