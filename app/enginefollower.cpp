#include "enginefollower.h"

#include "reducer.h"

#include <utility>

EngineFollower::EngineFollower(const Reducer &reducer, std::function<void()> redraw,
                               QObject *parent)
    : QObject(parent), reducer(reducer), redraw(std::move(redraw))
{
    pause.setSingleShot(true);
    connect(&pause, &QTimer::timeout, this, &EngineFollower::redrawNow);
    // A precise timer never fires early: the notice comes at most every noticeMs. It fires as
    // the search lets events run, between its steps, and the notice is painted then.
    notice.setTimerType(Qt::PreciseTimer);
    notice.setInterval(noticeMs);
    connect(&notice, &QTimer::timeout, this, [this] { searchNotice(); });
    connect(&reducer, &Reducer::update_PB_gearsCalcRange, this, &EngineFollower::searchStarted);
    connect(&reducer, &Reducer::gearsCalcEnded, this, &EngineFollower::searchEnded);
    hearSets();
    connect(&reducer, &Reducer::actVerifGearsExpectedValues, this, &EngineFollower::changed);
    connect(&reducer, &Reducer::actVerifGearsGotValues, this, &EngineFollower::changed);
    connect(&reducer, &Reducer::designSettingsChanged, this, &EngineFollower::changed);
}

// A change restarts the pause; one change of an input announces several values.
void EngineFollower::changed()
{
    if (!searchRunning && !endingSearch)
        pause.start(pauseMs);
}

void EngineFollower::setSearchNotice(std::function<void()> notice)
{
    searchNotice = std::move(notice);
}

// The sets a search announces are all ignored until it ends: unheard, they cost it nothing.
void EngineFollower::searchStarted()
{
    searchRunning = true;
    pause.stop();
    disconnect(announcements);
    if (searchNotice)
        notice.start();
}

// What the program does with the search's last announcements runs first, then
// the window is redrawn, without waiting for a pause.
void EngineFollower::searchEnded()
{
    searchRunning = false;
    endingSearch = true;
    notice.stop();
    hearSets();
    pause.start(0);
}

void EngineFollower::hearSets()
{
    if (!announcements)
        announcements = connect(&reducer, &Reducer::actGearsResult, this, &EngineFollower::changed);
}

void EngineFollower::redrawNow()
{
    endingSearch = false;
    redraw();
}
