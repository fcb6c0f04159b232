// Anchor translation unit: keeps the game library a valid target while its folders fill up.
namespace game_library {
const char* name() {
    return "gamelib";
}
}  // namespace game_library
