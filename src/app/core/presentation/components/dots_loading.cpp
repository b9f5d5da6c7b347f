/*
 * Maps a sine to 0..1, each dot 0.2 of a cycle after its left neighbour; at phase 0.25 dot 0 has
 * scale 1.
 */
#include "core/presentation/components/dots_loading.h"

#include <numbers>

#include <cmath>

namespace mirvale {

double dotsLoadingScale(double phase, int index)
{
    return (std::sin(2 * std::numbers::pi * (phase - 0.2 * index)) + 1) / 2;
}

} // namespace mirvale
