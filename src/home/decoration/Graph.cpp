// The layout graph's operations.
#include "home/decoration/Graph.h"

#include "sdk/util/DebugUtil.h"

namespace Home::Story {

namespace {
// Keeps the node list, the edge list and two indexes in step: nodes by id, and edges by source id
// and then target id. The creating and merging functions mint ids from two counters and go through
// AddNode and AddEdge, while detaching and filtering go through RemoveNode and RemoveEdge, so a
// change to the bookkeeping belongs in those four. Identity is the string id throughout, not the
// object's address. Listeners are called synchronously after a change, once the lists and indexes
// agree again.
bool SameEdge(const EdgePtr& a, const EdgePtr& b) { return a->ID == b->ID; }

template <typename List, typename Item>
bool HasEqual(const List& list, const Item& item) {
  return std::any_of(list.begin(), list.end(), [&](const Item& e) { return SameEdge(e, item); });
}
}  // namespace

// Without data the node keeps the NodeData defaults, such as mass 1. The position object is shared
// with the given data, not cloned, and origID is not carried over; Merge sets it itself.
Node::Node(std::string iId, const NodeData* iData) : ID(std::move(iId)) {
  if (!iData) return;
  Data.initialPostion = iData->initialPostion;
  Data.label = iData->label;
  Data.mass = iData->mass;
}

// Null data is replaced by a default EdgeData, so code that reads the label or length of a
// constructed edge needs no null check.
Edge::Edge(std::string iId, std::shared_ptr<Node> iSource, std::shared_ptr<Node> iTarget,
           std::shared_ptr<EdgeData> iData)
    : ID(std::move(iId)),
      Data(iData ? std::move(iData) : std::make_shared<EdgeData>()),
      Source(std::move(iSource)),
      Target(std::move(iTarget)) {}

// The listeners go too, and none of them hears of the clearing. The id counters run on: after
// nodes 0 and 1 are cleared, the next created node is 2, so an old id is not handed out again.
void Graph::Clear() {
  nodes_.clear();
  edges_.clear();
  m_adjacencySet.clear();
  m_nodeSet.clear();
  m_eventListeners.clear();
}

NodePtr Graph::AddNode(NodePtr iNode) {
  // This test must come before the index is written, since afterwards the id would be found every
  // time and no node would reach the list.
  if (!m_nodeSet.count(iNode->ID)) nodes_.push_back(iNode);
  m_nodeSet[iNode->ID] = iNode;
  NotifyGraphChanged();
  return iNode;
}

// The list and the adjacency entry are checked separately, so adding the same edge twice changes
// neither. Source and target must be set, because their ids are the index keys.
EdgePtr Graph::AddEdge(EdgePtr iEdge) {
  if (!HasEqual(edges_, iEdge)) edges_.push_back(iEdge);
  auto& list = m_adjacencySet[iEdge->Source->ID][iEdge->Target->ID];
  if (!HasEqual(list, iEdge)) list.push_back(iEdge);
  NotifyGraphChanged();
  return iEdge;
}

NodePtr Graph::CreateNode(const NodeData& data) {
  auto node = std::make_shared<Node>(std::to_string(m_nextNodeId), &data);
  // The counter moves on before AddNode notifies, so a listener that creates a node from its
  // callback gets a fresh id.
  ++m_nextNodeId;
  return AddNode(node);
}

NodePtr Graph::CreateNode(const std::string& label) {
  NodeData data;
  data.label = label;
  return CreateNode(data);
}

void Graph::CreateNodes(const std::vector<NodeData>& dataList) {
  for (const auto& data : dataList) CreateNode(data);
}

void Graph::CreateNodes(const std::vector<std::string>& labels) {
  for (const auto& label : labels) CreateNode(label);
}

EdgePtr Graph::CreateEdge(const NodePtr& iSource, const NodePtr& iTarget, std::shared_ptr<EdgeData> iData) {
  if (!iSource || !iTarget) return nullptr;
  auto edge = std::make_shared<Edge>(std::to_string(m_nextEdgeId), iSource, iTarget, std::move(iData));
  ++m_nextEdgeId;
  return AddEdge(edge);
}

EdgePtr Graph::CreateEdge(const std::string& iSourceId, const std::string& iTargetId,
                          std::shared_ptr<EdgeData> iData) {
  auto s = m_nodeSet.find(iSourceId), t = m_nodeSet.find(iTargetId);
  if (s == m_nodeSet.end() || t == m_nodeSet.end()) return nullptr;
  return CreateEdge(s->second, t->second, std::move(iData));
}

template <typename Entry, typename DataOf>
void Graph::CreateEdgesFrom(const std::vector<Entry>& entries, DataOf dataOf) {
  // Entries before the failing one stay in the graph. With 5 entries and an unknown id in entry 2,
  // entries 0 and 1 are made and the warning reports 5 - 2 = 3 edges not created.
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    for (const std::string* id : {&e.first, &e.second}) {
      if (!m_nodeSet.count(*id)) {
        QuenlowSDK::DebugUtil::LogWarning("Graph.CreateEdges: entry {0} names the unknown node \"{1}\"; {2} edges "
                                          "not created",
                                          static_cast<int32_t>(i), *id, static_cast<int32_t>(entries.size() - i));
        return;
      }
    }
    // Both ids were found above, so these subscripts only read and cannot insert an empty node.
    CreateEdge(m_nodeSet[e.first], m_nodeSet[e.second], dataOf(e));
  }
}

