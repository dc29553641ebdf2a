// Checks over every registered component class: its chain of bases and the fields documents read for it.
#pragma once
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeindex>

#include "engine/assets/Serialization.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine::testing {

// A document is checked with the fields of the class's registered chain and bound with those a live
// instance has: a chain that stops early or skips a base with fields makes the two differ.
inline void ExpectEveryRegisteredClassReadsItsBasesFields() {
  for (const std::string& name : ComponentRegistry::Names()) {
    SCOPED_TRACE(name);
    auto type = ComponentRegistry::TypeOf(name);
    ASSERT_TRUE(type);
    std::type_index root = *type;
    for (auto t = type; t; t = ComponentRegistry::BaseOf(*t)) root = *t;
    EXPECT_EQ(root, std::type_index(typeid(Component))) << "the chain stops at " << root.name();

    auto holder = GameObject::Create("Holder");
    holder->SetActive(false);  // nothing wakes
    Component* live = holder->AddComponent(name);
    ASSERT_NE(live, nullptr);
    auto byName = Serialization::FieldsOf(name);
    auto byInstance = Serialization::FieldsOf(*live);
    EXPECT_EQ(std::set<const SerializedField*>(byName.begin(), byName.end()),
              std::set<const SerializedField*>(byInstance.begin(), byInstance.end()));
    DestroyImmediate(holder);
  }
}

}  // namespace engine::testing
