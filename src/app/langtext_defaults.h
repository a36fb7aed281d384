#pragma once
// The built-in English texts of LangText. Indexes not listed hold a single blank.

#include <span>

struct LangTextDefault {
    int index;
    const char* text;  // UTF-8
};

std::span<const LangTextDefault> langTextDefaults();
