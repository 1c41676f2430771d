#pragma once

#include "bench/benchsupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

namespace bench {

// The longest the user-interface thread went without handling its events:
// the longest gap between two ticks of a 2 ms timer of that thread, or
// between two events it handled (work done a slice at a time behind a
// progress window keeps a zero timer going, which holds back the probe's
// timer while the window's own events are handled between the slices). Its
// processor time in that stretch, and its wait for a processor, tell work
// and a busy machine from a wait for something else (a lock, the disk).
// On a busy machine the longest stretch is often mostly a wait for a
// processor, and a shorter one holds more work: the stretch in which the
// thread spent the most processor time is kept beside it, with its length
// and its wait.
class StretchProbe : public QObject {
public:
    StretchProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Events the loop hands out (a repaint asked for, a timer, a queued
        // call), not those work sends on its way (a window shown); a tick
        // reads the thread's times, no more often than the timer's.
        const QEvent::Type type = event->type();
        if ((type == QEvent::Timer || type == QEvent::UpdateRequest || type == QEvent::MetaCall)
            && m_timer.isActive() && nowMs(Clock::Wall) - m_last >= 2)
            tick();
        return false;
    }
    void start()
    {
        m_longest = 0;
        m_longestCpu = 0;
        m_longestQueued = 0;
        m_busiest = 0;
        m_busiestCpu = 0;
        m_busiestQueued = 0;
        m_busiestEnd = 0;
        m_longestEnd = 0;
        m_last = nowMs(Clock::Wall);
        m_lastCpu = nowMs(Clock::ThisThread);
        m_lastQueued = queuedMs();
        m_timer.start();
    }
    double stop()
    {
        tick();
        m_timer.stop();
        return m_longest;
    }
    // The longest stretch since start().
    double longest() const { return m_longest; }
    // The thread's processor time in the longest stretch.
    double longestCpu() const { return m_longestCpu; }
    // The thread's wait for a processor in the longest stretch (-1: not
    // known).
    double longestQueued() const { return m_longestQueued; }
    // The stretch since start() in which the thread spent the most
    // processor time: that time, the stretch's length and its wait for a
    // processor (-1: not known).
    double busiestCpu() const { return m_busiestCpu; }
    double busiest() const { return m_busiest; }
    double busiestQueued() const { return m_busiestQueued; }
    // When that stretch ended, on the steady clock (ms): a profile taken on
    // the same clock is cut to it.
    double busiestEnd() const { return m_busiestEnd; }
    // When the longest stretch ended, on the steady clock (ms).
    double longestEnd() const { return m_longestEnd; }

private:
    void tick()
    {
        const double now = nowMs(Clock::Wall);
        const double cpu = nowMs(Clock::ThisThread);
        const double queued = queuedMs();
        const double stretchQueued = queued >= 0 && m_lastQueued >= 0 ? queued - m_lastQueued : -1;
        if (now - m_last > m_longest) {
            m_longest = now - m_last;
            m_longestCpu = cpu - m_lastCpu;
            m_longestQueued = stretchQueued;
            m_longestEnd = now;
        }
        if (cpu - m_lastCpu > m_busiestCpu) {
            m_busiestCpu = cpu - m_lastCpu;
            m_busiest = now - m_last;
            m_busiestQueued = stretchQueued;
            m_busiestEnd = now;
        }
        m_last = now;
        m_lastCpu = cpu;
        m_lastQueued = queued;
    }
    QTimer m_timer;
    double m_last = 0;
    double m_lastCpu = 0;
    double m_longest = 0;
    double m_longestCpu = 0;
    double m_lastQueued = 0;
    double m_longestQueued = 0;
    double m_busiest = 0;
    double m_busiestCpu = 0;
    double m_busiestQueued = 0;
    double m_busiestEnd = 0;
    double m_longestEnd = 0;
};

} // namespace bench
