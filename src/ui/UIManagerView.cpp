// The window manager as the debug inspector sees it: its stack, its saved window names and its open-window count,
// registered by name so the inspector's host, in a lower layer, finds its instance.
#include "framework/utils/TypeRegistry.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"

template <>
struct Reflection::Describe<UIManager> {
  static void Fill(TypeInfo& t) {
    detail::FillObjectOps<UIManager>(t);
    t.base = &TypeOf<engine::Object>();
    detail::FillInstance<UIManager>(t);
    TypeBuilder<UIManager> b(t);
    b.Property<std::vector<engine::Ref<UIWindow>>>("StackWindows", [](UIManager& m) { return m.StackWindows(); });
    b.Property<std::vector<std::string>>("SavedWindowNames", [](UIManager& m) { return m.SavedWindowNames(); });
    b.Property<int32_t>("CurWindowCount", [](UIManager& m) { return m.GetCurWindowCount(); });
  }
};

namespace {
[[maybe_unused]] const bool registered = Reflection::RegisterType<UIManager>();
}  // namespace
