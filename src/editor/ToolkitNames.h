#pragma once

// Editors and their controls are written in the toolkit's terms throughout, so they use its names unqualified.

#include "toolkit/Control.h"

using namespace VSTGUI;
