#include "ui/closeguard.h"
