#include <odbcinst.h>
