#pragma once
// Tuning of the physics, from assets/physics.json, and the collision matrix between layers.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Math.h"

namespace tb {

class LayerTable;

// Which pairs of layers collide; every pair does unless told otherwise.
class CollisionMatrix {
public:
    CollisionMatrix() { rows_.fill(~0u); }
    void SetCollide(int a, int b, bool collide);
    bool Collide(int a, int b) const;

private:
    std::array<uint32_t, 32> rows_{};
};

struct PhysicsSettings {
    Vec3 gravity{0, -9.81f, 0};
    float friction = 0.6f;
    float restitution = 0;
    // A body that moves slower than this for two seconds falls asleep.
    float sleepLinearSpeed = 0.1f;  // distance per second
    float sleepAngularSpeed = 5;    // degrees per second
    std::vector<std::pair<std::string, std::string>> ignoreLayerCollisions;
    // Bullet's own tree broadphase instead of the class broadphase, to compare the two (the game
    // never sets it; it is not read from the file).
    bool stockBroadphase = false;

    // Bad values are logged with `where` and keep their defaults.
    static PhysicsSettings FromJson(const Json& data, const std::string& where);
    // The file under the assets root; defaults when there is none.
    static PhysicsSettings Load(const std::string& path);
    // The matrix the named pairs describe; unknown layer names are logged and skipped.
    CollisionMatrix Matrix(const LayerTable& layers) const;
};

}  // namespace tb
