// Planted: a link inside storage/ to the folder of the layer above.
#include "storage/ui_folder/closeguard.h"
int folderLink() { return 0; }
