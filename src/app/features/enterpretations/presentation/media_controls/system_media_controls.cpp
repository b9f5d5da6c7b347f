/*
 * Chooses the media controls at build time: the MPRIS player where MIRVALE_HAS_MPRIS is defined,
 * otherwise a null pointer that callers must expect.
 */
#include "features/enterpretations/presentation/media_controls/system_media_controls.h"

#include <QtGlobal>

#ifdef MIRVALE_HAS_MPRIS
#include "features/enterpretations/presentation/media_controls/mpris/mpris_media_controls.h"
#endif

namespace mirvale {

std::unique_ptr<SystemMediaControls> SystemMediaControls::start(Container &container)
{
#ifdef MIRVALE_HAS_MPRIS
    return MprisMediaControls::start(container);
#else
    Q_UNUSED(container);
    return nullptr;
#endif
}

} // namespace mirvale
