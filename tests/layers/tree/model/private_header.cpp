#include "platform/ui_internal.h"
