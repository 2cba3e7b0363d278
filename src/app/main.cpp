// The process entry: hands over to the game's entry point.
#include "app/Shell.h"

int main() { return WinMain(nullptr, nullptr, nullptr, 0); }
