// Quorel: the course-timetabling program.
#include "editors/editors.h"
#include "ui/startup.h"

int main(int argc, char **argv)
{
    installEditors();
    return quorelMain(argc, argv);
}
