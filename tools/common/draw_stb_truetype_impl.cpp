// The one place in the generators that compiles stb's TrueType reader.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
