/* The single translation unit holding the stb implementations the project uses. */
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
/* The content's images are all PNG (the atlas pages, the font's pages, the rasterised sprites): stb_image's other
   decoders would be a fifth of its code in the browser's wasm. */
#define STBI_ONLY_PNG
#define STBI_NO_LINEAR
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
/* stb_vorbis v1.22 as Debian's libstb-dev ships it (0.0~git20220908), kept here with two fixes of undefined
   behaviour marked "thwackery:"; the game's sources include the system copy for its declarations only. */
#include "stb_vorbis.h"
