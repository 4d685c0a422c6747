// The one place in the generators that compiles stb's image reader and writer.
// Every other tools file includes the headers without the implementation macros.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