void Graph::CreateEdges(const std::vector<Triple<std::string, std::string, std::shared_ptr<EdgeData>>>& entries) {
  CreateEdgesFrom(entries, [](const auto& e) { return e.third; });
}

void Graph::CreateEdges(const std::vector<Pair<std::string, std::string>>& entries) {
  CreateEdgesFrom(entries, [](const auto&) { return std::shared_ptr<EdgeData>(); });
}

const std::vector<EdgePtr>* Graph::GetEdges(const Node& iNode1, const Node& iNode2) const {
  auto s = m_adjacencySet.find(iNode1.ID);
  if (s == m_adjacencySet.end()) return nullptr;
  auto t = s->second.find(iNode2.ID);
  return t == s->second.end() ? nullptr : &t->second;
}

// Only the node's own entry is looked up by id. The remaining sources are walked in full, in the
// unspecified order of the hash map.
std::vector<EdgePtr> Graph::GetEdges(const Node& iNode) const {
  std::vector<EdgePtr> out;
  auto own = m_adjacencySet.find(iNode.ID);
  if (own != m_adjacencySet.end())
    for (const auto& [target, list] : own->second) out.insert(out.end(), list.begin(), list.end());
  for (const auto& [source, targets] : m_adjacencySet) {
    if (source == iNode.ID) continue;
    for (const auto& [target, list] : targets) out.insert(out.end(), list.begin(), list.end());
  }
  return out;
}

NodePtr Graph::GetNode(const std::string& label) const {
  NodePtr found;
  for (const auto& n : nodes_)
    if (n->Data.label == label) found = n;
  return found;
}

EdgePtr Graph::GetEdge(const std::string& label) const {
  EdgePtr found;
  for (const auto& e : edges_)
    if (e->Data->label == label) found = e;
  return found;
}

// The node leaves the list and the index first, then DetachNode removes its edges. A listener
// called during the detaching therefore no longer finds the node.
void Graph::RemoveNode(const NodePtr& iNode) {
  if (!iNode) return;
  m_nodeSet.erase(iNode->ID);
  // Nodes are equal by ID: the list may hold another object under the same ID.
  nodes_.erase(std::remove_if(nodes_.begin(), nodes_.end(), [&](const NodePtr& n) { return n->ID == iNode->ID; }),
               nodes_.end());
  DetachNode(iNode);
}

