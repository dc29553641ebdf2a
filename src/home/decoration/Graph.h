// The layout graph: nodes and edges by string id with their data, an adjacency index, merging, filtering and
// change listeners.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "home/decoration/FDGVector.h"

namespace Home::Story {

struct GraphData {
  std::string label;
  virtual ~GraphData() = default;
};

struct NodeData : GraphData {
  float mass = 1;
  std::shared_ptr<AbstractVector> initialPostion;
  std::string origID;  // the id the node had in the graph it was merged from
};

struct EdgeData : GraphData {
  float length = 1;  // the spring's rest length
};

class Node {
 public:
  Node(std::string iId, const NodeData* iData);
  virtual ~Node() = default;
  std::string ID;
  NodeData Data;
  bool Pinned = false;  // never moved by the layout
};

class Edge {
 public:
  Edge(std::string iId, std::shared_ptr<Node> iSource, std::shared_ptr<Node> iTarget,
       std::shared_ptr<EdgeData> iData = nullptr);
  std::string ID;
  std::shared_ptr<EdgeData> Data;  // shared with the caller that gave it
  std::shared_ptr<Node> Source;
  std::shared_ptr<Node> Target;
  bool Directed = false;
};

template <typename A, typename B>
struct Pair {
  A first{};
  B second{};
};

template <typename A, typename B, typename C>
struct Triple {
  A first{};
  B second{};
  C third{};
};

// A list kept in the element type's natural order.
template <typename T>
class PriorityQueue {
 public:
  void Enqueue(T item) {
    m_data.push_back(std::move(item));
    std::stable_sort(m_data.begin(), m_data.end());
  }
  T Dequeue() {
    T first = std::move(m_data.front());
    m_data.erase(m_data.begin());
    return first;
  }
  const T& Peek() const { return m_data.front(); }
  bool Contains(const T& item) const { return std::find(m_data.begin(), m_data.end(), item) != m_data.end(); }
  int32_t Count() const { return static_cast<int32_t>(m_data.size()); }
  void Clear() { m_data.clear(); }

 private:
  std::vector<T> m_data;
};

template <typename T>
struct SingletonHolder {
  static T& Instance() {
    static T instance;
    return instance;
  }
};

class IGraphEventListener {
 public:
  virtual ~IGraphEventListener() = default;
  virtual void GraphChanged() = 0;
};

using NodePtr = std::shared_ptr<Node>;
using EdgePtr = std::shared_ptr<Edge>;

class IGraph {
 public:
  virtual ~IGraph() = default;
  virtual void Clear() = 0;
  virtual NodePtr AddNode(NodePtr iNode) = 0;
  virtual EdgePtr AddEdge(EdgePtr iEdge) = 0;
  // Null when no edge goes from the first node to the second.
  virtual const std::vector<EdgePtr>* GetEdges(const Node& iNode1, const Node& iNode2) const = 0;
  virtual const std::vector<NodePtr>& nodes() const = 0;
  virtual const std::vector<EdgePtr>& edges() const = 0;
};

class Graph : public IGraph {
 public:
  void Clear() override;
  // A node under an id already present keeps its place in `nodes`; the lookup then holds the new one.
  NodePtr AddNode(NodePtr iNode) override;
  EdgePtr AddEdge(EdgePtr iEdge) override;

  NodePtr CreateNode(const NodeData& data);
  NodePtr CreateNode(const std::string& label);
  void CreateNodes(const std::vector<NodeData>& dataList);
  void CreateNodes(const std::vector<std::string>& labels);
  // Null when either node is absent.
  EdgePtr CreateEdge(const NodePtr& iSource, const NodePtr& iTarget, std::shared_ptr<EdgeData> iData = nullptr);
  // Null unless both ids are nodes of the graph.
  EdgePtr CreateEdge(const std::string& iSourceId, const std::string& iTargetId,
                     std::shared_ptr<EdgeData> iData = nullptr);
  // Stop at the first entry naming an id that is not a node, with one warning line; later entries are not made.
  void CreateEdges(const std::vector<Triple<std::string, std::string, std::shared_ptr<EdgeData>>>& entries);
  void CreateEdges(const std::vector<Pair<std::string, std::string>>& entries);

  const std::vector<EdgePtr>* GetEdges(const Node& iNode1, const Node& iNode2) const override;
  // The node's own outgoing edges first, then every edge of the other sources' entries.
  std::vector<EdgePtr> GetEdges(const Node& iNode) const;
  // The last node (edge) whose label matches; null when none does.
  NodePtr GetNode(const std::string& label) const;
  EdgePtr GetEdge(const std::string& label) const;

  void RemoveNode(const NodePtr& iNode);
  void DetachNode(const NodePtr& iNode);
  void RemoveEdge(const EdgePtr& iEdge);
  // Every edge of the merged graph must join two of its own nodes; one that does not is left out.
  void Merge(const Graph& iMergeGraph);
  void FilterNodes(const std::function<bool(const Node&)>& match);
  void FilterEdges(const std::function<bool(const Edge&)>& match);

  void AddGraphListener(std::shared_ptr<IGraphEventListener> iListener);

  const std::vector<NodePtr>& nodes() const override { return nodes_; }
  const std::vector<EdgePtr>& edges() const override { return edges_; }

 private:
  void NotifyGraphChanged();
  template <typename Entry, typename DataOf>
  void CreateEdgesFrom(const std::vector<Entry>& entries, DataOf dataOf);

  std::vector<NodePtr> nodes_;
  std::vector<EdgePtr> edges_;
  std::unordered_map<std::string, NodePtr> m_nodeSet;
  std::unordered_map<std::string, std::unordered_map<std::string, std::vector<EdgePtr>>> m_adjacencySet;
  int32_t m_nextNodeId = 0;
  int32_t m_nextEdgeId = 0;
  std::vector<std::shared_ptr<IGraphEventListener>> m_eventListeners;
};

}  // namespace Home::Story
