#pragma once
// The player's settings (sound effects, music, jump side) and two installation flags, kept in the
// engine's settings store. Every change is written and flushed before its writer returns.

class GameConfig {
public:
    // Reads the settings; missing entries take the fresh-installation values.
    static void loadGameConfig();

    static bool isEffectOn() { return s_effectOn; }
    static bool isMusicOn() { return s_musicOn; }
    // True: jump on the left half of the screen, attack on the right.
    static bool isJumpLeft() { return s_jumpLeft; }
    static bool isFirstRun() { return s_firstRun; }
    static bool isFirstPlay() { return s_firstPlay; }
    static int getWinLevel() { return s_winLevel; }

    // Effects played afterwards are heard again.
    static void switchEffectOn();
    // Also silences every effect that is playing.
    static void switchEffectOff();
    // The music starts again the next time a screen asks for it.
    static void switchMusicOn();
    // Also stops the background music and frees it.
    static void switchMusicOff();
    static void switchJumpLeft();
    static void switchJumpRight();
    static void clearFirstRun();
    static void clearFirsPlay();
    static void setWinLevel(int level);

    static const char* getFontName();
    static const char* getFontNameEx();

private:
    static void storeFlag(const char* key, bool& field, bool value);

    static bool s_effectOn;
    static bool s_musicOn;
    static bool s_jumpLeft;
    static bool s_firstRun;
    static bool s_firstPlay;
    static int s_winLevel;
};
