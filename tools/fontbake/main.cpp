// thwackery_font_bake: bakes a TrueType font into the distance-field glyph pages the game loads.
//
//   thwackery_font_bake FONT.ttf OUT.font
#include <iostream>
#include <string>

#include "platform/core/Context.h"
#include "platform/render/Font.h"
#include "tools/fontbake/GreyPng.h"

int main(int argc, char** argv) {
    platform::Context context;  // everything process-wide lives in it until the program ends
    if (argc != 3) {
        std::cerr << "usage: thwackery_font_bake FONT.ttf OUT.font\n";
        return 2;
    }
    platform::Font font;
    auto encode = [](const platform::Font::Page& page, std::string& png) {
        return fontbake::EncodeGreyPng(page.alpha.data(), page.width, page.height, png);
    };
    platform::Status baked = font.Load(argv[1]);
    if (baked) baked = font.SaveBaked(argv[2], encode);
    if (!baked) {
        std::cerr << "thwackery_font_bake: " << baked.error() << "\n";
        return 1;
    }
    return 0;
}
