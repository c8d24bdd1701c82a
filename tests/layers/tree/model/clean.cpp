#include "platform/userint.h"
#include <vector>
