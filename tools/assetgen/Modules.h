#pragma once
// The asset kinds, one module each. Every module reads its manifest from the context's manifest folder
// and writes into the pack; problems are logged and counted in the context.

#include "tools/assetgen/BuildContext.h"
#include "tools/assetgen/Manifest.h"

namespace assetgen {

void buildSheets(BuildContext& ctx);     // sheets.txt: sprite sheets (one texture + atlas each)
void buildPictures(BuildContext& ctx);   // pictures.txt: single pictures (PNG or JPEG)
void buildArmatures(BuildContext& ctx);  // armatures.txt: skeletons with their sheets
void buildFonts(BuildContext& ctx);      // fonts.txt: bitmap fonts and TrueType copies
void buildSounds(BuildContext& ctx);     // sounds.txt: synthesised effects and music
void buildTexts(BuildContext& ctx);      // strings.txt: the text table
void copySourceTree(BuildContext& ctx, const std::string& sourceDir);  // hand-made files, as they are

}  // namespace assetgen