void Graph::DetachNode(const NodePtr& iNode) {
  // RemoveEdge erases from edges_, which would invalidate an iterator over it, so the loop walks a
  // copy. A node with two edges causes three notifications: one for each edge and the final one.
  const std::vector<EdgePtr> snapshot = edges_;
  for (const auto& e : snapshot)
    if (e->Source->ID == iNode->ID || e->Target->ID == iNode->ID) RemoveEdge(e);
  NotifyGraphChanged();
}

void Graph::RemoveEdge(const EdgePtr& iEdge) {
  edges_.erase(std::remove_if(edges_.begin(), edges_.end(), [&](const EdgePtr& e) { return SameEdge(e, iEdge); }),
               edges_.end());
  auto s = m_adjacencySet.find(iEdge->Source->ID);
  if (s != m_adjacencySet.end()) {
    auto t = s->second.find(iEdge->Target->ID);
    if (t != s->second.end()) {
      auto& list = t->second;
      list.erase(std::remove_if(list.begin(), list.end(), [&](const EdgePtr& e) { return SameEdge(e, iEdge); }),
                 list.end());
      // Emptied lists and then emptied source entries are dropped, so the pairwise GetEdges
      // returns null after the last edge goes, rather than an empty list.
      if (list.empty()) s->second.erase(t);
    }
    if (s->second.empty()) m_adjacencySet.erase(s);
  }
  NotifyGraphChanged();
}

// Nodes are copied under new ids from this graph's counter, with the old id kept in origID. If
// node 0 arrives here as 7, an edge from 0 is rebuilt from 7. All nodes must be in before the
// edges are resolved.
void Graph::Merge(const Graph& iMergeGraph) {
  for (const auto& other : iMergeGraph.nodes_) {
    auto node = std::make_shared<Node>(std::to_string(m_nextNodeId), &other->Data);
    ++m_nextNodeId;
    AddNode(node);
    node->Data.origID = other->ID;
  }
  auto byOrigin = [this](const std::string& id) -> NodePtr {
    for (const auto& n : nodes_)
      if (n->Data.origID == id) return n;
    return nullptr;
  };
  for (const auto& other : iMergeGraph.edges_) {
    NodePtr source = byOrigin(other->Source->ID), target = byOrigin(other->Target->ID);
    if (!source || !target) {
      QuenlowSDK::DebugUtil::LogWarning("Graph.Merge: edge {0} joins a node outside its graph; left out", other->ID);
      continue;
    }
    // The new edge shares its EdgeData with the merged graph's edge, so a change to the length or
    // label shows in both graphs.
    auto edge = std::make_shared<Edge>(std::to_string(m_nextEdgeId), source, target, other->Data);
    ++m_nextEdgeId;
    AddEdge(edge);
  }
}

void Graph::FilterNodes(const std::function<bool(const Node&)>& match) {
  // The walk uses a copy because RemoveNode shrinks nodes_. Removing a node also takes its edges
  // along.
  const std::vector<NodePtr> snapshot = nodes_;
  for (const auto& n : snapshot)
    if (!match(*n)) RemoveNode(n);
}

void Graph::FilterEdges(const std::function<bool(const Edge&)>& match) {
  const std::vector<EdgePtr> snapshot = edges_;
  for (const auto& e : snapshot)
    if (!match(*e)) RemoveEdge(e);
}

void Graph::AddGraphListener(std::shared_ptr<IGraphEventListener> iListener) {
  if (iListener) m_eventListeners.push_back(std::move(iListener));
}

void Graph::NotifyGraphChanged() {
  // The copy lets a callback add listeners or clear the graph without upsetting this loop, and its
  // shared pointers keep each listener alive until the round ends.
  const auto listeners = m_eventListeners;
  for (const auto& l : listeners) l->GraphChanged();
}

}  // namespace Home::Story
