// thwackery_font_bake: bakes a TrueType font into the distance-field glyph pages the game loads.
//
//   thwackery_font_bake FONT.ttf OUT.font
#include <iostream>
#include <string>

#include "platform/render/Font.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: thwackery_font_bake FONT.ttf OUT.font\n";
        return 2;
    }
    platform::Font font;
    std::string error;
    if (!font.Load(argv[1], &error) || !font.SaveBaked(argv[2], &error)) {
        std::cerr << "thwackery_font_bake: " << error << "\n";
        return 1;
    }
    return 0;
}
