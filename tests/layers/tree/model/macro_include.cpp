// Reaches the Qt QWidget header through a macro instead of a written include.
#define WIDGETS_HEADER <QWidget>
#include WIDGETS_HEADER
