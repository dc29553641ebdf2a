// Serialised fields by class name: the registry's chain of bases, fields declared beside the members.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/ui/UI.h"
#include "support/EngineTest.h"
#include "support/RegistryChecks.h"

using namespace engine;

namespace {

// Checks which serialised fields a component type name yields, and how those fields are applied to
// built objects. The first tests ask the registry by name and compare ordered lists; the others
// write prefab files under dataDir, load them through Resources, and look at the log or the
// instantiated components. The resource root has to be set before each load.
class ComponentFieldsTest : public engine::testing::EngineTest {};

std::vector<std::string> FieldNames(std::string_view type) {
  std::vector<std::string> names;
  for (const SerializedField* f : Serialization::FieldsOf(type)) names.push_back(f->name);
  return names;
}

TEST_F(ComponentFieldsTest, EveryRegisteredClassReadsTheFieldsOfItsWholeChain) {
  engine::testing::ExpectEveryRegisteredClassReadsItsBasesFields();
}

TEST_F(ComponentFieldsTest, ClassesWithoutFieldsOfTheirOwnGetTheirBasesFieldsBasesFirst) {
  struct Case {
    const char* type;
    std::vector<std::string> expected;
  };
  // The lists are compared element by element, so a field in the wrong place fails just like a
  // missing one. A name nobody registered expects an empty list.
  const Case cases[] = {
      {"Button", {"enabled", "interactable"}},
      {"Image", {"enabled", "color", "raycastTarget", "material", "sprite", "imageType", "fillMethod", "fillAmount",
                 "fillOrigin", "fillClockwise", "preserveAspect"}},
      {"VerticalLayoutGroup", {"enabled", "childAlignment", "spacing", "childForceExpandWidth",
                               "childForceExpandHeight", "childControlWidth", "childControlHeight"}},
      {"RectTransform", {"position", "rotation", "scale", "anchorMin", "anchorMax", "pivot", "sizeDelta",
                         "anchoredPosition"}},
      {"Unknown", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(FieldNames(c.type), c.expected);
  }
}

TEST_F(ComponentFieldsTest, AnInheritedFieldIsCheckedBeforeAnythingIsBuilt) {
  Resources::SetRoot(dataDir);
  // The Button's interactable holds text where a boolean belongs, so the load itself fails and no
  // object is created.
  std::ofstream(dataDir + "/Bad.prefab.json")
      << R"({"components": [{"type": "RectTransform"}, {"type": "Button", "interactable": "yes"}]})";
  EXPECT_FALSE(Resources::Load<Prefab>("Bad"));
  EXPECT_TRUE(LogContains("at /components/1/interactable")) << (log.empty() ? "" : log.front().text);
  EXPECT_TRUE(AllGameObjects(true).empty());
}

TEST_F(ComponentFieldsTest, UIPropertiesAreWrittenThroughTheirSetters) {
  Resources::SetRoot(dataDir);
  // Colour alpha 80 is hexadecimal for 128, which reads back as 128/255, about 0.5. The fillAmount
  // of 1.5 ends as 1.
  std::ofstream(dataDir + "/Bar.prefab.json") << R"({"components": [
      {"type": "RectTransform", "sizeDelta": [200, 40]},
      {"type": "Image", "imageType": 3, "fillAmount": 1.5, "color": "#FF000080"},
      {"type": "Toggle", "interactable": false}]})";
  auto prefab = Resources::Load<Prefab>("Bar");
  ASSERT_TRUE(prefab);
  auto go = Instantiate(prefab);
  ASSERT_TRUE(go);
  auto image = go->GetComponent<Image>();
  EXPECT_EQ(image->type, Image::Type::Filled);
  EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);  // the setter clamps
  EXPECT_FLOAT_EQ(image->color().a, 128.0f / 255.0f);
  EXPECT_FALSE(go->GetComponent<Toggle>()->interactable());
  // With no parent to stretch against, the width is just the 200 of sizeDelta.
  EXPECT_FLOAT_EQ(go->GetComponent<RectTransform>()->rect().width, 200.0f);
}

}  // namespace
