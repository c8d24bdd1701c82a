#pragma once
// stands for the window layer's internals, which read Qt
#include <QString>
