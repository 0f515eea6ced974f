/* The picture decoders compiled here, instrumented, so that coverage and the sanitizers reach
   into them; the executable's definitions take precedence over libstb.so's. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
