// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of start_bench: the least a program can do to show a login
// screen's worth of text, as the diary shows it. An SDL2 window at the
// diary's size and scale, a line of FreeType text drawn into it, presented
// once; then the file named by BARE_WINDOW_SHOWN is written and the program
// waits to be ended. LUNETTA_SCREEN (WxH) and LUNETTA_SCALE size it as they
// size the diary: the text is the diary's 9 points at 96 DPI times the scale.
#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main() {
  const char* shown = std::getenv("BARE_WINDOW_SHOWN");
  // Pixels straight into the window's shared-memory image, as the diary's
  // host does, rather than through a GL stack.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  int width = 480, height = 640, scale = 2;
  if (const char* screen = std::getenv("LUNETTA_SCREEN")) std::sscanf(screen, "%dx%d", &width, &height);
  if (const char* s = std::getenv("LUNETTA_SCALE")) scale = std::max(1, std::atoi(s));
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, 0);
  if (window == nullptr) return 1;
  SDL_Surface* screen = SDL_GetWindowSurface(window);
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 255, 255));

  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0 ||
      FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face) != 0) {
    return 1;
  }
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(12 * scale));
  int x = 20;
  SDL_LockSurface(screen);
  for (const char* c = "Login user"; *c != '\0'; ++c) {
    if (FT_Load_Char(face, static_cast<FT_ULong>(*c), FT_LOAD_RENDER) != 0) continue;
    const FT_Bitmap& glyph = face->glyph->bitmap;
    for (unsigned row = 0; row < glyph.rows; ++row) {
      for (unsigned col = 0; col < glyph.width; ++col) {
        const int px = x + face->glyph->bitmap_left + static_cast<int>(col);
        const int py = 60 - face->glyph->bitmap_top + static_cast<int>(row);
        if (px < 0 || py < 0 || px >= screen->w || py >= screen->h) continue;
        const Uint8 level = 255 - glyph.buffer[row * glyph.pitch + col];
        auto* pixel = static_cast<Uint8*>(screen->pixels) + py * screen->pitch + px * screen->format->BytesPerPixel;
        const Uint32 colour = SDL_MapRGB(screen->format, level, level, level);
        std::memcpy(pixel, &colour, screen->format->BytesPerPixel);
      }
    }
    x += static_cast<int>(face->glyph->advance.x >> 6);
  }
  SDL_UnlockSurface(screen);
  SDL_UpdateWindowSurface(window);

  if (shown != nullptr) {
    if (FILE* f = std::fopen(shown, "w")) {
      std::fputs("shown\n", f);
      std::fclose(f);
    }
  }
  SDL_Event event;
  while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
