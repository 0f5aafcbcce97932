#pragma once
// The dravio program: command line, windowed or headless run, automation.
namespace dravio {
int runApp(int argc, char** argv);
}
