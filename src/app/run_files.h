// SPDX-License-Identifier: MIT
#pragma once
// The files a run names: checked together before anything is opened, so that a run refused for
// any reason leaves every file as it was.
#include <string>

#include "app/command_line.h"

namespace irorov {

// Every input a regular file; every output writable, a regular file or not there yet; no output
// naming an input or another output, through any path or link. False with a message naming them.
bool checkRunFiles(const Options& o, std::string& error);

}  // namespace irorov
