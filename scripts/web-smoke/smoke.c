/* A check that the browser build's libraries work together before the game is put on them: an SDL
 * window whose renderer draws on WebGL, a PNG and a JPEG from the packaged data file through SDL2_image
 * (and a PNG written back), text through SDL2_ttf, an MP3 and an OGG decoded by SDL2_mixer on Web Audio, a
 * note read from the data file, and an SQLite database written and read back in the in-memory file
 * system. Everything it found is drawn on the canvas and printed as one line starting
 * with "SMOKE" so a headless browser's console log tells the same as its screenshot. */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <sqlite3.h>
#include <stdio.h>
#include <string.h>
#include <zlib.h>

enum { WIDTH = 640, HEIGHT = 360, LINES = 7 };

static SDL_Renderer* renderer;
static SDL_Texture* png;
static SDL_Texture* jpg;
static SDL_Texture* lines[LINES];
static int frames;

static SDL_Texture* text_texture(TTF_Font* font, const char* text, SDL_Color color) {
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text, color);
    if (!surface) return NULL;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

static SDL_Texture* image_texture(const char* path) {
    SDL_Surface* surface = IMG_Load(path);
    if (!surface) {
        printf("SMOKE image %s failed: %s\n", path, IMG_GetError());
        return NULL;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

/* Saves a picture as PNG in MEMFS (SDL2_image's own miniz writer) and reads it back. */
static int png_round_trip(const char* from) {
    SDL_Surface* surface = IMG_Load(from);
    int ok = surface && IMG_SavePNG(surface, "/tmp/copy.png") == 0;
    SDL_Surface* copy = ok ? IMG_Load("/tmp/copy.png") : NULL;
    ok = copy && copy->w == surface->w && copy->h == surface->h;
    SDL_FreeSurface(copy);
    SDL_FreeSurface(surface);
    return ok;
}

/* Opens audio through SDL's Web Audio backend and decodes the packaged MP3 (dr_mp3) and OGG (stb_vorbis). */
static void audio_check(char* out, size_t size) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        snprintf(out, size, "audio failed: %s", Mix_GetError());
        return;
    }
    Mix_Music* mp3 = Mix_LoadMUS("/data/tone.mp3");
    Mix_Chunk* ogg = Mix_LoadWAV("/data/tone.ogg");
    snprintf(out, size, "audio: mp3 %s, ogg %s", mp3 ? "ok" : "FAILED", ogg ? "ok" : "FAILED");
    Mix_FreeMusic(mp3);
    Mix_FreeChunk(ogg);
}

/* The first line of the packaged note, or a message saying why there is none. */
static void read_note(char* out, size_t size) {
    FILE* file = fopen("/data/note.txt", "r");
    if (!file) {
        snprintf(out, size, "note: missing");
        return;
    }
    if (!fgets(out, (int)size, file)) snprintf(out, size, "note: empty");
    out[strcspn(out, "\n")] = '\0';
    fclose(file);
}

/* Writes rows to a database file in MEMFS, reopens it and counts them. The libraries' SQLite has no WAL
 * (the browser's file system has no shared memory for it), so asking for WAL, as the desktop's stores
 * do, must leave the rollback journal in place rather than fail. */
static void sqlite_check(char* out, size_t size) {
    sqlite3* db = NULL;
    int rows = -1;
    char journal[16] = "?";
    if (sqlite3_open("/tmp/smoke.db", &db) == SQLITE_OK &&
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL;"
                     "CREATE TABLE coins(id INTEGER PRIMARY KEY, amount INTEGER);"
                     "BEGIN; INSERT INTO coins(amount) VALUES (5),(7),(30); COMMIT;",
                     NULL, NULL, NULL) == SQLITE_OK) {
        sqlite3_close(db);
        db = NULL;
        sqlite3_stmt* stmt = NULL;
        if (sqlite3_open("/tmp/smoke.db", &db) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "SELECT count(*), sum(amount) FROM coins", -1, &stmt, NULL) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 1) == 42)
            rows = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, NULL) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            snprintf(journal, sizeof journal, "%s", (const char*)sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    snprintf(out, size, "sqlite %s: %d rows reread, asked WAL, journal %s", sqlite3_libversion(), rows,
             journal);
    sqlite3_close(db);
}

static void frame(void) {
    SDL_SetRenderDrawColor(renderer, 24, 40, 72, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 250, 200, 40, 255);
    SDL_Rect ground = {0, HEIGHT - 40, WIDTH, 40};
    SDL_RenderFillRect(renderer, &ground);
    SDL_Rect picture = {WIDTH - 160, 30, 140, 140};
    if (png) SDL_RenderCopy(renderer, png, NULL, &picture);
    SDL_Rect photo = {WIDTH - 160, 190, 140, 80};
    if (jpg) SDL_RenderCopy(renderer, jpg, NULL, &photo);
    for (int i = 0; i < LINES; ++i) {
        if (!lines[i]) continue;
        SDL_Rect at = {20, 24 + i * 36, 0, 0};
        SDL_QueryTexture(lines[i], NULL, NULL, &at.w, &at.h);
        SDL_RenderCopy(renderer, lines[i], NULL, &at);
    }
    SDL_RenderPresent(renderer);
    /* Headless Chromium paints only a few animation frames before its screenshot; three show the
     * browser's loop drives this one. */
    if (++frames <= 3 || frames % 60 == 0) printf("SMOKE frames %d\n", frames);
}

int main(void) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        printf("SMOKE init failed: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    SDL_Window* window =
        SDL_CreateWindow("smoke", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, WIDTH, HEIGHT, 0);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) {
        printf("SMOKE renderer failed: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    png = image_texture("/data/picture.png");
    jpg = image_texture("/data/photo.jpg");

    TTF_Font* font = TTF_OpenFont("/data/font.ttf", 18);
    if (!font) {
        printf("SMOKE font failed: %s\n", TTF_GetError());
        return 1;
    }
    SDL_version sdl;
    SDL_GetVersion(&sdl);
    char text[LINES][160];
    snprintf(text[0], sizeof text[0], "SDL %d.%d.%d renderer: %s", sdl.major, sdl.minor, sdl.patch,
             info.name);
    snprintf(text[1], sizeof text[1], "images: png %s, jpg %s, png saved and reread %s",
             png ? "ok" : "FAILED", jpg ? "ok" : "FAILED",
             png_round_trip("/data/picture.png") ? "ok" : "FAILED");
    read_note(text[2], sizeof text[2]);
    sqlite_check(text[3], sizeof text[3]);
    snprintf(text[4], sizeof text[4], "zlib %s, mixer %d.%d.%d, ttf %d.%d.%d", zlibVersion(),
             Mix_Linked_Version()->major, Mix_Linked_Version()->minor, Mix_Linked_Version()->patch,
             TTF_Linked_Version()->major, TTF_Linked_Version()->minor, TTF_Linked_Version()->patch);
    audio_check(text[5], sizeof text[5]);
    snprintf(text[6], sizeof text[6], "Grüße, ünïcode: 1234567890");
    SDL_Color white = {255, 255, 255, 255};
    for (int i = 0; i < LINES; ++i) {
        lines[i] = text_texture(font, text[i], white);
        printf("SMOKE %s\n", text[i]);
    }
    TTF_CloseFont(font);
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}
