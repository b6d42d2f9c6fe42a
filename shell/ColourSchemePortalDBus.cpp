#include "ColourSchemePortal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QObject>
#include <QVariant>

namespace {

const QString Service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString Path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString Interface = QStringLiteral("org.freedesktop.portal.Settings");
const QString Namespace = QStringLiteral("org.freedesktop.appearance");
const QString Key = QStringLiteral("color-scheme");
// A running portal answers at once.
constexpr int AnswerMs = 1000;

TDesktopScheme SchemeOf(const QVariant& Value)
{
    QVariant V = Value;
    // Read wraps the value in one variant more than ReadOne.
    while (V.userType() == qMetaTypeId<QDBusVariant>())
        V = V.value<QDBusVariant>().variant();
    switch (V.toUInt()) {
    case 1:
        return TDesktopScheme::Dark;
    case 2:
        return TDesktopScheme::Light;
    default:
        return TDesktopScheme::None;
    }
}

class TSchemeWatch : public QObject {
    Q_OBJECT

public:
    TSchemeWatch(QObject* Owner, std::function<void(TDesktopScheme)> Changed)
        : QObject(Owner), OnChange(std::move(Changed))
    {
        QDBusConnection Bus = QDBusConnection::sessionBus();
        Bus.connect(Service, Path, Interface, QStringLiteral("SettingChanged"), this,
                    SLOT(SettingChanged(QString, QString, QDBusVariant)));
        // A portal that starts later (another program asked for it) is asked then.
        auto* Starts = new QDBusServiceWatcher(Service, Bus, QDBusServiceWatcher::WatchForRegistration, this);
        connect(Starts, &QDBusServiceWatcher::serviceRegistered, this, [this] { OnChange(PortalColourScheme()); });
    }

private slots:
    void SettingChanged(const QString& Group, const QString& Name, const QDBusVariant& Value)
    {
        if (Group == Namespace && Name == Key)
            OnChange(SchemeOf(Value.variant()));
    }

private:
    std::function<void(TDesktopScheme)> OnChange;
};

} // namespace

TDesktopScheme PortalColourScheme()
{
    QDBusConnection Bus = QDBusConnection::sessionBus();
    if (!Bus.isConnected())
        return TDesktopScheme::None;
    // ReadOne since version 2 of the interface; Read before it (Debian 12's portal has both).
    for (const QString& Method : {QStringLiteral("ReadOne"), QStringLiteral("Read")}) {
        QDBusMessage Call = QDBusMessage::createMethodCall(Service, Path, Interface, Method);
        Call << Namespace << Key;
        // Asked only where it runs: started for this, the portal would stay
        // behind in a session that has none (and mount its documents' folder).
        Call.setAutoStartService(false);
        const QDBusMessage Reply = Bus.call(Call, QDBus::Block, AnswerMs);
        if (Reply.type() == QDBusMessage::ReplyMessage && !Reply.arguments().isEmpty())
            return SchemeOf(Reply.arguments().constFirst());
        if (Reply.errorName() != QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"))
            break;
    }
    return TDesktopScheme::None;
}

void WatchPortalColourScheme(QObject* Owner, std::function<void(TDesktopScheme)> OnChange)
{
    if (QDBusConnection::sessionBus().isConnected())
        new TSchemeWatch(Owner, std::move(OnChange));
}

#include "ColourSchemePortalDBus.moc"
