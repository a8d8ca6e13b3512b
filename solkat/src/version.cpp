#include "solkat.h"

extern "C" const char* solkat_version(void)
{
    return "0.1.0";
}
