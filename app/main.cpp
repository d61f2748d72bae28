/*
 * Hands the command line to Startup::run, whose result becomes the exit code.
 */
#include "app/mainwindow/startup.h"

int main(int argc, char **argv)
{
    return Startup::run(argc, argv);
}
