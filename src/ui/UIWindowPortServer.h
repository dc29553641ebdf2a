// The window manager's answers to the window requests of the models below it (opened, on close, notices).
#pragma once
#include "framework/core/WindowPort.h"

Framework::WindowPort::Server UIWindowPortServer();
