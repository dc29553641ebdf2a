// Member tables of the particle-system variants and the codec of a whole particle system.
#include "home/view/ParticleSystemVariants.h"

#include <stdexcept>

#include "engine/assets/Material.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "sdk/asset/ResourcesManager.h"

namespace Home::Core {

namespace {
// Limit for BindMember's last argument, given to maxParticles below; zero passes and -1 fails.
bool NotNegative(const int32_t& v) { return v >= 0; }
// Stricter limit for the two tile counts: 1 passes, 0 fails.
bool AtLeastOne(const int32_t& v) { return v >= 1; }
}  // namespace

// Makes one table entry, so the member needs the same name in the variant class and in its Target,
// or the expansion does not compile. It relies on an alias called Self being in scope where the
// list is expanded. The trailing comma is legal because the entries land in a braced list.
#define HV_VARIANT_BIND(type, name) BindMember<Self, Self::Target, type>(#name, &Self::name, &Self::Target::name),
// Defines Members() for a class declared by HV_VARIANT_CLASS. The table is a function-local
// static, so it is built once, on the first call, and later calls return the same vector. Entries
// keep the order of the X list.
#define HV_VARIANT_MEMBERS(Class, LIST)                                                \
  const std::vector<VariantMemberBinding<Class, Class::Target>>& Class::Members() {    \
    using Self = Class;                                                                \
    static const std::vector<VariantMemberBinding<Class, Class::Target>> members = {   \
        LIST(HV_VARIANT_BIND)};                                                        \
    return members;                                                                    \
  }

// Each line must pass the list its class was declared with. A name the class lacks stops the
// build, but a field left out of the list given here would simply get no table entry.
// PSMainVariant and PSTextureSheetAnimationVariant are left out because their tables are written
// by hand below.
HV_VARIANT_MEMBERS(PSCommonVariant, HV_PS_COMMON)
HV_VARIANT_MEMBERS(PSEmissionVariant, HV_PS_EMISSION)
HV_VARIANT_MEMBERS(PSShapeVariant, HV_PS_SHAPE)
HV_VARIANT_MEMBERS(PSVelocityOverLifetimeVariant, HV_PS_VELOCITY)
HV_VARIANT_MEMBERS(PSLimitVelocityOverLifetimeVariant, HV_PS_LIMIT_VELOCITY)
HV_VARIANT_MEMBERS(PSForceOverLifetimeVariant, HV_PS_FORCE)
HV_VARIANT_MEMBERS(PSColorOverLifetimeVariant, HV_PS_COLOR)
HV_VARIANT_MEMBERS(PSSizeOverLifetimeVariant, HV_PS_SIZE)
HV_VARIANT_MEMBERS(PSSizeBySpeedVariant, HV_PS_SIZE_BY_SPEED)
HV_VARIANT_MEMBERS(PSRotationOverLifetimeVariant, HV_PS_ROTATION)
HV_VARIANT_MEMBERS(PSRendererVariant, HV_PS_RENDERER)

// The particle count and the tile counts have limits of their own.
const std::vector<VariantMemberBinding<PSMainVariant, engine::MainModule>>& PSMainVariant::Members() {
  using Self = PSMainVariant;
  // The lambda runs once, at the first call, so the table can be edited before it becomes const.
  static const std::vector<VariantMemberBinding<Self, Self::Target>> members = [] {
    // Starts from the ordinary bindings of the whole list, which keeps the hand-written part down
    // to the one entry that differs.
    std::vector<VariantMemberBinding<Self, Self::Target>> list = {HV_PS_MAIN(HV_VARIANT_BIND)};
    // Walks by reference so the assignment replaces the entry in place and its position in the
    // table stays the same. The name is wrapped in std::string to compare the text and not the
    // pointers.
    for (auto& m : list)
      if (std::string(m.name) == "maxParticles")
        m = BindMember<Self, Self::Target, int32_t>("maxParticles", &Self::maxParticles, &Self::Target::maxParticles,
                                                    &NotNegative);
    return list;
  }();
  return members;
}

// Follows the pattern of PSMainVariant::Members(), with two entries rebound so that each tile
// count carries the AtLeastOne limit.
const std::vector<VariantMemberBinding<PSTextureSheetAnimationVariant, engine::TextureSheetAnimationModule>>&
PSTextureSheetAnimationVariant::Members() {
  using Self = PSTextureSheetAnimationVariant;
  static const std::vector<VariantMemberBinding<Self, Self::Target>> members = [] {
    std::vector<VariantMemberBinding<Self, Self::Target>> list = {HV_PS_TEXTURE_SHEET(HV_VARIANT_BIND)};
    for (auto& m : list) {
      // The two tests are independent: an entry just rebound as numTilesX keeps that name, so the
      // next test does not match it.
      if (std::string(m.name) == "numTilesX")
        m = BindMember<Self, Self::Target, int32_t>("numTilesX", &Self::numTilesX, &Self::Target::numTilesX, &AtLeastOne);
      if (std::string(m.name) == "numTilesY")
        m = BindMember<Self, Self::Target, int32_t>("numTilesY", &Self::numTilesY, &Self::Target::numTilesY, &AtLeastOne);
    }
    return list;
  }();
  return members;
}

// ---- bursts and materials

void PSBurst::Parse(const engine::Burst& burst) {
  // Overwrites all five fields, so nothing from an earlier use of the record remains.
  time = burst.time;
  count = burst.count;
  cycleCount = burst.cycleCount;
  repeatInterval = burst.repeatInterval;
  probability = burst.probability;
}

engine::Burst PSBurst::Coverto() const {
  // The reverse of Parse. It starts from a default engine burst, so whatever Parse does not carry
  // has the engine's default.
  engine::Burst burst;
  burst.time = time;
  burst.count = count;
  burst.cycleCount = cycleCount;
  burst.repeatInterval = repeatInterval;
  burst.probability = probability;
  return burst;
}

// Goes through the engine burst so that bursts are written by the same VariantJson::Write that the
// matching Read understands.
VariantJson::Json PSBurst::ToJson() const { return VariantJson::Write(Coverto()); }

// Compares only the burst lists and touches only use_bursts and bursts. If either system is null
// the record stays exactly as it was. The flag is raised here but never lowered, so start from a
// fresh object, as Serialize does.
void PSSpecialVariant::Variants(const engine::ParticleSystem* source, const engine::ParticleSystem* change) {
  if (!source || !change) return;
  const auto& from = source->emission.bursts;
  const auto& to = change->emission.bursts;
  bursts.clear();
  // Needed for a list that got shorter, which the loop cannot notice: with 3 bursts before and 0
  // after, the loop never runs, yet the flag is set and the empty list becomes the recorded
  // change.
  if (from.size() != to.size()) use_bursts = true;
  for (size_t i = 0; i < to.size(); ++i) {
    // Reached when the new list is longer and the shared part is equal: going from 2 bursts to 3,
    // indexes 0 and 1 are compared and index 2 stops here, before from[2] would be read out of
    // bounds.
    if (i >= from.size()) {
      use_bursts = true;
      break;
    }
    PSBurst a, b;
    a.Parse(from[i]);
    b.Parse(to[i]);
    // Equality is judged on the written form, so a difference that the JSON does not carry, such
    // as constantMax of a count in Constant mode, does not count as a change.
    if (a.ToJson() != b.ToJson()) {
      use_bursts = true;
      break;
    }
  }
  // One differing burst records the whole new list, because Cover replaces the list as a whole and
  // does not patch single entries.
  if (use_bursts)
    for (const auto& burst : to) {
      PSBurst copy;
      copy.Parse(burst);
      bursts.push_back(copy);
    }
}

namespace {
// A material of the room's folder by name, through the resource manager (a downloaded bundle's copy first);
// empty when none loads.
std::string LoadMaterial(const std::string& name) {
  auto material = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Material>(
      "RoomRes/Materials/" + name);
  // Material slots hold names, so the loaded object only proves that the material exists.
  return material ? name : std::string();
}

// Without the flag the slot is untouched. With the flag an empty name clears it, in play or not. A
// real name takes effect only in play, and there a material that fails to load leaves the slot
// empty and not at its old value.
void CoverMaterial(bool use, const std::string& name, std::string& slot) {
  if (!use) return;
  if (name.empty())
    slot.clear();
  else if (engine::Application::isPlaying())  // outside play an authoring tool keeps what it has
    slot = LoadMaterial(name);
}
}  // namespace

void PSSpecialVariant::Cover(engine::ParticleSystem* dest) const {
  if (!dest) return;
  // The flag decides, not the length of the list: a set flag with no bursts removes all bursts
  // from dest.
  if (use_bursts) {
    std::vector<engine::Burst> list;
    list.reserve(bursts.size());
    for (const auto& burst : bursts) list.push_back(burst.Coverto());
    dest->emission.SetBursts(std::move(list));
  }
  auto* renderer = dest->renderer();
  CoverMaterial(use_shareMaterial, shareMaterial, renderer->sharedMaterial);
  CoverMaterial(use_trailMaterial, trailMaterial, renderer->trailMaterial);
}

// Writes all six entries whatever the flags say. The result is text because Serialize stores this
// record as a string inside the outer JSON object.
std::string PSSpecialVariant::ToJsonText() const {
  // Made an array explicitly so that an empty list is written as [] and not as null, which
  // FromJsonText would refuse.
  VariantJson::Json list = VariantJson::Json::array();
  for (const auto& burst : bursts) list.push_back(burst.ToJson());
  VariantJson::Json j{{"use_bursts", use_bursts},           {"bursts", list},
                      {"use_shareMaterial", use_shareMaterial}, {"shareMaterial", shareMaterial},
                      {"use_trailMaterial", use_trailMaterial}, {"trailMaterial", trailMaterial}};
  return j.dump();
}

PSSpecialVariant PSSpecialVariant::FromJsonText(const std::string& text) {
  auto j = VariantJson::ParseOrdered(text);
  if (!j.is_object()) throw std::invalid_argument("the special variant must be a JSON object");
  // Entries absent from the text keep the defaults of this fresh record, so an empty object gives
  // a record without changes.
  PSSpecialVariant v;
  auto flag = [&](const char* name, bool& out) {
    auto it = j.find(name);
    if (it == j.end()) return;
    if (!it->is_boolean()) throw std::invalid_argument(std::string("special variant: \"") + name + "\" must be a flag");
    out = it->get<bool>();
  };
  auto text_ = [&](const char* name, std::string& out) {
    auto it = j.find(name);
    if (it == j.end()) return;
    if (!it->is_string()) throw std::invalid_argument(std::string("special variant: \"") + name + "\" must be text");
    out = it->get<std::string>();
  };
  flag("use_bursts", v.use_bursts);
  flag("use_shareMaterial", v.use_shareMaterial);
  flag("use_trailMaterial", v.use_trailMaterial);
  text_("shareMaterial", v.shareMaterial);
  text_("trailMaterial", v.trailMaterial);
  if (auto it = j.find("bursts"); it != j.end()) {
    if (!it->is_array()) throw std::invalid_argument("special variant: \"bursts\" must be a list");
    for (const auto& element : *it) {
      // Each burst is read over a default engine burst, so a missing key takes the engine's
      // default and not the zero of PSBurst.
      engine::Burst burst;
      VariantJson::Read(element, burst);
      PSBurst b;
      b.Parse(burst);
      v.bursts.push_back(b);
    }
  }
  return v;
}

// ---- the whole particle system

namespace {

// Adds a group to the output only when some member differs, so a missing group means no
// difference. The Variant type must be named at the call, since it cannot be deduced from its
// nested Target.
template <typename Variant>
void CaptureGroup(VariantJson::Json& out, const typename Variant::Target& source, const typename Variant::Target& change) {
  Variant variant;
  VariantUtils::Variants(variant, source, change);
  if (!VariantUtils::HasChange(variant)) return;
  VariantJson::Json group = VariantJson::Json::object();
  VariantUtils::Serialize(group, variant);
  out[Variant::kName] = std::move(group);
}

// Decodes into a temporary variant first and covers dest afterwards, so a value that throws while
// being decoded leaves dest as it was.
template <typename Variant>
void ApplyGroup(const VariantJson::Json& value, typename Variant::Target& dest) {
  Variant variant;
  VariantUtils::Deserialize(variant, value);
  VariantUtils::Cover(variant, dest);
}

// Pairs a group's JSON name with the function that applies it, so modules of different types fit
// in one table.
struct Group {
  const char* name;
  void (*apply)(engine::ParticleSystem&, const VariantJson::Json&);
};

// The lambda captures nothing, which is what lets it convert to the plain function pointer in
// Group.
#define HV_PS_GROUP(Class, member) \
  Group { Class::kName, [](engine::ParticleSystem& ps, const VariantJson::Json& v) { ApplyGroup<Class>(v, ps.member); } }

// Holds the eleven groups whose target is a direct member of the particle system. The common and
// renderer groups have other targets and are handled in Deserialize itself. A new module needs a
// row here to be applied and a CaptureGroup call in Serialize to be recorded.
const Group kGroups[] = {
    HV_PS_GROUP(PSMainVariant, main),
    HV_PS_GROUP(PSEmissionVariant, emission),
    HV_PS_GROUP(PSShapeVariant, shape),
    HV_PS_GROUP(PSVelocityOverLifetimeVariant, velocityOverLifetime),
    HV_PS_GROUP(PSLimitVelocityOverLifetimeVariant, limitVelocityOverLifetime),
    HV_PS_GROUP(PSForceOverLifetimeVariant, forceOverLifetime),
    HV_PS_GROUP(PSColorOverLifetimeVariant, colorOverLifetime),
    HV_PS_GROUP(PSSizeOverLifetimeVariant, sizeOverLifetime),
    HV_PS_GROUP(PSSizeBySpeedVariant, sizeBySpeed),
    HV_PS_GROUP(PSRotationOverLifetimeVariant, rotationOverLifetime),
    HV_PS_GROUP(PSTextureSheetAnimationVariant, textureSheetAnimation),
};

}  // namespace

std::string ParticleSystemVariantUtils::Serialize(engine::ParticleSystem& source, engine::ParticleSystem& change) {
  VariantJson::Json out = VariantJson::Json::object();
  PSSpecialVariant special;
  special.Variants(&source, &change);
  // PSSpecialVariant has no kName, so the key is spelled out here and again in Deserialize; the
  // two must stay the same.
  if (special.HasChange()) out["Home.Core.PSSpecialVariant"] = special.ToJsonText();

  PSCommonVariant common;
  VariantUtils::Variants(common, source, change);
  // Has to stand between the comparison and HasChange. If only the seed differs, say 7 against 9,
  // and change picks seeds automatically, the group ends up without changes and is left out. This
  // step is also why the common group does not go through CaptureGroup.
  if (change.useAutoRandomSeed) common.randomSeed.use = false;  // an automatic seed is never recorded
  if (VariantUtils::HasChange(common)) {
    VariantJson::Json group = VariantJson::Json::object();
    VariantUtils::Serialize(group, common);
    out[PSCommonVariant::kName] = std::move(group);
  }

  CaptureGroup<PSMainVariant>(out, source.main, change.main);
  CaptureGroup<PSEmissionVariant>(out, source.emission, change.emission);
  CaptureGroup<PSShapeVariant>(out, source.shape, change.shape);
  CaptureGroup<PSVelocityOverLifetimeVariant>(out, source.velocityOverLifetime, change.velocityOverLifetime);
  CaptureGroup<PSLimitVelocityOverLifetimeVariant>(out, source.limitVelocityOverLifetime,
                                                   change.limitVelocityOverLifetime);
  CaptureGroup<PSForceOverLifetimeVariant>(out, source.forceOverLifetime, change.forceOverLifetime);
  CaptureGroup<PSColorOverLifetimeVariant>(out, source.colorOverLifetime, change.colorOverLifetime);
  CaptureGroup<PSSizeOverLifetimeVariant>(out, source.sizeOverLifetime, change.sizeOverLifetime);
  CaptureGroup<PSSizeBySpeedVariant>(out, source.sizeBySpeed, change.sizeBySpeed);
  CaptureGroup<PSRotationOverLifetimeVariant>(out, source.rotationOverLifetime, change.rotationOverLifetime);
  CaptureGroup<PSTextureSheetAnimationVariant>(out, source.textureSheetAnimation, change.textureSheetAnimation);
  CaptureGroup<PSRendererVariant>(out, *source.renderer(), *change.renderer());
  return out.dump();
}

void ParticleSystemVariantUtils::Deserialize(engine::ParticleSystem& dest, const VariantJson::Json& json) {
  if (!json.is_object()) throw std::invalid_argument("a particle-system variant must be a JSON object");
  for (auto it = json.begin(); it != json.end(); ++it) {
    const std::string& name = it.key();
    if (name == "Home.Core.PSSpecialVariant") {
      if (!it->is_string()) throw std::invalid_argument("Home.Core.PSSpecialVariant must hold its record as text");
      // The record is parsed completely before Cover runs, so an unreadable one changes nothing in
      // dest, while groups applied earlier remain.
      PSSpecialVariant::FromJsonText(it->get<std::string>()).Cover(&dest);
    } else if (name == PSCommonVariant::kName) {
      ApplyGroup<PSCommonVariant>(*it, dest);
    } else if (name == PSRendererVariant::kName) {
      ApplyGroup<PSRendererVariant>(*it, *dest.renderer());
    } else {
      // A name that matches no row falls out of the loop without effect, which is how unknown
      // groups are skipped.
      for (const auto& group : kGroups)
        if (name == group.name) {
          group.apply(dest, *it);
          break;
        }
    }
  }
}

}  // namespace Home::Core
