#pragma once

#include "app/services/secondticker.h"

// A second ticker that ticks when the test says so, and only while running.
class ManualTicker : public SecondTicker
{
public:
    using SecondTicker::SecondTicker;
    void start() override { m_active = true; }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    void advance()
    {
        if (m_active)
            emit tick();
    }

private:
    bool m_active = false;
};
