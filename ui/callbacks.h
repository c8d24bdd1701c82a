// Callbacks are named in the panel files and found by name when a panel is
// loaded, so each must be registered before its panel loads. Every module
// of this layer adds its callbacks to registerUiCallbacks; start-up (and
// every UI test) calls it once before loading panels.
#pragma once

void registerUiCallbacks();
