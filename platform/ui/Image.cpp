/*
 * Builds an image's triangles, six vertices for a quad and three for each step of a fan. Shapes
 * are worked out in a unit square with its origin at the bottom left, and SquareMap turns each
 * point into a screen position and a texture coordinate together, so a partial fill crops the
 * sprite instead of squeezing it. BuildMesh finds the sprite's part of the texture, then chooses
 * AddQuad, AddSliced or AddFan by image type and fill method.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace tb {
namespace {

// A range in fractions of the texture; the defaults cover all of it, which serves images without a
// sprite rectangle or a known texture size.
struct UVRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// Maps points of the unit square over the element to the screen and to the texture.
struct SquareMap {
    UIRect rect;
    UVRect uv;
    Color color;
    UIVertex At(Vec2 q) const {
        return {{rect.x + q.x * rect.width, rect.y + q.y * rect.height},
                {uv.u0 + q.x * (uv.u1 - uv.u0), uv.v0 + q.y * (uv.v1 - uv.v0)},
                color};
    }
};

void AddQuad(UIMesh& out, const SquareMap& m, Vec2 q0, Vec2 q1) {
    // An empty span adds nothing, so a fill amount of 0 gives an empty mesh.
    if (q1.x <= q0.x || q1.y <= q0.y) return;
    UIVertex a = m.At(q0), b = m.At({q1.x, q0.y}), c = m.At(q1), d = m.At({q0.x, q1.y});
    // Both triangles run counter-clockwise from the bottom left and share the diagonal a to c.
    out.insert(out.end(), {a, b, c, a, c, d});
}

// Where a ray from `c` inside (or on the edge of) the unit square leaves it.
Vec2 ExitPoint(Vec2 c, float degrees) {
    float dx = std::cos(degrees * kDegToRad), dy = std::sin(degrees * kDegToRad);
    // The cosine of 90 degrees comes out as a tiny non-zero float. From a centre on the left side,
    // a tiny negative dx would make the distance to that side 0 and collapse the ray onto the
    // centre.
    if (std::fabs(dx) < 1e-6f) dx = 0;
    if (std::fabs(dy) < 1e-6f) dy = 0;
    // t becomes the distance to the nearest side the ray moves towards. From (0.5, 0.5) at 45
    // degrees both sides give 0.5 / 0.7071 = 0.7071, so it leaves at the corner (1, 1).
    float t = 1e9f;
    if (dx > 0) t = std::min(t, (1 - c.x) / dx);
    if (dx < 0) t = std::min(t, -c.x / dx);
    if (dy > 0) t = std::min(t, (1 - c.y) / dy);
    if (dy < 0) t = std::min(t, -c.y / dy);
    if (t > 1e8f) t = 0;
    return {std::clamp(c.x + dx * t, 0.0f, 1.0f), std::clamp(c.y + dy * t, 0.0f, 1.0f)};
}

// A fan about `center` from `start` degrees, `sweep` degrees clockwise (or counter-clockwise),
// clipped to the unit square.
void AddFan(UIMesh& out, const SquareMap& m, Vec2 center, float start, float sweep, bool clockwise) {
    if (sweep <= 0) return;
    const float dir = clockwise ? -1.0f : 1.0f;
    // Each outline point is paired with its angle from the start, measured in the turning
    // direction, so one ascending sort orders the fan for both directions.
    std::vector<std::pair<float, Vec2>> points{{0.0f, ExitPoint(center, start)}};
    // Corners within the sweep must be outline points too; a straight line between two exit points
    // on different sides would cut them off.
    const Vec2 corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (Vec2 corner : corners) {
        Vec2 d = corner - center;
        // A centre lying on a corner, as in radial90, has no direction to that corner.
        if (d.Length() < 1e-6f) continue;
        float angle = std::atan2(d.y, d.x) * kRadToDeg;
        // Clockwise from 270 about the middle, the corner (0, 0) lies at -135 degrees: -1 * (-135
        // - 270) = 405, and fmod leaves 45, so the fan reaches it after 45 degrees. fmod keeps the
        // sign, hence the step up for negative results.
        float offset = std::fmod(dir * (angle - start), 360.0f);
        if (offset < 0) offset += 360.0f;
        // Corners at either end of the sweep are dropped, since the exit points already stand
        // there and would form triangles without area.
        if (offset > 1e-4f && offset < sweep - 1e-4f) points.emplace_back(offset, corner);
    }
    points.emplace_back(sweep, ExitPoint(center, start + dir * sweep));
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    UIVertex c = m.At(center);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        UIVertex a = m.At(points[i].second), b = m.At(points[i + 1].second);
        // Keep every triangle counter-clockwise on the screen.
        if (clockwise)
            out.insert(out.end(), {c, b, a});
        else
            out.insert(out.end(), {c, a, b});
    }
}

void AddSliced(UIMesh& out, const SquareMap& m, const SpriteBorder& border, Vec2 spritePixels,
               Vec2 pixelScale) {
    // Borders keep their size on the screen (one texture pixel per canvas unit), shrunk together
    // when the element is smaller than both borders.
    float left = border.left * pixelScale.x, right = border.right * pixelScale.x;
    float bottom = border.bottom * pixelScale.y, top = border.top * pixelScale.y;
    // Borders of 30 and 10 on an element 20 pixels wide get k = 0.5 and become 15 and 5, which
    // leaves no middle column.
    if (left + right > m.rect.width && left + right > 0) {
        float k = m.rect.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > m.rect.height && bottom + top > 0) {
        float k = m.rect.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    // The same cut lines, as fractions of the element and then of the sprite. A left border of 8
    // on a 32-pixel sprite cuts the texture at 0.25; at a pixelScale of 2 on an element 160 pixels
    // wide it cuts the screen at 16 / 160 = 0.1.
    const float xs[] = {0, left / m.rect.width, 1 - right / m.rect.width, 1};
    const float ys[] = {0, bottom / m.rect.height, 1 - top / m.rect.height, 1};
    const float us[] = {0, border.left / spritePixels.x, 1 - border.right / spritePixels.x, 1};
    const float vs[] = {0, border.bottom / spritePixels.y, 1 - border.top / spritePixels.y, 1};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Skips cells without area, such as those of a missing border or of a middle that was
            // shrunk away.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            SquareMap cell = m;
            cell.rect = {m.rect.x + xs[col] * m.rect.width, m.rect.y + ys[row] * m.rect.height,
                         (xs[col + 1] - xs[col]) * m.rect.width, (ys[row + 1] - ys[row]) * m.rect.height};
            // The cuts are fractions of the sprite, so they are rescaled into the part of the
            // texture that the sprite covers.
            float du = m.uv.u1 - m.uv.u0, dv = m.uv.v1 - m.uv.v0;
            cell.uv = {m.uv.u0 + us[col] * du, m.uv.v0 + vs[row] * dv, m.uv.u0 + us[col + 1] * du,
                       m.uv.v0 + vs[row + 1] * dv};
            AddQuad(out, cell, {0, 0}, {1, 1});
        }
    }
}

}  // namespace

void Image::BuildMesh(UIMesh& out, Vec2 textureSize) const {
    // Cleared before the size check, so an element without area yields an empty mesh and not the
    // caller's old triangles.
    out.clear();
    if (screenRect.width <= 0 || screenRect.height <= 0) return;
    const bool knownTexture = textureSize.x > 0 && textureSize.y > 0;
    SquareMap m{screenRect, {}, drawColor};
    Vec2 spritePixels = textureSize;
    // A sprite at x 64, 32 wide, in a texture 256 wide gets u from 0.25 to 0.375. Without a
    // texture size this division is impossible and the whole texture is used.
    if (knownTexture && !sprite.rect.empty()) {
        m.uv = {sprite.rect.x / textureSize.x, sprite.rect.y / textureSize.y,
                (sprite.rect.x + sprite.rect.width) / textureSize.x,
                (sprite.rect.y + sprite.rect.height) / textureSize.y};
        spritePixels = {sprite.rect.width, sprite.rect.height};
    }

    switch (imageType) {
        case ImageType::simple:
            AddQuad(out, m, {0, 0}, {1, 1});
            return;
        case ImageType::sliced:
            if (knownTexture && sprite.border.any())
                AddSliced(out, m, sprite.border, spritePixels, pixelScale);
            else
                AddQuad(out, m, {0, 0}, {1, 1});
            return;
        case ImageType::filled:
            break;
    }
    const float fill = Clamp01(fillAmount);
    const int origin = fillOrigin;
    switch (fillMethod) {
        case FillMethod::horizontal:
            // Filling from the right keeps the right-hand part: at 0.25 the quad starts at x =
            // 0.75. Any origin other than 1 counts as left.
            if (origin == 1)
                AddQuad(out, m, {1 - fill, 0}, {1, 1});
            else
                AddQuad(out, m, {0, 0}, {fill, 1});
            return;
        case FillMethod::vertical:
            if (origin == 1)
                AddQuad(out, m, {0, 1 - fill}, {1, 1});
            else
                AddQuad(out, m, {0, 0}, {1, fill});
            return;
        case FillMethod::radial90: {
            // The corner, and the angles its quarter spans inside the element.
            const Vec2 centers[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            // The lower angle of each corner's quarter. For the top left corner the inside spans
            // -90 to 0, so a clockwise fill starts at 0 and turns down, and a counter-clockwise
            // one starts at -90 and turns up.
            const float lows[] = {0, -90, 180, 90};
            int o = std::clamp(origin, 0, 3);
            float start = fillClockwise ? lows[o] + 90 : lows[o];
            AddFan(out, m, centers[o], start, fill * 90, fillClockwise);
            return;
        }
        case FillMethod::radial180: {
            const Vec2 centers[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            // The lower angles match the quarter's, but each half spans 180 degrees: from the
            // middle of the left edge the inside runs from -90 to 90.
            const float lows[] = {0, -90, 180, 90};
            int o = std::clamp(origin, 0, 3);
            float start = fillClockwise ? lows[o] + 180 : lows[o];
            AddFan(out, m, centers[o], start, fill * 180, fillClockwise);
            return;
        }
        case FillMethod::radial360: {
            // Here the start is the same for both directions. Origin 0 with a fill of 0.25 turns
            // clockwise from 270 to 180 and covers the bottom left quarter.
            const float starts[] = {270, 0, 90, 180};
            AddFan(out, m, {0.5f, 0.5f}, starts[std::clamp(origin, 0, 3)], fill * 360, fillClockwise);
            return;
        }
    }
}

void Image::Describe(TypeDescriber<Image>& d) {
    d.Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("imageType", &Image::imageType)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise);
}

TB_COMPONENT(Image)

}  // namespace tb
