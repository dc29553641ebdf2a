// Everything in the engine's maths layer in one include.
#pragma once
#include "engine/math/Color.h"
#include "engine/math/ColorUtility.h"
#include "engine/math/MathPrint.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
