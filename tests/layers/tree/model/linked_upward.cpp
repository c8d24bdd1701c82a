// Planted: a link inside model/ to a header of the layer above.
#include "model/closeguard_link.h"
int linkedUpward() { return 0; }
