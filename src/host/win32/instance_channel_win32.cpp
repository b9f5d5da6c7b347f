#include "instance_channel.h"

#include <windows.h>

#include <vector>

namespace mirvale::host::instanceChannel {

namespace {

// The user SID of a process's token, as bytes; empty when it cannot be read.
std::vector<BYTE> userOf(HANDLE process)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    const bool read = size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    CloseHandle(token);
    if (!read)
        return {};
    const PSID sid = reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid;
    const DWORD length = GetLengthSid(sid);
    const BYTE *bytes = static_cast<const BYTE *>(sid);
    return std::vector<BYTE>(bytes, bytes + length);
}

} // namespace

std::optional<QString> addressFor(const QString &name)
{
    // Pipe names are machine-wide; the session keeps another signed-in user's copy apart.
    DWORD session = 0;
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &session))
        return std::nullopt;
    return QStringLiteral("%1-s%2").arg(name).arg(session);
}

bool peerIsThisUser(qintptr descriptor, bool serverSide)
{
    const HANDLE pipe = reinterpret_cast<HANDLE>(descriptor);
    ULONG pid = 0;
    const BOOL known = serverSide ? GetNamedPipeClientProcessId(pipe, &pid) : GetNamedPipeServerProcessId(pipe, &pid);
    if (!known)
        return false;
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return false;
    const std::vector<BYTE> peer = userOf(process);
    CloseHandle(process);
    const std::vector<BYTE> self = userOf(GetCurrentProcess());
    return !self.empty() && peer == self;
}

bool isOwnLeftover(const QString &) { return false; } // a pipe goes with its last handle

bool isFree(const QString &) { return true; }

} // namespace mirvale::host::instanceChannel
