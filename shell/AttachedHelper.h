#pragma once
// The helper objects that shell/ hangs on a window or on the application
// (outer-size keeper, layout record, maximise undoer, blocker watch, Wayland
// input) are plain QObjects without Q_OBJECT. Qt 6.8's findChild<T*> refuses
// such a class at compile time, and Qt 6.4's matched any QObject of the name
// given; so they are found by dynamic_cast among the direct children (a class
// derived from T counts as T).
#include <QObject>

template <class T>
T* FindAttached(const QObject* Owner)
{
    if (!Owner)
        return nullptr;
    for (QObject* Child : Owner->children())
        if (auto* Helper = dynamic_cast<T*>(Child))
            return Helper;
    return nullptr;
}

// The owner's helper of type T, made by Make() when it has none yet.
template <class T, class TMake>
T* AttachedHelper(const QObject* Owner, TMake&& Make)
{
    T* Helper = FindAttached<T>(Owner);
    return Helper ? Helper : Make();
}
