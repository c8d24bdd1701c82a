// The F1 panel callbacks of the panels (ui/helpcallbacks.cpp).
#pragma once

// Registers each panel's F1 callback under the name its panel file gives.
void registerHelpCallbacks();
