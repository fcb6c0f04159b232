// Armatures. Lines of armatures.txt, each naming an armature defined by an earlier "armature" line:
//   armature <name> <kind> <W>x<H> <colour> <weapon style> [label]   kind: hero, enemy, boss or effect
//   movement <armature> <name> <frames> <loop 0|1> <motion>           a figure's movement
//   fx <armature> <name> <frames> <loop 0|1> <motion> <W>x<H> <style> <colour> [caption]
//                                         a movement that shows its own picture on the "fx" bone
//   event <armature> <movement> <frame> <name>                         a frame event
//   part <armature> <frame name> <W>x<H> <style> <colour> [caption]    an extra picture in its sheet
// Each armature is written as "armature/<name>.xml" with its sheet "armature/<name>.plist" and ".png".

#include <map>

#include "tools/assetgen/Modules.h"
#include "tools/assetgen/Motions.h"

namespace assetgen {

namespace {

// Gathers the armatures in memory while the manifest is read; write runs once all lines are in. A
// handler that rejects its line counts a problem and returns, so one run can report several
// mistakes.
struct Builder {
    BuildContext& ctx;
    std::vector<ArmatureDef> armatures;

    // The pointer leads into the vector and holds until the next armature line appends there. A
    // null result is already counted, so callers do not report it again.
    ArmatureDef* find(const ManifestLine& line, const std::string& name) {
        for (ArmatureDef& a : armatures)
            if (a.name == name) return &a;
        ctx.fail(line.where(), "armature " + name + " is not defined above");
        return nullptr;
    }

    // Adds the painted picture to the armature's sheet and hands back the frame name, so that the
    // call can stand inside a bone's display list.
    std::string picture(ArmatureDef& a, const std::string& frame, int w, int h, const std::string& style,
                        Rgba colour, const std::string& caption) {
        a.pictures.push_back(NamedImage{frame, ctx.painter.paint(PaintDesign{w, h, style, colour, caption})});
        ctx.recordTexts(frame, a.pictures.back().image);
        return frame;
    }

    // Sign for whatever is mirrored: 1 for the hero, -1 for every other kind, effects included, as
    // newMovement passes it to the motion.
    float facing(const ArmatureDef& a) const { return a.kind == "hero" ? 1.0f : -1.0f; }

    void addFigure(ArmatureDef& a, Rgba colour, const std::string& weaponStyle, const std::string& label) {
        const float f = facing(a);
        // Whole-number shares of the armature's box. For 100x180: body 55x81, head 50x50, weapon
        // 70x20, cloud 120x45. The minimum weapon height of 10 takes effect below a height of 90.
        int bw = a.width * 55 / 100, bh = a.height * 45 / 100, hw = a.width / 2;
        int ww = a.width * 70 / 100, wh = std::max(10, a.height / 9), cw = a.width * 6 / 5, ch = a.height / 4;
        BoneDef body{"body", "", 1, 0,
                     0,      0,  0, {{picture(a, a.name + "-body.png", bw, bh, "button", colour, label)}}};
        BoneDef head{"head",
                     "body",
                     3,
                     0,
                     bh * 0.5f + hw * 0.35f,
                     0,
                     0,
                     {{picture(a, a.name + "-head.png", hw, hw, "head", colour, "")}}};
        // The hero's 4 lies above the head's 3, the others' 2 between body and head. Position,
        // tilt and picture offset all carry f: a hero 100 wide gets 22, -30 and 35, an enemy of
        // that width -22, 30 and -35.
        BoneDef weapon{
            "weapon",
            "body",
            a.kind == "hero" ? 4 : 2,
            f * bw * 0.4f,
            0,
            -30 * f,
            0,
            {{picture(a, a.name + "-weapon.png", ww, wh, weaponStyle, Rgba{215, 225, 240, 255}, ""),
              f * ww * 0.5f, 0}}};
        // It has no parent, so it is not tied to the body. The -1 selects no picture until a
        // movement's cloud key picks 0. At height 180 its offset is -90 + 22.5 = -67.5.
        BoneDef cloud{"cloud",
                      "",
                      0,
                      0,
                      -a.height * 0.5f + ch * 0.5f,
                      0,
                      -1,
                      {{picture(a, a.name + "-cloud.png", cw, ch, "cloud", Rgba{245, 248, 255, 255}, "")}}};
        a.bones = {body, head, weapon, cloud};
        // The boss's hit box is the display of this bone: its picture only gives the box, and is not seen.
        if (a.kind == "boss")
            a.bones.push_back(BoneDef{"boss-head-top",
                                      "head",
                                      5,
                                      0,
                                      hw * 0.5f,
                                      0,
                                      0,
                                      {{picture(a, a.name + "-head-top.png", a.width * 2 / 3, a.height / 3,
                                                "clear", Rgba{0, 0, 0, 0}, "")}}});
    }

    void defineArmature(const ManifestLine& line) {
        ArmatureDef a;
        a.name = line.field(1);
        a.kind = line.field(2);
        bool figure = a.kind == "hero" || a.kind == "enemy" || a.kind == "boss";
        if (!Painter::parseSize(line.field(3), a.width, a.height) || (!figure && a.kind != "effect")) {
            ctx.fail(line.where(),
                     "expected: armature name hero|enemy|boss|effect WxH colour weapon-style [label]");
            return;
        }
        // An effect starts with one bone and no pictures; each accepted fx line adds one to that
        // bone. A figure's label goes on the body only.
        if (figure)
            addFigure(a, Rgba::parse(line.field(4)), line.field(5), line.rest(6));
        else
            a.bones = {BoneDef{"fx", "", 1, 0, 0, 0, 0, {}}};
        armatures.push_back(std::move(a));
    }

