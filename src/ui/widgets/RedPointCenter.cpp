// The red-point centre: links the node table into a tree and propagates leaf values to the ancestors.
#include "ui/widgets/RedPointCenter.h"

#include "engine/routines/Wait.h"
#include "framework/core/CoroutineManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "framework/utils/CommonUtilsLog.h"

// Turns the configured node table into a live tree once, then keeps it consistent as leaves
// change. Init takes the table from the model and InitCfg links it; until then lookups find
// nothing and Get returns 0. Set writes a leaf and calls Upup, which recomputes the ancestors and
// announces each one that changed.
void RedPointCenter::Init() {
  if (_redPointCfgs) return;
  auto* model = RedPointCfgModel::Instance();
  model->Init();
  _redPointCfgs = &model->Cfg;
  InitCfg();
}

void RedPointCenter::InitCfg() {
  int32_t index = 0;
  for (const auto& [path, node] : *_redPointCfgs) {
    node->Key = path;
    node->Value = 0;
    node->Index = index++;
    // A parent has to be visited before its descendants, or this would drop links they have
    // already made; ascending key order guarantees that, as a prefix sorts first.
    node->Children.clear();
    // The parent is the longest proper prefix of whole dotted parts that is itself a key.
    for (size_t dot = path.rfind('.'); dot != std::string::npos && dot > 0; dot = path.rfind('.', dot - 1)) {
      auto it = _redPointCfgs->find(path.substr(0, dot));
      // A missing level is skipped: "a.b.c" tries "a.b", then "a", and stays a root if neither is
      // a key.
      if (it == _redPointCfgs->end()) continue;
      RedPointConfig* parent = it->second.get();
      node->Parent = parent;
      parent->SetLeaf(false);
      parent->Children[path] = node.get();
      break;
    }
  }
}

RedPointConfig* RedPointCenter::FindKey(const std::string& key, bool) const {
  if (!_redPointCfgs) return nullptr;
  auto it = _redPointCfgs->find(key);
  return it == _redPointCfgs->end() ? nullptr : it->second.get();
}

int32_t RedPointCenter::Get(const std::string& key) const {
  RedPointConfig* node = FindKey(key);
  return node ? node->Value : 0;
}

void RedPointCenter::Set(const std::string& key, int32_t value) {
  RedPointConfig* node = FindKey(key);
  if (!node) {
    CommonUtils::Log("红点中心: 不存在红点Key: " + key);
    return;
  }
  if (!node->Leaf()) {
    CommonUtils::Log("红点中心: 该key不是叶子节点(leaf=true为叶子节点)不能调用set方法：" + key);
    return;
  }
  if (node->Value == value) return;
  node->Value = value;
  // The leaf's event waits for the end of the frame, while Upup announces ancestors at once, so
  // their listeners hear first.
  Framework::CoroutineManager::Instance()->StartCoroutine(SendAtEndOfFrame(node->Index, value));
  CommonUtils::Log("红点中心: 修改红点 " + key + ",值为: " + std::to_string(value));
  Upup(node);
}

engine::Routine RedPointCenter::SendAtEndOfFrame(int32_t index, int32_t value) {
  co_await engine::WaitForEndOfFrame{};
  Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<Framework::RedPointEvent>(index, value));
}

void RedPointCenter::Upup(RedPointConfig* node) {
  for (RedPointConfig* parent = node->Parent; parent && !parent->Key.empty(); parent = parent->Parent) {
    int32_t sum = 0;
    for (const auto& [path, child] : parent->Children) sum += child->Value;
    if (parent->IsSumValue()) {
      if (sum == parent->Value) return;
      parent->Value = sum;
    } else {
      // A flag node holds 0 or 1. If it is 1 and a child goes from 2 to 3, nothing changes here or
      // higher up, so the climb ends.
      if ((parent->Value == 1 && sum > 0) || (parent->Value == 0 && sum == 0)) return;
      parent->Value = sum > 0 ? 1 : 0;
    }
    Framework::EventDispatcher::Instance()->DispatchEvent(
        std::make_shared<Framework::RedPointEvent>(parent->Index, parent->Value));
  }
}
