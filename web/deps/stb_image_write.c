/* The one stb library the game links (PNG screenshots), from Debian's libstb-dev header. */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
