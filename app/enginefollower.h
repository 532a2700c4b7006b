#ifndef ENGINEFOLLOWER_H
#define ENGINEFOLLOWER_H

#include <QObject>
#include <QTimer>

#include <functional>

class Reducer;

// When a window that takes long to redraw follows the engine: once its changes
// pause, and at once when a search ends. A running search announces every
// better set it finds, up to thousands of them; redrawing at each would make the
// search wait on the window, so none is redrawn until the search has ended.
// Even a line of text repainted costs more than a short search takes: only a
// search that has run for noticeMs has its notice shown, then at most once
// every noticeMs. While a search runs the follower hears neither its sets nor
// its steps: a window open must not slow the search, so its work is a few
// calls per search, whatever the number of steps and sets.
class EngineFollower : public QObject
{
    Q_OBJECT

public:
    // How long the changes must pause before the window is redrawn.
    static constexpr int pauseMs = 250;
    static constexpr int noticeMs = 200;

    EngineFollower(const Reducer &reducer, std::function<void()> redraw, QObject *parent = nullptr);

    // What a window shows of a long search while it runs.
    void setSearchNotice(std::function<void()> notice);

private:
    void changed();
    void searchStarted();
    void searchEnded();
    void hearSets();
    void redrawNow();

    const Reducer &reducer;
    std::function<void()> redraw;
    std::function<void()> searchNotice;
    QTimer pause;
    QTimer notice;                         // every noticeMs while a search runs
    QMetaObject::Connection announcements; // of the sets, cut while a search runs
    bool searchRunning = false;
    bool endingSearch = false; // redrawn once the search's last announcements have run
};

#endif // ENGINEFOLLOWER_H
