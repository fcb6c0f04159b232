// The text table. A line of strings.txt:  <key> "<English text>"
// Texts are stored as written; a backslash followed by n stays two characters, which the game turns
// into a line break when it shows the text.

#include <set>

#include "engine/files/PropertyList.h"
#include "tools/assetgen/Modules.h"

namespace assetgen {

void buildTexts(BuildContext& ctx) {
    tern::PlistValue table = tern::PlistValue::makeDict();
    std::set<std::string> keys;
    for (const ManifestLine& line : ctx.lines("strings.txt")) {
        if (line.fields.size() < 2) {
            ctx.fail(line.where(), "expected: key \"text\"");
            continue;
        }
        if (!keys.insert(line.field(0)).second) {
            ctx.fail(line.where(), "key " + line.field(0) + " appears twice");
            continue;
        }
        table.set(line.field(0), tern::PlistValue::makeString(line.rest(1)));
    }
    if (!writeFile(ctx.out("fonts/strings.xml"), tern::PropertyList::toXml(table)))
        ctx.fail("fonts/strings.xml", "not written");
}

}  // namespace assetgen
