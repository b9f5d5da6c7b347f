#pragma once

#include <QCoro/QCoroTask>

#include <chrono>

namespace mirvale {

class Container;

// Prepares every service the interface needs, strictly one after another, behind a fixed wait.
class Loader
{
public:
    static constexpr std::chrono::milliseconds kFixedWait{2500};

    // fixedWait other than kFixedWait is for tests only.
    explicit Loader(Container &container, std::chrono::milliseconds fixedWait = kFixedWait);

    QCoro::Task<> initialize();

private:
    Container &m_container;
    std::chrono::milliseconds m_fixedWait;
};

} // namespace mirvale
