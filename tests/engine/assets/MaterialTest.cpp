// Shader registry by name and material property bags: defaults from the shader, copies, keywords, ids, and
// material files.
#include <filesystem>
#include <fstream>

#include "engine/assets/Material.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Application.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Exercises shader lookup by name, the property values a material holds over its shader's
// defaults, and the reading of material files. The in-memory tests build a Material on a
// registered or built-in shader and read values back by name or id. The file tests go through
// Write, which sets the resource root, then load by path and inspect either the material or the
// single error in the log. A shader named in a file must be registered before the load.
class MaterialTest : public engine::testing::EngineTest {
 protected:
  // A material file under a fresh resource folder.
  void Write(const std::string& name, const std::string& text) {
    const std::string root = dataDir + "/res";
    std::filesystem::create_directories(root + "/Materials");
    Resources::SetRoot(root);
    std::ofstream(root + "/Materials/" + name + ".mat.json", std::ios::binary | std::ios::trunc) << text;
    // Refresh comes last, once the text is on disk, so that the next load finds this file.
    Resources::Refresh();
  }
};

TEST_F(MaterialTest, ShaderFindKnowsBuiltInsAndRegisteredNames) {
  for (const char* name : {"UI/Default", "Sprites/Default", "Unlit/Texture"}) {
    auto shader = Shader::Find(name);
    ASSERT_TRUE(shader) << name;
    EXPECT_EQ(shader->name, name);
    EXPECT_EQ(Shader::Find(name), shader);  // shared
  }
  // Names are matched with their case, so a lower-case spelling finds nothing.
  EXPECT_EQ(Shader::Find("ui/default"), nullptr);
  EXPECT_EQ(Shader::Find("UI/TutorialCircleMask"), nullptr);

  // The second Register call below passes neither queue nor defaults, yet returns this same
  // shader, so a repeated registration cannot replace the first.
  auto mask = Shader::Register("UI/TutorialCircleMask", 3000, {{"_Center", Vector4()}, {"_Silder", 0.5f}});
  EXPECT_EQ(Shader::Find("UI/TutorialCircleMask"), mask);
  EXPECT_EQ(Shader::Register("UI/TutorialCircleMask"), mask);  // registering again keeps the first
  // The reset drops shaders registered by name but leaves the built-in ones in place.
  Application::ResetForTests();
  EXPECT_EQ(Shader::Find("UI/TutorialCircleMask"), nullptr);
  EXPECT_TRUE(Shader::Find("UI/Default"));
}

TEST_F(MaterialTest, PropertiesReadTheMaterialThenTheShaderDefault) {
  auto shader = Shader::Register("Test/Mask", 3000, {{"_Silder", 0.5f}, {"_Color", Vector4(1, 1, 1, 1)}});
  Material mat(shader);
  EXPECT_TRUE(mat.HasProperty("_Silder"));
  EXPECT_FLOAT_EQ(mat.GetFloat("_Silder"), 0.5f);
  EXPECT_EQ(mat.color(), Color::white());
  // A property that neither the material nor the shader knows is reported as absent, and still
  // reads as a zero vector instead of failing.
  EXPECT_FALSE(mat.HasProperty("_Center"));
  EXPECT_EQ(mat.GetVector("_Center"), Vector4());

  mat.SetVector("_Center", Vector4(3, 4, 0, 0));
  mat.SetFloat("_Silder", 2.5f);
  // Integers and floats share one number: 3 set as an integer reads back as 3 and as 3.0f.
  mat.SetInt("_Stencil", 3);
  mat.SetColor(Color(0.5f, 0.25f, 0, 1));
  EXPECT_TRUE(mat.HasProperty("_Center"));
  EXPECT_EQ(mat.GetVector("_Center"), Vector4(3, 4, 0, 0));
  EXPECT_FLOAT_EQ(mat.GetFloat("_Silder"), 2.5f);
  EXPECT_EQ(mat.GetInt("_Stencil"), 3);
  EXPECT_FLOAT_EQ(mat.GetFloat("_Stencil"), 3.0f);
  EXPECT_EQ(mat.GetVector("_Color"), Vector4(0.5f, 0.25f, 0, 1));  // colours and vectors share storage
  EXPECT_FLOAT_EQ(mat.GetFloat("_Center"), 0.0f);                 // another kind reads as zero

  auto tex = std::make_shared<Texture2D>(2, 2);
  mat.SetMainTexture(tex);
  EXPECT_EQ(mat.mainTexture(), tex);
  // _Center holds a vector, so asking for it as a texture gives null.
  EXPECT_EQ(mat.GetTexture("_Center"), nullptr);

  // The same name gives the same id each time, and different names differ. A value set through the
  // id is then read by name, so both reach one slot.
  int32_t id = Shader::PropertyToID("_Silder");
  EXPECT_EQ(Shader::PropertyToID("_Silder"), id);
  EXPECT_NE(Shader::PropertyToID("_Gradient"), id);
  mat.SetFloat(id, 7.0f);
  EXPECT_FLOAT_EQ(mat.GetFloat("_Silder"), 7.0f);
  EXPECT_FALSE(mat.HasProperty(0));
}

