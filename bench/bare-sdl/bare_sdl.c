/* The bare SDL2 program the whole-process figures are set beside: plain C linking only SDL2
   and SDL2_ttf. It draws FRAMES frames (a clear and one label) with the software renderer
   into a 720x1280 surface on the dummy video driver, prints "frame_ns N" (the median frame's
   CPU time) and quits.
   Usage: bench_bare_sdl FRAMES FONT_FILE */
#include <SDL.h>
#include <SDL_ttf.h>

#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static int CompareDoubles(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: bench_bare_sdl FRAMES FONT_FILE\n");
    return 2;
  }
  int frames = atoi(argv[1]);
  if (frames < 1) frames = 1;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : NULL;
  TTF_Font* font = TTF_OpenFont(argv[2], 40);
  if (!renderer || !font) return 1;
  const SDL_Color white = {255, 255, 255, 255};
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Bingo", white);
  SDL_Texture* label = text ? SDL_CreateTextureFromSurface(renderer, text) : NULL;
  double* times = malloc(sizeof(double) * (size_t)frames);
  if (!label || !times) return 1;
  const SDL_Rect where = {360 - text->w / 2, 640 - text->h / 2, text->w, text->h};
  for (int i = 0; i < frames; ++i) {
    struct timespec a, b;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &a);
    SDL_SetRenderDrawColor(renderer, 30, 50, 110, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, label, NULL, &where);
    SDL_RenderPresent(renderer);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &b);
    times[i] = (double)(b.tv_sec - a.tv_sec) * 1e9 + (double)(b.tv_nsec - a.tv_nsec);
  }
  qsort(times, (size_t)frames, sizeof(double), CompareDoubles);
  printf("frame_ns %.0f\n", times[frames / 2]);
  free(times);
  SDL_DestroyTexture(label);
  SDL_FreeSurface(text);
  TTF_CloseFont(font);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
