/*
 * Implements the engine clock with Qt. Time comes from an elapsed timer started at construction.
 * Waiting spins a local event loop that skips user input, and sleeping blocks the thread. Timers
 * are QTimers that call the given function on each timeout.
 */
#include "app/QtClock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <thread>

namespace {

class QtTickTimer : public TickTimer {
public:
    QtTickTimer(Millis interval, std::function<void()> onTick)
    {
        // A precise timer keeps the interval to the millisecond instead of letting Qt coarsen it.
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(int(interval.count()));
        QObject::connect(&timer_, &QTimer::timeout, std::move(onTick));
    }
    void start() override { timer_.start(); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

} // namespace

QtClock::QtClock()
{
    elapsed_.start();
}

Nanos QtClock::now() const
{
    return Nanos(elapsed_.nsecsElapsed());
}

void QtClock::wait(Millis duration)
{
    if (duration.count() <= 0) {
        // A zero or negative wait runs pending events once and returns at once.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    QEventLoop loop;
    // The loop is the timer's context object, so the single shot is tied to this loop and quits
    // only it.
    QTimer::singleShot(int(duration.count()), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void QtClock::sleep(Nanos duration)
{
    if (duration.count() > 0)
        std::this_thread::sleep_for(duration);
}

std::unique_ptr<TickTimer> QtClock::createTimer(Millis interval, std::function<void()> onTick)
{
    return std::make_unique<QtTickTimer>(interval, std::move(onTick));
}
