// Registers the one-page guide hint windows, so that "Story/<name>" opens them.
#include "ui/guide/GuideOnePageHints.h"

#include "engine/core/ComponentRegistry.h"

// Enters the nine one-page hint classes in the component registry together with UIWindow. A class
// added to the header needs its own line here too; the paging comes from GuidePagedHint<1>, which
// starts a one-page sequence on opening.
ENGINE_REGISTER_COMPONENT(GuideGameHint2Controller, UIWindow);
ENGINE_REGISTER_COMPONENT(GuideGameHint3Controller, UIWindow);
ENGINE_REGISTER_COMPONENT(GuideGameHint4Controller, UIWindow);
ENGINE_REGISTER_COMPONENT(GuideGameHint5Controller, UIWindow);
ENGINE_REGISTER_COMPONENT(GuideGameHint6Controller, UIWindow);
ENGINE_REGISTER_COMPONENT(GuideGameHint7Controller, UIWindow);
ENGINE_REGISTER_COMPONENT(GuideGameHint8Controller, UIWindow);
ENGINE_REGISTER_COMPONENT(GuideGameHint9Controller, UIWindow);
ENGINE_REGISTER_COMPONENT(GuideSelectUIController, UIWindow);