TEST_F(MaterialTest, CopiesAreIndependentAndKeepKeywordsAndQueue) {
  Material source(Shader::Find("UI/Default"));
  EXPECT_EQ(source.renderQueue(), 3000);
  source.name = "Mask";
  source.SetFloat("_Stencil", 1);
  source.EnableKeyword("UI_CLIP_RECT");
  // Enabled second but listed first below: shaderKeywords gives the names sorted, whatever order
  // they were enabled in.
  source.EnableKeyword("A_FIRST");
  source.SetRenderQueue(3100);

  Material copy(source);
  EXPECT_EQ(copy.shader, source.shader);
  EXPECT_EQ(copy.name, "Mask");
  EXPECT_EQ(copy.renderQueue(), 3100);
  EXPECT_TRUE(copy.IsKeywordEnabled("UI_CLIP_RECT"));
  EXPECT_EQ(copy.shaderKeywords(), (std::vector<std::string>{"A_FIRST", "UI_CLIP_RECT"}));
  // Changing the copy must leave the source alone: its _Stencil stays 1 and A_FIRST stays enabled.
  copy.SetFloat("_Stencil", 2);
  copy.DisableKeyword("A_FIRST");
  EXPECT_FLOAT_EQ(source.GetFloat("_Stencil"), 1.0f);
  EXPECT_TRUE(source.IsKeywordEnabled("A_FIRST"));

  Material other(Shader::Find("Unlit/Texture"));
  // Copying properties moves the values but neither the shader nor the queue: _Stencil arrives as
  // 1, while the queue stays at 2000 and does not become the source's 3100.
  other.CopyPropertiesFromMaterial(source);
  EXPECT_EQ(other.shader->name, "Unlit/Texture");
  EXPECT_FLOAT_EQ(other.GetFloat("_Stencil"), 1.0f);
  EXPECT_EQ(other.renderQueue(), 2000);
  // A material cannot exist without a shader, so the constructor throws on null.
  EXPECT_THROW(Material(nullptr), std::invalid_argument);
}

TEST_F(MaterialTest, AMaterialFileGivesItsShaderQueueColourAndProperties) {
  // Registered first because the file refers to the shader by name, and an unknown name gets the
  // file refused.
  Shader::Register("Particles/Additive", 3000, {{"_Glow", 0.5f}});
  Write("Glow", R"({"shader": "Particles/Additive", "renderQueue": 3100, "color": [1, 0.5, 0],
                    "properties": {"_Glow": 2, "_Offset": [1, 2], "_Tint": [0.1, 0.2, 0.3, 0.4]}})");
  auto glow = Resources::Load<Material>("Materials/Glow");
  ASSERT_TRUE(glow);
  EXPECT_EQ(glow->name, "Glow");
  EXPECT_EQ(glow->shader, Shader::Find("Particles/Additive"));
  EXPECT_EQ(glow->renderQueue(), 3100);
  EXPECT_EQ(glow->color(), Color(1, 0.5f, 0, 1));  // alpha one when left out
  EXPECT_FLOAT_EQ(glow->GetFloat("_Glow"), 2.0f);
  // A short property vector is filled up with zeros, so [1, 2] becomes (1, 2, 0, 0), unlike the
  // colour above, whose missing alpha becomes one.
  EXPECT_EQ(glow->GetVector("_Offset"), Vector4(1, 2, 0, 0));
  EXPECT_EQ(glow->GetVector("_Tint"), Vector4(0.1f, 0.2f, 0.3f, 0.4f));

  // An empty object is a valid material: each member is optional, and shader and queue fall back
  // to defaults.
  Write("Plain", "{}");
  auto plain = Resources::Load<Material>("Materials/Plain");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->shader, Shader::Find("Sprites/Default"));
  EXPECT_EQ(plain->renderQueue(), 3000);  // the shader's
  EXPECT_EQ(CountLog(LogType::Error), 0u);
}

