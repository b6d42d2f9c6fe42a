#pragma once
// Files on disk and an independent digest for the app tests.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>

// Writes Content to Path (created or truncated).
void WriteFile(const QString& Path, const QByteArray& Content);

// RIPEMD-160 of a file by OpenSSL, as 40 upper-case hexadecimal digits.
QString OpenSslDigestOfFile(const QString& Path);
QString OpenSslDigest(const QByteArray& Data);

// The descriptor of this process that has Path open, or -1.
int DescriptorOf(const QString& Path);
// The files below the temporary folder (and any process memory file) that this process holds open.
QStringList OpenDescriptors();
// True when nobody else holds an flock on Path.
bool LockIsFree(const QString& Path);

// The system's text for Error, as the program shows it (no closing full stop).
QString SystemText(int Error);
