// An invisible area that only blocks or catches touches; it draws nothing.
#pragma once
#include "engine/ui/Graphic.h"

class QLEmptyRaycast : public engine::Graphic {};
