// Stack and queue operations on lists, random and weighted picks, reverse dictionary lookups, two-key dictionaries.
#pragma once
#include <cstdint>
#include <functional>
#include <list>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Random.h"

// Header-only helpers let plain containers act as stacks, queues, weighted lotteries, reverse
// lookups and two-key maps. They work on the caller's container in place and keep no copy of it.
// The integer lottery, the plain pick and the shuffle draw from the engine's random source, while
// the float lottery draws from its own shared generator. Misuse such as popping an empty list is
// reported by exception.
class ListExtension {
 public:
  // A null list is ignored here, whereas the reading methods throw on it.
  template <typename T>
  static void Push(std::vector<T>* list, T item) {
    if (list) list->push_back(std::move(item));
  }
  template <typename T>
  static void Enqueue(std::vector<T>* list, T item) {
    Push(list, std::move(item));
  }
  template <typename T>
  static T Pop(std::vector<T>* list) {
    if (!list || list->empty()) throw std::logic_error("The Stack is empty.");
    T item = std::move(list->back());
    list->pop_back();
    return item;
  }
  // The reference points into the list, so a later push or pop can invalidate it.
  template <typename T>
  static T& StackPeek(std::vector<T>* list) {
    if (!list || list->empty()) throw std::logic_error("The Stack is empty.");
    return list->back();
  }
  template <typename T>
  static T Dequeue(std::vector<T>* list) {
    if (!list || list->empty()) throw std::logic_error("The Queue is empty.");
    T item = std::move(list->front());
    // Erasing the front shifts all remaining items down by one, so the cost grows with the list's
    // length.
    list->erase(list->begin());
    return item;
  }
  template <typename T>
  static T& QueuePeek(std::vector<T>* list) {
    if (!list || list->empty()) throw std::logic_error("The Queue is empty.");
    return list->front();
  }
};

namespace SomeWhere {

class IListExtensions {
 public:
  template <typename T>
  static T& Random(std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("List needs at least one entry to call Random()");
    // A single entry is returned without drawing, which leaves the random sequence where it was.
    if (list.size() == 1) return list[0];
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(list.size())))];
  }

  template <typename T>
  static void Shuffle(std::vector<T>& list) {
    Shuffle(list, 0, static_cast<int32_t>(list.size()));
  }
  // Shuffles the positions from start up to but not including end, going backwards and swapping
  // each with a drawn one.
  template <typename T>
  static void Shuffle(std::vector<T>& list, int32_t start, int32_t end) {
    for (int32_t i = end - 1; i > start;) {
      int32_t j = engine::Random::Range(start, end);
      // The index drops only after a swap, so a redraw serves the same position. Two items from
      // index 0 are exempt, or they would trade places every time.
      if (end >= 3 && j == i) continue;  // draw again for the same position
      std::swap(list[static_cast<size_t>(j)], list[static_cast<size_t>(i)]);
      --i;
    }
  }

  // A weightSum below 1 means "add the weights up here"; a positive one is taken as given and must
  // match the real total.
  template <typename T>
  static int32_t WeightedSelectionIndex(const std::vector<T>& list, int32_t weightSum,
                                        const std::function<int32_t(const T&)>& weight) {
    if (weightSum < 1) {
      weightSum = 0;
      for (const T& e : list) weightSum += weight(e);
    }
    int32_t r = engine::Random::Range(0, weightSum);
    if (list.empty()) throw std::logic_error("Cannot perform selection on an empty collection");
    for (size_t i = 0; i < list.size(); ++i) {
      int32_t w = weight(list[i]);
      // Weights 2, 3, 5 with r = 4: 4 is not below 2, so r becomes 2, which is below 3, and index
      // 1 is returned. An entry of weight 0 is passed over.
      if (r < w) return static_cast<int32_t>(i);
      r -= w;
    }
    // Reached when the draw outlasts the weights, as with a given sum of 12 over a real total of
    // 10 and a draw of 11.
    throw std::invalid_argument("Weighted selection exceeded indexable range. Is your weightSum correct? (weightSum:" +
                                std::to_string(weightSum) + ")");
  }
  template <typename T>
  static int32_t WeightedSelectionIndex(const std::vector<T>& list, float weightSum,
                                        const std::function<float(const T&)>& weight) {
    if (weightSum <= 0) {
      weightSum = 0;
      for (const T& e : list) weightSum += weight(e);
    }
    double r = std::uniform_real_distribution<double>(0.0, 1.0)(SharedRandom()) * weightSum;
    if (list.empty()) throw std::logic_error("Cannot perform selection on an empty collection");
    for (size_t i = 0; i < list.size(); ++i) {
      float w = weight(list[i]);
      // The strict comparison keeps a zero weight from winning even when the draw is exactly 0.
      if (w > r) return static_cast<int32_t>(i);
      r -= w;
    }
    throw std::invalid_argument("Weighted selection exceeded indexable range. Is your weightSum correct? (weightSum)");
  }
  // The type of weightSum chooses the integer or the float draw; the result refers to the entry
  // inside the list.
  template <typename T, typename W>
  static const T& WeightedSelection(const std::vector<T>& list, W weightSum, const std::function<W(const T&)>& weight) {
    return list[static_cast<size_t>(WeightedSelectionIndex(list, weightSum, weight))];
  }

  // The generator of the float-weighted selection; seeded once per run.
  static std::mt19937_64& SharedRandom();
};

}  // namespace SomeWhere

class DictionaryExtensions {
 public:
  // Searches the keys from last to first in the map's own order, so among equal values the last
  // one wins. No match gives a default key, which looks the same as a real key of that value.
  template <typename K, typename V, typename M>
  static K FindKeyByValue(const M& dictionary, const V& value) {
    std::vector<K> keys;
    for (auto& [k, v] : dictionary) keys.push_back(k);
    for (size_t i = keys.size(); i-- > 0;)
      if (dictionary.at(keys[i]) == value) return keys[i];
    return K{};
  }
  // Removes at most one entry, the last match in the map's order, and tells whether there was one.
  template <typename V, typename M>
  static bool RemoveByValue(M& dictionary, const V& value) {
    std::vector<typename M::key_type> keys;
    for (auto& [k, v] : dictionary) keys.push_back(k);
    for (size_t i = keys.size(); i-- > 0;)
      if (dictionary.at(keys[i]) == value) {
        dictionary.erase(keys[i]);
        return true;
      }
    return false;
  }
};

class LinkedListExtensions {
 public:
  template <typename T, typename P>
  static void RemoveAll(std::list<T>& list, P predicate) {
    for (auto it = list.begin(); it != list.end();) {
      // Taken before the erase, which invalidates the current iterator.
      auto next = std::next(it);
      if (predicate(*it)) list.erase(it);
      it = next;
    }
  }
};

template <typename K1, typename K2, typename V>
class MultiKeyDictionary : public std::unordered_map<K1, std::unordered_map<K2, V>> {
 public:
  // Reading a missing first key adds an empty inner map for it; ContainsKey looks up without
  // adding anything.
  std::unordered_map<K2, V>& operator[](const K1& key) { return this->try_emplace(key).first->second; }
  bool ContainsKey(const K1& key1, const K2& key2) const {
    auto it = this->find(key1);
    return it != this->end() && it->second.count(key2) > 0;
  }
};
