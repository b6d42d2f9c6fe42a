#include "OpenWith.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "AppShell.h"
#include "CommandLine.h"
#include "WertspiegelFrmMain.h"

namespace {

class TFileDrop : public QObject {
public:
    TFileDrop(QWidget* Window, std::function<void(const QString&)> Choose_)
        : QObject(Window), Choose(std::move(Choose_))
    {
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        const QEvent::Type Type = Event->type();
        if (Type != QEvent::DragEnter && Type != QEvent::DragMove && Type != QEvent::Drop)
            return false;
        auto* Drop = static_cast<QDropEvent*>(Event);
        // Text without addresses goes to an edit that takes it.
        if (Watched != parent() && !Drop->mimeData()->hasUrls())
            return false;
        const QString Path = DroppedFile(Drop->mimeData());
        if (Path.isEmpty() || !(Drop->possibleActions() & Qt::CopyAction)) {
            Drop->setDropAction(Qt::IgnoreAction);
            Drop->ignore();
            return true;
        }
        Drop->setDropAction(Qt::CopyAction);
        Drop->accept();
        if (Type == QEvent::Drop)
            RunHandler(static_cast<QWidget*>(parent()), [&] { Choose(Path); });
        return true;
    }

private:
    std::function<void(const QString&)> Choose;
};

} // namespace

QString DroppedFile(const QMimeData* Data)
{
    if (!Data || !Data->hasUrls())
        return {};
    const QList<QUrl> Urls = Data->urls();
    if (Urls.size() != 1 || !Urls.constFirst().isLocalFile())
        return {};
    const QFileInfo Info(Urls.constFirst().toLocalFile());
    if (!Info.isFile()) // also false for folders, devices, pipes and what does not exist
        return {};
    return Info.absoluteFilePath();
}

void AcceptFileDrops(QWidget* Window, std::function<void(const QString&)> Choose)
{
    auto* Filter = new TFileDrop(Window, std::move(Choose));
    Window->setAcceptDrops(true);
    Window->installEventFilter(Filter);
    // Drops go to the innermost widget that takes drops, such as the edits.
    for (QWidget* Child : Window->findChildren<QWidget*>())
        if (Child->acceptDrops())
            Child->installEventFilter(Filter);
}

void ApplyFileArgument(TFormMain* Form, const TFileArgument& Argument)
{
    if (!Argument.Path.isEmpty())
        Form->ChooseFile(Argument.Path);
    if (!Argument.Warning.isEmpty())
        QTimer::singleShot(0, Form, [Form, Warning = Argument.Warning] {
            ShowMessageBox(Form, TMessageKind::Warning, Warning);
        });
}