    // Returns the stored movement with its motion applied, or reports and returns null. Text that
    // is no number becomes 0 in atoi and fails the frame test too. The pointer holds until the
    // armature gets another movement.
    MovementDef* newMovement(const ManifestLine& line, ArmatureDef& a) {
        int frames = std::atoi(line.field(3).c_str());
        if (frames < 2 || !Motions::knows(line.field(5)) || a.movement(line.field(2))) {
            ctx.fail(line.where(), "a movement needs a new name, at least 2 frames and a known motion");
            return nullptr;
        }
        MovementDef m;
        m.name = line.field(2);
        m.duration = frames;
        m.loop = line.field(4) == "1";
        Motions::apply(line.field(5), m, facing(a));
        a.movements.push_back(std::move(m));
        return &a.movements.back();
    }

    void defineMovement(const ManifestLine& line) {
        ArmatureDef* a = find(line, line.field(1));
        // Only figures have a cloud bone, which tells them from effects. An unknown armature was
        // reported by find.
        if (!a || !a->bone("cloud")) {
            if (a) ctx.fail(line.where(), "use fx lines for effect armatures");
            return;
        }
        if (MovementDef* m = newMovement(line, *a)) {
            KeyDef k;
            // rfind with position 0 matches only at the start of the name: "cloud-run" gets
            // picture 0, "run" gets -1.
            k.display = m->name.rfind("cloud-", 0) == 0 ? 0 : -1;  // the cloud shows in the "cloud-" variants
            m->track("cloud").push_back(k);
        }
    }

    void defineFx(const ManifestLine& line) {
        ArmatureDef* a = find(line, line.field(1));
        int w = 0, h = 0;
        if (!a || !a->bone("fx") || !Painter::parseSize(line.field(6), w, h)) {
            if (a)
                ctx.fail(line.where(),
                         "expected: fx armature name frames loop motion WxH style colour [caption]");
            return;
        }
        // Comes before the painting, so that a rejected movement leaves no stray picture in the
        // sheet.
        MovementDef* m = newMovement(line, *a);
        if (!m) return;
        BoneDef* fx = a->bone("fx");
        std::string frame = picture(*a, a->name + "-" + m->name + ".png", w, h, line.field(7),
                                    Rgba::parse(line.field(8)), line.rest(9));
        fx->displays.push_back(DisplayDef{frame});
        std::vector<KeyDef>& keys = m->track("fx");
        // Keys already on this track are kept, and the first one selects the picture just added.
        // Indexes count from 0, so an armature's second accepted fx line gets 1.
        if (keys.empty()) keys.push_back(KeyDef{});
        keys.front().display = int(fx->displays.size()) - 1;
    }

    void defineEvent(const ManifestLine& line) {
        ArmatureDef* a = find(line, line.field(1));
        MovementDef* m = a ? a->movement(line.field(2)) : nullptr;
        int frame = std::atoi(line.field(3).c_str());
        // Frame 0 and the frame equal to the duration both count as inside the movement.
        if (!m || frame < 0 || frame > m->duration || line.field(4).empty()) {
            if (a)
                ctx.fail(line.where(), "expected: event armature movement frame name, inside the movement");
            return;
        }
        m->events.push_back(EventDef{frame, line.field(4)});
    }

    void definePart(const ManifestLine& line) {
        ArmatureDef* a = find(line, line.field(1));
        int w = 0, h = 0;
        if (!a || !Painter::parseSize(line.field(3), w, h)) {
            if (a) ctx.fail(line.where(), "expected: part armature frame WxH style colour [caption]");
            return;
        }
        picture(*a, line.field(2), w, h, line.field(4), Rgba::parse(line.field(5)), line.rest(6));
    }

    // An armature without movements counts as a problem but is still written. When the sheet
    // fails, the skeleton file is not attempted.
    void write(const ArmatureDef& a) {
        if (a.movements.empty()) ctx.fail(a.name, "an armature without movements");
        if (!SheetWriter::write(ctx.outDir, "armature/" + a.name, a.pictures) ||
            !writeFile(ctx.out("armature/" + a.name + ".xml"), SkeletonXml::write(a)))
            ctx.fail(a.name, "armature not written");
    }
};

}  // namespace

void buildArmatures(BuildContext& ctx) {
    Builder b{ctx, {}};
    using Handler = void (Builder::*)(const ManifestLine&);
    static const std::map<std::string, Handler> handlers = {{"armature", &Builder::defineArmature},
                                                            {"movement", &Builder::defineMovement},
                                                            {"fx", &Builder::defineFx},
                                                            {"event", &Builder::defineEvent},
                                                            {"part", &Builder::definePart}};
    for (const ManifestLine& line : ctx.lines("armatures.txt")) {
        auto it = handlers.find(line.field(0));
        if (it == handlers.end())
            ctx.fail(line.where(), "unknown line kind " + line.field(0));
        else
            (b.*(it->second))(line);
    }
    // Writing waits for the last line, because movement, fx and part lines can extend any armature
    // defined above them.
    for (const ArmatureDef& a : b.armatures) b.write(a);
}

}  // namespace assetgen
