/*
 * Runs the script in the background, so the call returns without waiting.
 */
#include "tests/desktop/Shell.h"

#include <cstdlib>
#include <stdexcept>

void StartShellScript(const std::string& path)
{
    if (std::system(("/bin/sh '" + path + "' &").c_str()) != 0)
        throw std::runtime_error("can't start the shell");
}
