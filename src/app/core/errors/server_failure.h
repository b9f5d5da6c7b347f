/*
 * Records a failure as a message, a code and an optional status, fixed at construction and
 * readable singly or as one line of text.
 */
#pragma once

#include "core/errors/failure.h"

#include <optional>

namespace mirvale {

class ServerFailure : public Failure
{
public:
    ServerFailure(QString message, int code, std::optional<int> status = std::nullopt)
        : m_status(status)
        , m_message(std::move(message))
        , m_code(code)
    {
    }

    [[nodiscard]] std::optional<int> status() const { return m_status; }
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] int code() const { return m_code; }

    // ServerFailure(message: …, code: …, status: …); an absent status reads "null".
    [[nodiscard]] QString toString() const override
    {
        // A single arg() call fills the three places in one pass, so a message that itself
        // contains "%2" is kept as it stands instead of taking in the code.
        return QStringLiteral("ServerFailure(message: %1, code: %2, status: %3)")
            .arg(m_message, QString::number(m_code), m_status ? QString::number(*m_status) : QStringLiteral("null"));
    }

    bool operator==(const ServerFailure &) const = default;

private:
    std::optional<int> m_status;
    QString m_message;
    int m_code = 0;
};

} // namespace mirvale
