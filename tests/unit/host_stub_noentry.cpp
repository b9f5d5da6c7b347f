// A loadable library without the application's entries.
#include <QtGlobal>

extern "C" Q_DECL_EXPORT int mirvale_host_stub_without_entries() { return 0; }
