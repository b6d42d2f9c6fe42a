#pragma once
// The open-file dialog's "Typ" column in German. Qt's dialog asks its icon
// provider for a file's type, which is the comment of its MIME type in the
// system's file-type list (shared-mime-info), in the program's language where
// the list has that text. Debian 13's list has no German for the types it gives
// Windows program files ("Windows or DOS program" for a .exe): for these the
// program names them itself, in the list's words; every other file keeps the
// list's text, German wherever the list has it. Icons stay Qt's.
#include <QFileIconProvider>
#include <QMimeType>
#include <QStringList>

class QFileDialog;

class TFileTypeNames : public QFileIconProvider {
public:
    QString type(const QFileInfo& Info) const override;

    // What the column says for a file of Type.
    static QString Name(const QMimeType& Type);
    // What it says for the program files the dialog is for, Windows and Linux,
    // on this system: for measuring the column.
    static QStringList ProgramTypes();
};

// Gives Dialog (Qt's widget dialog) the German type names, for as long as it lives.
void UseGermanFileTypes(QFileDialog* Dialog);
