#pragma once

// What a line of text holds, which the panel shows only as pixels, for the tests that need the exact words.

#include "editor/DerivedControls.h"

struct CStaticTextProbe {
    static const char* Text(const CStaticText& text) { return text.m_szText; }
};
