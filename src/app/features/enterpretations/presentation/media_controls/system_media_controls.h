#pragma once

#include <memory>

namespace mirvale {

class Container;

// The recitation as the desktop's media controls see it. On Linux an MPRIS player on the session bus
// (title: chapter and verse; play, pause, stop); elsewhere nothing, as the media keys reach the window
// as key presses there.
class SystemMediaControls
{
public:
    virtual ~SystemMediaControls() = default;
    // Null when the platform has none or the session bus is out of reach.
    [[nodiscard]] static std::unique_ptr<SystemMediaControls> start(Container &container);
};

} // namespace mirvale
