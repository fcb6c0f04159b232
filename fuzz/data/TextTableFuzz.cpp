// The text table "fonts/strings.xml", loaded by the game's own text manager from an asset folder.
#include <filesystem>

#include "data/ResMgr.h"
#include "engine/files/FileUtils.h"
#include "fuzz/support/FuzzTarget.h"

FUZZ_TARGET(TextTable) {
    static const fuzz::ScratchDir assets("texttable");
    static const bool prepared = std::filesystem::create_directories(assets.file("fonts"));
    (void)prepared;
    tern::FileUtils::getInstance()->setAssetRoot(assets.path());
    fuzz::writeFile(assets.file(ResMgr::kTablePath), input);
    ResMgr::purgeResMgr();
    ResMgr* texts = ResMgr::getInstance();
    for (const auto& entry : texts->getStrMgr()->values()) {
        const std::string shown = texts->getString(entry.first);
        if (shown.find("\\n") != std::string::npos)
            fuzz::fail("TextTable", "a line break left as \\n in the text of " + entry.first);
    }
    // A key the table lacks has no text; the fuzzer may well write this very key into the table.
    const std::string missing = "no such key in any table";
    if (!texts->getStrMgr()->hasKey(missing) && !texts->getString(missing).empty())
        fuzz::fail("TextTable", "a text for a key the table lacks");
    ResMgr::purgeResMgr();
    tern::AutoreleasePool::shared().drain();
}
