// The read loop and the hold on the file, below the window.
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>

#include <vector>

#include "FileProbes.h"
#include "FileStream.h"
#include "Ripemd160.h"
#include "TestSupport.h"

namespace {

QByteArray Pattern(qsizetype Length)
{
    QByteArray Data(Length, Qt::Uninitialized);
    for (qsizetype I = 0; I < Length; ++I)
        Data[I] = static_cast<char>((I * 131 + 7) % 251);
    return Data;
}

QString Hex(const std::uint8_t* Bytes)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(Bytes), 20).toHex().toUpper());
}

} // namespace

using SizeList = std::vector<std::uint32_t>;
Q_DECLARE_METATYPE(SizeList)

class TFileStreamTest : public QObject {
    Q_OBJECT

private slots:
    void ReadLoopFeedsBlocks_data()
    {
        QTest::addColumn<qsizetype>("Length");
        QTest::addColumn<SizeList>("Updates");
        QTest::newRow("empty") << qsizetype(0) << SizeList{0};
        QTest::newRow("one byte") << qsizetype(1) << SizeList{1};
        QTest::newRow("one short of a block") << qsizetype(16383) << SizeList{16383};
        QTest::newRow("one block") << qsizetype(16384) << SizeList{16384, 0};
        QTest::newRow("one block and a byte") << qsizetype(16385) << SizeList{16384, 1};
        // The second block is handed out from the read-ahead, where a short rest
        // must not pass for a whole block.
        QTest::newRow("two blocks less a byte") << qsizetype(32767) << SizeList{16384, 16383};
        QTest::newRow("two blocks") << qsizetype(32768) << SizeList{16384, 16384, 0};
        // Beyond the stream's read-ahead, blocks still come whole.
        const auto Ahead = static_cast<qsizetype>(TFileStream::ReadAheadSize);
        SizeList Long(2 * TFileStream::ReadAheadSize / ReadBlockSize + 2, 16384);
        Long.back() = 100;
        QTest::newRow("past the read-ahead") << 2 * Ahead + 16384 + 100 << Long;
        Long.back() = 0;
        QTest::newRow("read-ahead multiple") << 2 * Ahead + 16384 << Long;
    }

    void ReadLoopFeedsBlocks()
    {
        QFETCH(qsizetype, Length);
        QFETCH(SizeList, Updates);
        const QString Path = Dir.filePath(QStringLiteral("data.bin"));
        const QByteArray Data = Pattern(Length);
        WriteFile(Path, Data);

        TRecordingHash Hash;
        Hash.Init();
        TFileStream Stream(Path.toStdString(), Path.toStdString());
        std::array<std::uint8_t, ReadBlockSize> Buffer{};
        HashFileStream(Stream, Hash, Buffer);
        std::uint8_t Digest[20];
        Hash.Final(Digest);

        QCOMPARE(Hash.Sizes, Updates);
        QCOMPARE(Hex(Digest), OpenSslDigest(Data));
    }

    // Some file systems give fewer bytes than asked before the end (procfs about
    // a page per read): blocks must still come whole, only the last one short.
    void ShortReadsBeforeTheEnd()
    {
        const std::string Path = "/proc/self/smaps"; // tens of KiB in any process
        if (!QFileInfo::exists(QString::fromStdString(Path)))
            QSKIP("no /proc/self/smaps here");
        TRecordingHash Hash;
        Hash.Init();
        TFileStream Stream(Path, Path);
        std::array<std::uint8_t, ReadBlockSize> Buffer{};
        HashFileStream(Stream, Hash, Buffer);

        QVERIFY2(Hash.Sizes.size() >= 2, "the loop ended before a whole block");
        for (std::size_t I = 0; I + 1 < Hash.Sizes.size(); ++I)
            QCOMPARE(Hash.Sizes[I], std::uint32_t(ReadBlockSize));
        QVERIFY(Hash.Sizes.back() < ReadBlockSize);
    }

    // The lock keeps a second holder out from the open to the release, and the
    // release (explicit or by the destructor) closes the file once.
    void LockHeldUntilRelease()
    {
        const QString Path = Dir.filePath(QStringLiteral("held.bin"));
        WriteFile(Path, "content");
        const QStringList Before = OpenDescriptors();
        {
            TFileStream Stream(Path.toStdString(), Path.toStdString());
            QVERIFY(!LockIsFree(Path));
            QCOMPARE(DescriptorOf(Path), Stream.Handle());
            QCOMPARE(::fcntl(Stream.Handle(), F_GETFL) & O_NONBLOCK, 0); // reads block as usual
            QVERIFY_THROWS_EXCEPTION(EFOpenError, TFileStream(Path.toStdString(), Path.toStdString()));
            Stream.Release();
            QCOMPARE(Stream.Handle(), -1);
            QVERIFY(LockIsFree(Path));
            Stream.Release();
        }
        QCOMPARE(OpenDescriptors(), Before);
        {
            TFileStream Stream(Path.toStdString(), Path.toStdString());
        }
        QVERIFY(LockIsFree(Path));
        QCOMPARE(OpenDescriptors(), Before);
    }

    void SystemTextLosesClosingStop()
    {
        for (int Error = 1; Error < 134; ++Error) {
            const std::string Text = SystemErrorText(Error);
            QVERIFY(!Text.empty());
            QVERIFY2(Text.back() != '.' && Text.back() != '\n', Text.c_str());
        }
    }

private:
    QTemporaryDir Dir;
};

QTEST_GUILESS_MAIN(TFileStreamTest)
#include "tst_FileStream.moc"
