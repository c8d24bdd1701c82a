// Quorel: the course-timetabling program.
#include "ui/startup.h"

int main(int argc, char **argv)
{
    return quorelMain(argc, argv);
}
