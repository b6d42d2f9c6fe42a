#include "FakeWindowFrame.h"

#include "WindowFrame.h"

#include <QWidget>
#include <QWindow>

std::optional<QMargins> WindowManagerFrame(const QWidget* Window)
{
    if (!Window->windowHandle() || !Window->windowHandle()->handle())
        return std::nullopt;
    return FakeWindowFrame::Announced;
}

bool QtFrameMarginsFinal()
{
    return FakeWindowFrame::QtMarginsFinal;
}

bool FrameMayHaveChanged(const QWidget*, const QByteArray& EventType, void*)
{
    return EventType == FakeWindowFrame::ChangeEvent;
}

QMargins QtFrameShadows(const QWindow*)
{
    return {};
}
