#pragma once
// The converter the program serves, 0–15. Fixed by the executable at build
// time; the logic takes it as a value. What each type is: app/catalogue.h.
using ConverterType = int;
