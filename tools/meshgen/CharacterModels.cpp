// The heroes and the chaser: toy-like figures 3 units tall on one shared rig, so the same clips
// drive every one of them. Each body part is a part of its bone; hair, hats and the like are
// parts of their own on the head bone, so a template can hide them.

#include "tools/meshgen/CharacterRig.h"
#include "tools/meshgen/Models.h"
#include "tools/meshgen/Shapes.h"

namespace tb::meshgen {

using namespace palette;

namespace {

// Hero and Chaser fill this by position, so a field added or moved here shifts the colours of
// their lists. The three flags at the end keep their defaults when a list stops after hands. Body
// reads neither hair nor accent; those are for the code that adds a figure's own extras.
struct Outfit {
    Rgb skin, hair;
    Rgb top, topEdge, accent;  // shirt, its cuffs and hem, a chest stripe or print
    Rgb legs, legsEdge;
    Rgb shoes, soles;
    Rgb hands;              // skin, or gloves
    bool bareArms = false;  // short sleeves: the lower arms are skin
    bool bareLegs = false;  // a kilt or shorts: the lower legs are skin
    bool blush = true;
};

// Head geometry, in the head bone's space: the neck joint at the origin, the face towards +z.
constexpr float kHeadTop = 0.92f, kHeadFront = 0.37f, kHeadSide = 0.42f;

// Builds the parts common to the figures, with coordinates relative to the bone each part hangs
// on. Callers later ask PartMesh for "Spine" and "Hips" again to add prints and buckles, which
// relies on getting back the part begun here, because GlbBytes refuses two parts of one name. The
// broad flag changes only boxes, never bones, so the clips still fit.
void Body(Model& model, const Outfit& o, bool broad) {
    {
        MeshBuilder& m = model.PartMesh("Hips", "Hips");
        TaperedBox(m, -0.22f, 0.14f, {0.62f, 0.4f}, {0.64f, 0.42f}, BoxColors::TopSides(o.legs, o.legs),
                   0.05f);
        // The belt is 0.66 wide against 0.64 for the top of the hips, so it stands 0.01 proud on
        // either side and the two surfaces do not coincide.
        Box(m, {0, 0.1f, 0}, {0.66f, 0.08f, 0.44f}, o.legsEdge, 0.02f);
    }
    {
        MeshBuilder& m = model.PartMesh("Spine", "Spine");
        float w = broad ? 0.82f : 0.76f;
        TaperedBox(m, -0.04f, 0.76f, {broad ? 0.7f : 0.6f, 0.42f}, {w, 0.46f},
                   BoxColors::TopSides(o.top, o.top), 0.09f);
        // The hem follows the lower width of the shirt, 0.72 over 0.7 or 0.62 over 0.6, so both
        // builds keep the same 0.01 rim. Change the two widths together.
        Box(m, {0, 0.02f, 0}, {broad ? 0.72f : 0.62f, 0.1f, 0.44f}, o.topEdge, 0.03f);
        Cylinder(m, {0, 0.7f, 0}, 0.15f, 0.14f, 8, o.skin, o.skin);
        // The belly: centred at z 0.18 and 0.2 deep, it reaches z 0.28, in front of the chest's
        // 0.23.
        if (broad) Box(m, {0, 0.22f, 0.18f}, {0.58f, 0.36f, 0.2f}, o.top, 0.1f);
    }
    {
        MeshBuilder& m = model.PartMesh("Head", "Head");
        TaperedBox(m, 0.02f, kHeadTop, {0.76f, 0.72f}, {0.84f, 0.74f}, BoxColors::TopSides(o.skin, o.skin),
                   0.16f);
        for (float side : {-1.0f, 1.0f}) {
            // The ear is centred on the side of the head, so half of its 0.1 width is sunk in and
            // no gap can show.
            Box(m, {side * kHeadSide, 0.44f, 0}, {0.1f, 0.2f, 0.16f}, o.skin, 0.03f);
        }
        Box(m, {0, 0.33f, kHeadFront + 0.02f}, {0.09f, 0.09f, 0.07f}, Mix(o.skin, Brick, 0.12f), 0.02f);
        // The mouth spans z 0.35 to 0.38 and so stands 0.01 in front of the face at 0.37. Flat
        // features need such an offset, or they would vanish into the skin or flicker against it.
        Box(m, {0, 0.2f, kHeadFront - 0.005f}, {0.16f, 0.045f, 0.03f}, Ink);
        // The corners sit 0.025 higher than the mouth and just past its ends, which turns the bar
        // into a smile.
        for (float side : {-1.0f, 1.0f})
            Box(m, {side * 0.095f, 0.225f, kHeadFront - 0.005f}, {0.05f, 0.05f, 0.03f}, Ink);
        if (o.blush) {
            for (float side : {-1.0f, 1.0f})
                Box(m, {side * 0.25f, 0.27f, kHeadFront - 0.01f}, {0.12f, 0.05f, 0.03f}, Bubblegum);
        }
    }
    {
        // The eyes hang on their own pivot so the idle clips can blink them.
        MeshBuilder& m = model.PartMesh("Eyes", "Head", {0, 0.45f, kHeadFront});
        for (float side : {-1.0f, 1.0f}) {
            Box(m, {side * 0.16f, 0, 0}, {0.12f, 0.19f, 0.04f}, Ink, 0.02f);
            // The glint is shifted by +0.025 on both eyes rather than mirrored, so the light seems
            // to come from one side. Its front at 0.026 clears the eye's front at 0.02.
            Box(m, {side * 0.16f + 0.025f, 0.045f, 0.021f}, {0.04f, 0.05f, 0.01f}, Cloud);
        }
    }
    // Both sides get identical geometry; the side goes only into the part and bone names, and the
    // bones put the limbs in place. The names must match the rig's, or GlbBytes stops with an
    // error.
    for (const char* side : {"Left", "Right"}) {
        std::string s = side;
        MeshBuilder& upper = model.PartMesh("UpperArm" + s, "UpperArm" + s);
        // Limbs hang down -y from their joint. This box runs from 0.06 to -0.42, and the overlap
        // above the joint keeps the shoulder closed when the arm swings.
        Box(upper, {0, -0.18f, 0}, {0.24f, 0.48f, 0.27f}, o.top, 0.07f);
        if (o.bareArms) Box(upper, {0, -0.3f, 0}, {0.22f, 0.22f, 0.24f}, o.skin, 0.06f);
        MeshBuilder& lower = model.PartMesh("LowerArm" + s, "LowerArm" + s);
        Rgb forearm = o.bareArms ? o.skin : o.top;
        Box(lower, {0, -0.17f, 0}, {0.21f, 0.4f, 0.23f}, forearm, 0.06f);
        if (!o.bareArms) Box(lower, {0, -0.31f, 0}, {0.23f, 0.1f, 0.25f}, o.topEdge, 0.03f);
        MeshBuilder& hand = model.PartMesh("Hand" + s, "Hand" + s);
        Box(hand, {0, -0.13f, 0.01f}, {0.25f, 0.27f, 0.27f}, o.hands, 0.08f);
        // The thumb points forward, towards +z, so the same shape serves the left and the right
        // hand without mirroring.
        Box(hand, {0, -0.06f, 0.15f}, {0.1f, 0.14f, 0.1f}, o.hands, 0.03f);
        MeshBuilder& thigh = model.PartMesh("UpperLeg" + s, "UpperLeg" + s);
        Box(thigh, {0, -0.21f, 0}, {0.29f, 0.5f, 0.31f}, o.legs, 0.07f);
        MeshBuilder& shin = model.PartMesh("LowerLeg" + s, "LowerLeg" + s);
        Box(shin, {0, -0.2f, 0}, {0.25f, 0.46f, 0.27f}, o.bareLegs ? o.skin : o.legs, 0.06f);
        if (!o.bareLegs) Box(shin, {0, -0.36f, 0}, {0.27f, 0.1f, 0.29f}, o.legsEdge, 0.03f);
        MeshBuilder& foot = model.PartMesh("Foot" + s, "Foot" + s);
        Box(foot, {0, -0.04f, 0.07f}, {0.3f, 0.2f, 0.48f}, BoxColors::TopSides(o.shoes, o.shoes), 0.07f);
        // The sole reaches down to -0.16, below the shoe's -0.14, and is therefore what meets the
        // ground. Making it thicker would push the figure into the floor.
        Box(foot, {0, -0.13f, 0.08f}, {0.32f, 0.06f, 0.52f}, o.soles, 0.02f);
    }
}

// Hair that covers the top and back of the head with a fringe at the front.
void HairCap(MeshBuilder& m, Rgb hair, float fringe = 0.12f) {
    // The top of this box is at 0.93, just over the head's 0.92, so no skin shows through the
    // crown.
    Box(m, {0, 0.8f, -0.02f}, {0.9f, 0.26f, 0.82f}, hair, 0.11f);
    Box(m, {0, 0.52f, -0.3f}, {0.88f, 0.6f, 0.22f}, hair, 0.09f);
    // The fringe is centred at 0.7 and grows both ways: 0.1 ends at 0.65 and 0.16 at 0.62, both
    // above the eyes, whose tops are at 0.545.
    Box(m, {0, 0.7f, kHeadFront - 0.02f}, {0.8f, fringe, 0.08f}, hair, 0.03f);
    for (float side : {-1.0f, 1.0f}) Box(m, {side * 0.4f, 0.6f, 0.1f}, {0.1f, 0.3f, 0.3f}, hair, 0.03f);
}

// Gives the model the shared rig and the common body first; the callers then add hats, hair and
// prints on top.
Model Figure(const Outfit& o, bool broad) {
    Model model;
    model.bones = HumanRig();
    Body(model, o, broad);
    return model;
}

}  // namespace

// The remainder makes variants wrap round, so kHeroCount gives the first hero again, and a
// remainder without a case of its own gets the default figure. Each case fills an outfit, builds
// the figure and then adds its extras.
Model Hero(int variant) {
    Outfit o;
    switch (variant % kHeroCount) {
        case 0: {  // the first hero: blue hoodie, red cap worn backwards
            // Read by position: light skin, TimberEdge hair, an Ocean top with OceanEdge cuffs, a
            // Sun stripe, Slate legs with SlateEdge hems, Cherry shoes on Cloud soles, bare hands.
            o = {SkinLight, TimberEdge, Ocean, OceanEdge, Sun, Slate, SlateEdge, Cherry, Cloud, SkinLight};
            Model model = Figure(o, false);
            MeshBuilder& cap = model.PartMesh("Cap", "Head");
            Box(cap, {0, 0.84f, -0.02f}, {0.92f, 0.2f, 0.84f}, Cherry, 0.1f);
            // The peak sits at negative z, behind the head, and reaches 0.04 beyond the cap's back
            // edge.
            Box(cap, {0, 0.78f, -0.42f}, {0.62f, 0.06f, 0.12f}, CherryEdge, 0.02f);
            Box(cap, {0, 0.95f, -0.02f}, {0.12f, 0.04f, 0.12f}, Sun);
            MeshBuilder& hair = model.PartMesh("Hair", "Head");
            // The hair's top at 0.76 is tucked under the cap, whose lower edge is at 0.74, so no
            // forehead shows between them.
            Box(hair, {0, 0.71f, kHeadFront - 0.01f}, {0.78f, 0.1f, 0.08f}, o.hair, 0.03f);
            for (float side : {-1.0f, 1.0f})
                Box(hair, {side * 0.41f, 0.62f, 0.06f}, {0.08f, 0.22f, 0.3f}, o.hair, 0.03f);
            // Chest prints are centred at z 0.235 and 0.02 thick, which brings their front to
            // 0.245, past the shirt's deepest point at 0.23.
            Box(model.PartMesh("Spine", "Spine"), {0, 0.45f, 0.235f}, {0.5f, 0.08f, 0.02f}, o.accent);
            return model;
        }
        case 1: {  // green jumper, orange beanie
            o = {SkinLight, Sun, Leaf, LeafEdge, Cloud, Ocean, OceanEdge, Cloud, Slate, SkinLight};
            Model model = Figure(o, false);
            MeshBuilder& hat = model.PartMesh("Beanie", "Head");
            Box(hat, {0, 0.83f, -0.01f}, {0.92f, 0.26f, 0.84f}, Tangerine, 0.12f);
            Box(hat, {0, 0.68f, -0.01f}, {0.95f, 0.1f, 0.86f}, TangerineEdge, 0.04f);
            Box(hat, {0, 0.97f, 0}, {0.14f, 0.1f, 0.14f}, Sun, 0.04f);
            MeshBuilder& hair = model.PartMesh("Hair", "Head");
            Box(hair, {0, 0.45f, -0.36f}, {0.8f, 0.34f, 0.1f}, o.hair, 0.03f);
            for (float side : {-1.0f, 1.0f})
                Box(hair, {side * 0.42f, 0.56f, 0.1f}, {0.08f, 0.18f, 0.24f}, o.hair, 0.03f);
            Box(model.PartMesh("Spine", "Spine"), {0, 0.35f, 0.235f}, {0.2f, 0.2f, 0.02f}, o.accent);
            return model;
        }
        case 2: {  // yellow jacket, spiky hair, purple headphones
            o = {SkinDeep, Ink, Sun, Gold, Cherry, Ink, Slate, Leaf, Cloud, SkinDeep};
            Model model = Figure(o, false);
            MeshBuilder& hair = model.PartMesh("Hair", "Head");
            HairCap(hair, o.hair, 0.1f);
            for (int i = 0; i < 5; ++i) {
                float x = -0.3f + 0.15f * static_cast<float>(i);
                // Even spikes stand further forward and lean 10 degrees to the front, odd ones
                // lean 15 back. The roll of -x * 40 fans them outwards: x = -0.3 gives 12 degrees,
                // towards -x.
                Placed spike(hair, Affine::At({x, 0.88f, 0.05f - 0.05f * static_cast<float>(i % 2)},
                                              {i % 2 ? -15.0f : 10.0f, 0, -x * 40}));
                Lathe(hair, {{0.1f, 0}, {0, 0.14f}}, 4, [&](int) { return o.hair; });
            }
            MeshBuilder& phones = model.PartMesh("Headphones", "Head");
            Arc(phones, {0, 0.5f}, 0.44f, 0.5f, 0, 180, 6, -0.06f, 0.06f, Grape, GrapeEdge);
            for (float side : {-1.0f, 1.0f}) {
                // The cylinder is turned onto x first and moved afterwards. In the other order the
                // offset would be turned too, and the right cup would land at (0.45, -0.47, 0),
                // below the head.
                Placed cup(phones, Affine::Translate({side * 0.47f, 0.45f, 0}) * Affine::AlongX());
                // Starting at -0.07 with a height of 0.14 centres the cup on its placement, so one
                // shape fits both ears.
                Cylinder(phones, {0, -0.07f, 0}, 0.15f, 0.14f, 8, Grape, GrapeEdge, 0.03f, GrapeEdge);
            }
            Box(model.PartMesh("Spine", "Spine"), {0, 0.4f, 0.235f}, {0.06f, 0.7f, 0.02f}, o.accent);
            return model;
        }
        case 3: {  // the Egyptian: striped headdress, gold collar, kilt and sandals
            // The last three values are the flags: bare arms, bare legs and no blush.
            o = {SkinDeep, Ink,        Cloud,    Gold, Gold, Cloud, Gold,
                 Gold,     TimberEdge, SkinDeep, true, true, false};
            Model model = Figure(o, false);
            MeshBuilder& nemes = model.PartMesh("Headdress", "Head");
            // The striped cloth: slices of Sun and Ocean over the head, a Gold band at the brow.
            for (int i = 0; i < 5; ++i) {
                // Slices 0.08 high at steps of 0.08 meet without gaps from 0.56 to 0.96. Five of
                // them start and end on Sun.
                float y = 0.56f + 0.08f * static_cast<float>(i);
                Box(nemes, {0, y + 0.04f, -0.04f}, {0.94f, 0.08f, 0.84f}, i % 2 ? Ocean : Sun);
            }
            Box(nemes, {0, 0.98f, -0.04f}, {0.9f, 0.08f, 0.8f}, Sun, 0.04f);
            Box(nemes, {0, 0.6f, kHeadFront + 0.01f}, {0.92f, 0.1f, 0.06f}, Gold, 0.02f);
            Box(nemes, {0, 0.82f, kHeadFront + 0.02f}, {0.1f, 0.16f, 0.06f}, Cherry, 0.02f);
            for (float side : {-1.0f, 1.0f}) {
                // The lappets falling in front of the shoulders.
                for (int i = 0; i < 4; ++i) {
                    // Step and height are both 0.12, so the four pieces join into one strip from
                    // 0.56 down to 0.08.
                    float y = 0.5f - 0.12f * static_cast<float>(i);
                    Box(nemes, {side * 0.45f, y, 0.12f}, {0.1f, 0.12f, 0.26f}, i % 2 ? Ocean : Sun);
                }
            }
            Box(nemes, {0, 0.35f, -0.42f}, {0.6f, 0.5f, 0.1f}, Sun, 0.03f);
            MeshBuilder& spine = model.PartMesh("Spine", "Spine");
            Box(spine, {0, 0.66f, 0.02f}, {0.8f, 0.14f, 0.5f}, Gold, 0.05f);
            Box(spine, {0, 0.58f, 0.04f}, {0.7f, 0.06f, 0.48f}, Ocean);
            // The kilt's front panel hangs from Hips, not from a leg, so it stays in the middle
            // while the legs swing.
            Box(model.PartMesh("Hips", "Hips"), {0, -0.26f, 0.2f}, {0.2f, 0.26f, 0.04f}, Gold);
            return model;
        }
        case 4: {  // pink top, long red hair in a ponytail
            o = {SkinLight, Brick,     Bubblegum, BubblegumEdge, Cloud,
                 Grape,     GrapeEdge, Cloud,     Bubblegum,     SkinLight};
            Model model = Figure(o, false);
            MeshBuilder& hair = model.PartMesh("Hair", "Head");
            HairCap(hair, o.hair, 0.16f);
            Box(hair, {0, 0.3f, -0.36f}, {0.8f, 0.5f, 0.12f}, o.hair, 0.04f);
            // A part with its own pivot where the hair is tied, so turning it swings the tail from
            // there. The boxes below are relative to that point, the band at its origin.
            MeshBuilder& tail = model.PartMesh("Ponytail", "Head", {0, 0.76f, -0.4f});
            Box(tail, {0, 0, 0}, {0.22f, 0.12f, 0.12f}, Cherry, 0.03f);
            Box(tail, {0, -0.28f, 0}, {0.26f, 0.5f, 0.12f}, o.hair, 0.05f);
            return model;
        }
        default: {  // sky-blue top with a star, pink hair in two buns
            o = {SkinLight, Bubblegum, Sky, Ocean, Sun, Grape, GrapeEdge, Sun, Cloud, SkinLight};
            Model model = Figure(o, false);
            MeshBuilder& hair = model.PartMesh("Hair", "Head");
            HairCap(hair, o.hair, 0.14f);
            for (float side : {-1.0f, 1.0f}) Sphere(hair, {side * 0.32f, 0.87f, -0.04f}, 0.15f, 6, 4, o.hair);
            Placed star(model.PartMesh("Spine", "Spine"), Affine::Translate({0, 0.42f, 0.225f}));
            // The star is built flat at the origin, and the placement above brings it to the
            // chest. Both calls must name the same part, or the placement would not reach the
            // star.
            ExtrudeStar(model.PartMesh("Spine", "Spine"), StarOutline(0.18f, 0.08f, 5), 0, 0.02f, o.accent,
                        o.accent);
            return model;
        }
    }
}

// The chaser: a broad inspector in an Ocean-edge uniform with a peaked cap and a moustache.
Model Chaser() {
    Outfit o{SkinLight, Slate, OceanEdge, Ink, Sun, Ink, Slate, Slate, Ink, Cloud};
    // Set by name because a positional list would have to spell out the two flags before it as
    // well.
    o.blush = false;
    Model model = Figure(o, true);
    MeshBuilder& cap = model.PartMesh("Cap", "Head");
    Box(cap, {0, 0.86f, -0.02f}, {0.94f, 0.22f, 0.88f}, OceanEdge, 0.1f);
    Box(cap, {0, 0.74f, -0.01f}, {0.9f, 0.1f, 0.82f}, Ink, 0.03f);
    Box(cap, {0, 0.72f, kHeadFront + 0.04f}, {0.72f, 0.05f, 0.16f}, Ink, 0.02f);
    Box(cap, {0, 0.87f, kHeadFront + 0.06f}, {0.16f, 0.14f, 0.04f}, Sun, 0.02f);
    // The eyebrows go into this part too, so a template that hides "Moustache" hides them as well.
    MeshBuilder& face = model.PartMesh("Moustache", "Head");
    Box(face, {0, 0.27f, kHeadFront + 0.02f}, {0.42f, 0.1f, 0.07f}, Timber, 0.03f);
    for (float side : {-1.0f, 1.0f}) {
        // The roll changes sign with the side, which lifts the outer ends and lowers the inner
        // ones into a frown.
        Placed brow(face, Affine::At({side * 0.16f, 0.6f, kHeadFront + 0.01f}, {0, 0, side * 14.0f}));
        Box(face, {0, 0, 0}, {0.2f, 0.06f, 0.04f}, Slate);
    }
    MeshBuilder& spine = model.PartMesh("Spine", "Spine");
    // The badge sits at y 0.47 to 0.63, above the belly, whose top is at 0.4 and which would
    // otherwise cover it.
    Box(spine, {-0.2f, 0.55f, 0.24f}, {0.14f, 0.16f, 0.03f}, Sun, 0.02f);
    Box(spine, {0.2f, 0.55f, 0.24f}, {0.16f, 0.04f, 0.02f}, Cherry);
    Box(model.PartMesh("Hips", "Hips"), {0, 0.1f, 0.22f}, {0.16f, 0.1f, 0.03f}, Sun);
    return model;
}

}  // namespace tb::meshgen
