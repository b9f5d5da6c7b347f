#pragma once

#include <QString>

namespace mirvale {

// Base of every failure record a repository returns instead of raising.
class Failure
{
public:
    virtual ~Failure() = default;
    [[nodiscard]] virtual QString toString() const = 0;
};

} // namespace mirvale
