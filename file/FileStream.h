#pragma once
// Holding and reading the chosen file without Qt, so that the benchmark runs the
// very read loop that ButtonHashClick runs.
//
// The stream holds the file exclusively from the open to the release and refuses
// anything that is not a regular file; how it does so is the system's part, in
// FileSystem.h with one implementation per system. A read error throws instead
// of looking like the end of the file, and the file's size and times are
// compared after the last read.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "Exception.h"
#include "FileSystem.h"

class TDCP_hash;

// The file cannot be opened, is no regular file or is held by another lock holder.
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

// Reading failed part way, or the file changed while it was read.
class EReadError : public Exception {
public:
    using Exception::Exception;
};

// Reads that another thread can cancel, also while one waits in the system (a
// network share that stopped answering, a file still being downloaded). Once
// cancelled, each read fails with CancelledReadError(), without the system for
// the reads that had not begun.
class TCancellableReads {
public:
    std::int64_t Read(TFileHandle File, void* Buffer, std::size_t Size, TSystemError& Error);
    // Any thread. A read that was just about to begin when Cancel came may
    // still begin and wait: Cancel again reaches it.
    void Cancel() noexcept;

private:
    std::mutex Lock;
    bool CancelAsked = false;
    TReaderThread Reader = nullptr; // the thread inside Read
};

class TFileStream {
public:
    // NativePath: the file name in UTF-8, turned into the system's own form
    // inside (OpenFileExclusive); DisplayPath: the name as the message shows it.
    TFileStream(const std::string& NativePath, const std::string& DisplayPath);
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;
    ~TFileStream();

    // Fills Buffer as far as the file allows; fewer bytes than asked only at the
    // end of the file. Throws EReadError when the system reports an error.
    // The system is asked for ReadAheadSize bytes at a time: one call per 16 KiB
    // block would cost more than a fifth of the hashing time.
    std::size_t Read(std::span<std::uint8_t> Buffer);
    // The same bytes as Read(Buffer), but where the read-ahead already holds all
    // of them they are handed out in place instead of being copied into Buffer:
    // the copy would cost the hashing a few per cent.
    std::span<const std::uint8_t> ReadBlock(std::span<std::uint8_t> Buffer);
    static constexpr std::size_t ReadAheadSize = 256 * 1024;
    // Throws EReadError when the size or the times differ from the open.
    void CheckUnchanged() const;
    // Closes the file (and so drops the lock); later calls do nothing. A
    // read-ahead thread is stopped and waited for first.
    void Release() noexcept;
    // From now on a thread of the stream's own reads the next ReadAheadSize
    // bytes while the caller uses the current ones, so that the system's copy
    // from its cache overlaps the hashing. The bytes, their order and the errors
    // stay those of Read; the file is still read once, from start to end.
    // Only before the first read; later it does nothing.
    void StartReadAhead();
    // The read-ahead thread's reads: larger, since each one costs a hand-over.
    static constexpr std::size_t BackgroundReadSize = 1024 * 1024;

    // Any thread: makes the read under way fail where the system can cancel it,
    // and every later one. The read fails with a read error; the caller that
    // asked for it knows it as its own cancel.
    void CancelReads() noexcept { Reads.Cancel(); }

    TFileHandle Handle() const { return Fd; }
    bool IsOpen() const { return Fd != NoFileHandle; }
    // The file's size at the open, and the bytes Read has handed out so far.
    std::uint64_t Size() const { return Opened.Size; }
    std::uint64_t Delivered() const { return DeliveredBytes; }

private:
    struct TReadAhead;
    // Refills the read-ahead buffer: by itself, or from the read-ahead thread.
    void Fill();

    TCancellableReads Reads;
    std::unique_ptr<TReadAhead> Background;
    TFileHandle Fd = NoFileHandle;
    TFileStamp Opened;
    std::unique_ptr<std::uint8_t[]> Ahead;
    std::size_t AheadBegin = 0, AheadEnd = 0;
    bool AtEnd = false;
    TSystemError ReadError = 0; // the first failed read's error, reported again by later reads
    std::uint64_t DeliveredBytes = 0;
};

inline constexpr std::size_t ReadBlockSize = 16384;

// The read loop of ButtonHashClick: blocks of ReadBlockSize bytes, each passed to
// Update, the last one short (0 bytes for a length that is a multiple of the block
// size), then the check that the file did not change. AfterRead, when set, runs
// after every read; tests use it to disturb the file part way.
void HashFileStream(TFileStream& Stream, TDCP_hash& Hash,
                    std::span<std::uint8_t, ReadBlockSize> Buffer,
                    const std::function<void()>& AfterRead = {});
