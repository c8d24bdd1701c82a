#include "../ui/closeguard.h"
