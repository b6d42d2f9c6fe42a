#pragma once
// The computation of ButtonHashClick, run on a worker thread (file/HashJob.h)
// while the GUI thread goes on serving events: the window repaints but takes no
// input, and after ProgressDelayMs a progress window shows how far it got.
// "Abbrechen", Escape and closing the window cancel; closing first waits for the
// worker, so that the window closes with no thread left. The window's close
// button, where given, stays live and closes it.
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "HashJob.h"

class QAbstractButton;
class QWidget;
class TDCP_hash;
class TFileStream;

struct THashRunResult {
    THashJob::TOutcome Outcome = THashJob::TOutcome::Cancelled;
    std::vector<std::uint8_t> Digest; // Done: the digest bytes
    std::exception_ptr Error;         // Failed: what went wrong, to be reported here
};

// Small files never flash a window; the progress moves at most every ProgressIntervalMs.
inline constexpr int ProgressDelayMs = 500;
inline constexpr int ProgressIntervalMs = 100;

// Stream is open and Hash has had Init; both are the worker's until this returns,
// and the stream is released by then. Window is the main window, Path the file's
// name for the progress window; CloseButton, where given, the window's button that closes it.
THashRunResult RunHashJob(QWidget* Window, TFileStream& Stream, TDCP_hash& Hash, const QString& Path,
                          const std::function<void()>& AfterRead, QAbstractButton* CloseButton = nullptr);
