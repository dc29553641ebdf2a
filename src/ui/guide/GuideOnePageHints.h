// The one-page guide hint windows: a single page behind the Next button, no layout fixes of their own.
#pragma once
#include "ui/guide/GuidePagedHint.h"

class GuideGameHint2Controller : public GuidePagedHint<1> {};
class GuideGameHint3Controller : public GuidePagedHint<1> {};
class GuideGameHint4Controller : public GuidePagedHint<1> {};
class GuideGameHint5Controller : public GuidePagedHint<1> {};
class GuideGameHint6Controller : public GuidePagedHint<1> {};
class GuideGameHint7Controller : public GuidePagedHint<1> {};
class GuideGameHint8Controller : public GuidePagedHint<1> {};
class GuideGameHint9Controller : public GuidePagedHint<1> {};
class GuideSelectUIController : public GuidePagedHint<1> {};
