/*
 * Entry point: passes the command line to mailpostMain and returns its status.
 */
#include "mailpost.h"

int main(int argc, char **argv)
{
    return mailpostMain(argc, argv);
}
