#pragma once

#include <functional>
#include <memory>

namespace mirvale {

class Container;

// A typed, named recipe for one single-instance service of the root container.
template<class T>
struct Provider
{
    const char *name;
    std::function<std::shared_ptr<T>(Container &)> create;
};

// A typed, named recipe for a family of holders, one per argument. The container owns nothing of a
// family member: the watch handles do.
template<class T, class Arg>
struct FamilyProvider
{
    const char *name;
    std::function<std::unique_ptr<T>(Container &, const Arg &)> create;
};

} // namespace mirvale
