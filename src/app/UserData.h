// The player's wallet: every resource by its id. The wallet's operations come with it; this holds its place
// in the start-up order.
#pragma once
#include "framework/core/SubSystem.h"

class UserData : public Framework::GlobalSystem<UserData> {};
