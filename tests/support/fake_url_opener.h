#pragma once

#include "core/platform/url_opener.h"

#include <QStringList>

#include <stdexcept>

// Records the addresses it is asked to open and answers as told.
class FakeUrlOpener : public mirvale::UrlOpener
{
public:
    enum class Outcome {
        Accept,
        Decline,
        OpenerFails,  // no browser or mail program could be started
        ProgramFault, // a fault of the program itself, not the system's answer
    };
    QStringList opened;
    Outcome outcome = Outcome::Accept;

    QCoro::Task<bool> open(QUrl url) override
    {
        opened << url.toString();
        if (outcome == Outcome::OpenerFails)
            throw mirvale::UrlOpenerError("no handler");
        if (outcome == Outcome::ProgramFault)
            throw std::logic_error("bad argument");
        co_return outcome == Outcome::Accept;
    }
};