TEST_F(MaterialTest, AMalformedOrOversizedMaterialFileIsRefusedWithOneLineNamingItAndWhy) {
  struct Case {
    const char* name;
    std::string text;
    const char* why;
  };
  std::string many = R"({"properties": {)";
  // The loop runs up to and including the limit, so it writes one property too many: with a limit
  // of 256, _P0 to _P256 make 257. The first entry gets no leading comma, which keeps the text
  // valid JSON.
  for (size_t i = 0; i <= Material::kMaxProperties; ++i) many += (i ? ",\"_P" : "\"_P") + std::to_string(i) + "\": 1";
  many += "}}";
  // Each text has one fault, so the reason in the log can be tied to it. Oversized is valid JSON
  // padded with spaces past the limit, which leaves its size as the sole ground for refusal.
  const std::vector<Case> cases = {
      {"Truncated", R"({"shader": )", "not valid JSON"},
      {"NotAnObject", "[1, 2]", "a material is a JSON object"},
      {"UnknownShader", R"({"shader": "Custom/Missing"})", "no shader is named \"Custom/Missing\""},
      {"ShaderNotText", R"({"shader": 3})", "\"shader\" is not a name"},
      {"UnknownMember", R"({"colour": [1, 1, 1]})", "unknown member \"colour\""},
      {"QueueFraction", R"({"renderQueue": 1.5})", "\"renderQueue\" is not a whole number"},
      {"QueueTooHigh", R"({"renderQueue": 99999})", "\"renderQueue\" is not a whole number"},
      {"ShortColour", R"({"color": [1, 1]})", "\"color\" needs 3 to 4 numbers"},
      {"ColourText", R"({"color": [1, "1", 1]})", "\"color\" is not a number"},
      {"HugeNumber", R"({"properties": {"_Glow": 1e300}})", "property \"_Glow\" is out of range"},
      {"LongVector", R"({"properties": {"_V": [1, 2, 3, 4, 5]}})", "property \"_V\" needs 2 to 4 numbers"},
      {"PropertyText", R"({"properties": {"_Glow": "bright"}})", "property \"_Glow\" is not a number"},
      {"NamelessProperty", R"({"properties": {"": 1}})", "a property has no name"},
      {"PropertiesList", R"({"properties": [1]})", "\"properties\" is not a JSON object"},
      {"ManyProperties", many, "more than 256 properties"},
      {"Oversized", "{\"properties\": {}}" + std::string(Material::kMaxFileBytes, ' '), "larger than 65536 bytes"},
  };
  for (const auto& c : cases) {
    Write(c.name, c.text);
    // Cleared for each case, so the count and log[0] below belong to this file alone.
    log.clear();
    EXPECT_FALSE(Resources::Load<Material>(std::string("Materials/") + c.name)) << c.name;
    // ASSERT and not EXPECT, because the next lines index log[0], which an empty log does not
    // have.
    ASSERT_EQ(CountLog(LogType::Error), 1u) << c.name;
    EXPECT_NE(log[0].text.find(std::string("Materials/") + c.name), std::string::npos) << log[0].text;
    EXPECT_NE(log[0].text.find(c.why), std::string::npos) << c.name << ": " << log[0].text;
  }
}

}  // namespace
