// The start's system part on Linux where it decides by itself, before Qt: a
// session without a D-Bus session bus gets an address where no bus can be, so
// that libdbus starts none of its own; a session with a bus keeps it.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "Start.h"

class TStartTest : public QObject {
    Q_OBJECT

    QByteArray SavedAddress, SavedRuntime;
    bool HadAddress = false, HadRuntime = false;

    static void Put(const char* Name, const QByteArray& Value)
    {
        if (Value.isNull())
            qunsetenv(Name);
        else
            qputenv(Name, Value);
    }

private slots:
    void initTestCase()
    {
        HadAddress = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
        SavedAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        HadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        SavedRuntime = qgetenv("XDG_RUNTIME_DIR");
    }

    void cleanupTestCase()
    {
        Put("DBUS_SESSION_BUS_ADDRESS", HadAddress ? SavedAddress : QByteArray());
        Put("XDG_RUNTIME_DIR", HadRuntime ? SavedRuntime : QByteArray());
    }

    void NoBusOfItsOwn_data()
    {
        QTest::addColumn<QByteArray>("Address"); // before the start; null: not set
        QTest::addColumn<QString>("Runtime");    // "none", "empty" or "with bus"
        QTest::addColumn<QByteArray>("After");   // null: still not set
        const QByteArray Session("unix:path=/run/user/1000/bus"), Nowhere("unix:path=/dev/null");
        QTest::newRow("the session's address") << Session << "empty" << Session;
        QTest::newRow("the bus in the runtime folder") << QByteArray() << "with bus" << QByteArray();
        QTest::newRow("a runtime folder without a bus") << QByteArray() << "empty" << Nowhere;
        QTest::newRow("no runtime folder") << QByteArray() << "none" << Nowhere;
        QTest::newRow("an empty address") << QByteArray("") << "empty" << Nowhere;
    }

    void NoBusOfItsOwn()
    {
        QFETCH(QByteArray, Address);
        QFETCH(QString, Runtime);
        QFETCH(QByteArray, After);
        QTemporaryDir Folder;
        QVERIFY(Folder.isValid());
        if (Runtime == QLatin1String("with bus")) {
            QFile Bus(Folder.filePath(QStringLiteral("bus")));
            QVERIFY(Bus.open(QIODevice::WriteOnly));
        }
        Put("XDG_RUNTIME_DIR", Runtime == QLatin1String("none") ? QByteArray() : QFile::encodeName(Folder.path()));
        Put("DBUS_SESSION_BUS_ADDRESS", Address);

        StartNoBusOfItsOwn();
        QCOMPARE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), !After.isNull());
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), After.isNull() ? QByteArray() : After);
    }
};

QTEST_GUILESS_MAIN(TStartTest)
#include "tst_Start.moc"
