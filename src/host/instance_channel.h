#pragma once

#include <QString>

#include <optional>

namespace mirvale::host {

// Where the single-instance socket lives and who may be at its other end, per platform. A name in a
// folder others can write to can be taken first by another account, so the socket sits where only
// this user can make files, and each end checks that the other runs as the same user.
namespace instanceChannel {

// The address to listen on and connect to for `name`: on Unix a path in XDG_RUNTIME_DIR (or, without
// one, in a folder of this user's own under the temporary folder), on Windows a pipe name of this
// session. Nothing when no folder can be trusted: then no socket is used at all.
[[nodiscard]] std::optional<QString> addressFor(const QString &name);

// Whether the process at the other end of the connected socket or pipe runs as this user.
// `serverSide`: the descriptor is a connection the server accepted (else a client's socket).
[[nodiscard]] bool peerIsThisUser(qintptr descriptor, bool serverSide);

// Whether what stands at the address is a socket of this user's that nobody listens on any more, and
// so may be removed. Anything else (a file, a folder, someone else's socket) is left alone.
[[nodiscard]] bool isOwnLeftover(const QString &address);
// Whether nothing at all stands at the address.
[[nodiscard]] bool isFree(const QString &address);

} // namespace instanceChannel

} // namespace mirvale::host
