/*
 * Passes the command line to runApp and returns its exit code.
 */
#include "app/app.hpp"

int main(int argc, char** argv) { return dravio::runApp(argc, argv); }
