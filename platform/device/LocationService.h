#pragma once
// The device's location service: whether the user allows it, start, status, the last position and
// stop. It is an engine system so that each engine (the game, a test) has its own; Of() installs
// the desktop service when none is there yet.
//
// A desktop has no positioning hardware: its service is off unless the setting
// TRUNDLEBOLT_LOCATION gives fixed coordinates as "latitude,longitude" in decimal degrees with a
// full stop ("52.52,13.405"), in which case it starts at once and reports them.

#include <memory>
#include <optional>
#include <string_view>

#include "platform/engine/EngineSystem.h"

namespace tb {

class Engine;

enum class LocationServiceStatus { stopped, initializing, running, failed };

struct LocationInfo {
    double latitude = 0;
    double longitude = 0;
};

class LocationService : public EngineSystem {
public:
    // The engine's service, the desktop one (from the settings) when none was added before.
    static LocationService& Of(Engine& engine);

    virtual bool isEnabledByUser() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual LocationServiceStatus status() const = 0;
    // The last position; meaningful while the status is running.
    virtual LocationInfo lastData() const = 0;
};

// The desktop service: allowed only when it has coordinates, and then running as soon as it starts.
class FixedLocationService : public LocationService {
public:
    explicit FixedLocationService(std::optional<LocationInfo> coordinates) : coordinates_(coordinates) {}
    // From TRUNDLEBOLT_LOCATION; a value that is not two coordinates in range is logged and ignored.
    static std::unique_ptr<FixedLocationService> FromSettings();
    // "lat,lon" in decimal degrees, latitude within ±90 and longitude within ±180.
    static std::optional<LocationInfo> ParseCoordinates(std::string_view text);

    bool isEnabledByUser() const override { return coordinates_.has_value(); }
    void Start() override;
    void Stop() override { status_ = LocationServiceStatus::stopped; }
    LocationServiceStatus status() const override { return status_; }
    LocationInfo lastData() const override { return coordinates_.value_or(LocationInfo{}); }

private:
    std::optional<LocationInfo> coordinates_;
    LocationServiceStatus status_ = LocationServiceStatus::stopped;
};

}  // namespace tb
