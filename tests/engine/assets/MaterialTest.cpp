// Shader registry by name and material property bags: defaults from the shader, copies, keywords, ids.
#include "engine/assets/Material.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Application.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class MaterialTest : public engine::testing::EngineTest {};

TEST_F(MaterialTest, ShaderFindKnowsBuiltInsAndRegisteredNames) {
  for (const char* name : {"UI/Default", "Sprites/Default", "Unlit/Texture"}) {
    auto shader = Shader::Find(name);
    ASSERT_TRUE(shader) << name;
    EXPECT_EQ(shader->name, name);
    EXPECT_EQ(Shader::Find(name), shader);  // shared
  }
  EXPECT_EQ(Shader::Find("ui/default"), nullptr);
  EXPECT_EQ(Shader::Find("UI/TutorialCircleMask"), nullptr);

  auto mask = Shader::Register("UI/TutorialCircleMask", 3000, {{"_Center", Vector4()}, {"_Silder", 0.5f}});
  EXPECT_EQ(Shader::Find("UI/TutorialCircleMask"), mask);
  EXPECT_EQ(Shader::Register("UI/TutorialCircleMask"), mask);  // registering again keeps the first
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
  EXPECT_FALSE(mat.HasProperty("_Center"));
  EXPECT_EQ(mat.GetVector("_Center"), Vector4());

  mat.SetVector("_Center", Vector4(3, 4, 0, 0));
  mat.SetFloat("_Silder", 2.5f);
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
  EXPECT_EQ(mat.GetTexture("_Center"), nullptr);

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
  source.EnableKeyword("A_FIRST");
  source.SetRenderQueue(3100);

  Material copy(source);
  EXPECT_EQ(copy.shader, source.shader);
  EXPECT_EQ(copy.name, "Mask");
  EXPECT_EQ(copy.renderQueue(), 3100);
  EXPECT_TRUE(copy.IsKeywordEnabled("UI_CLIP_RECT"));
  EXPECT_EQ(copy.shaderKeywords(), (std::vector<std::string>{"A_FIRST", "UI_CLIP_RECT"}));
  copy.SetFloat("_Stencil", 2);
  copy.DisableKeyword("A_FIRST");
  EXPECT_FLOAT_EQ(source.GetFloat("_Stencil"), 1.0f);
  EXPECT_TRUE(source.IsKeywordEnabled("A_FIRST"));

  Material other(Shader::Find("Unlit/Texture"));
  other.CopyPropertiesFromMaterial(source);
  EXPECT_EQ(other.shader->name, "Unlit/Texture");
  EXPECT_FLOAT_EQ(other.GetFloat("_Stencil"), 1.0f);
  EXPECT_EQ(other.renderQueue(), 2000);
  EXPECT_THROW(Material(nullptr), std::invalid_argument);
}

}  // namespace
