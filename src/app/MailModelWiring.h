// Hands the mailbox what it needs of the home tables, the ad table and the window manager.
#pragma once

void WireMailModel();
