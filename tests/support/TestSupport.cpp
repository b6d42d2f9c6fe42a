#include "TestSupport.h"

#include "FileProbes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <dirent.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <vector>

void WriteFile(const QString& Path, const QByteArray& Content)
{
    QFile File(Path);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) || File.write(Content) != Content.size())
        throw std::runtime_error("cannot write " + Path.toStdString());
}

namespace {

const EVP_MD* Ripemd160()
{
    // RIPEMD-160 sits in the legacy provider in some OpenSSL 3 builds.
    static const EVP_MD* Md = [] {
        EVP_MD* Found = EVP_MD_fetch(nullptr, "RIPEMD160", nullptr);
        if (!Found) {
            OSSL_PROVIDER_load(nullptr, "legacy");
            OSSL_PROVIDER_load(nullptr, "default");
            Found = EVP_MD_fetch(nullptr, "RIPEMD160", nullptr);
        }
        if (!Found)
            throw std::runtime_error("OpenSSL offers no RIPEMD160");
        return Found;
    }();
    return Md;
}

QString Hex(const unsigned char* Bytes, unsigned Length)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(Bytes), static_cast<qsizetype>(Length)).toHex().toUpper());
}

} // namespace

QString OpenSslDigestOfFile(const QString& Path)
{
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + Path.toStdString());
    EVP_MD_CTX* Context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(Context, Ripemd160(), nullptr);
    std::vector<char> Buffer(1 << 20);
    for (;;) {
        const qint64 N = File.read(Buffer.data(), static_cast<qint64>(Buffer.size()));
        if (N <= 0)
            break;
        EVP_DigestUpdate(Context, Buffer.data(), static_cast<std::size_t>(N));
    }
    unsigned char Digest[EVP_MAX_MD_SIZE];
    unsigned Length = 0;
    EVP_DigestFinal_ex(Context, Digest, &Length);
    EVP_MD_CTX_free(Context);
    return Hex(Digest, Length);
}

QString OpenSslDigest(const QByteArray& Data)
{
    unsigned char Digest[EVP_MAX_MD_SIZE];
    unsigned Length = 0;
    EVP_Digest(Data.constData(), static_cast<std::size_t>(Data.size()), Digest, &Length, Ripemd160(), nullptr);
    return Hex(Digest, Length);
}

int DescriptorOf(const QString& Path)
{
    const QString Wanted = QFileInfo(Path).absoluteFilePath();
    const QDir Fds(QStringLiteral("/proc/self/fd"));
    for (const QString& Name : Fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFile::symLinkTarget(Fds.filePath(Name)) == Wanted)
            return Name.toInt();
    }
    return -1;
}

QStringList OpenDescriptors()
{
    // Only files the tests hand to the program: Qt's own threads open and close
    // other descriptors (fonts, MIME data, event fds) at times of their choosing.
    static const QRegularExpression ProcessMemory(QStringLiteral("^/proc/[0-9]+/mem$"));
    QStringList Open;
    const QDir Fds(QStringLiteral("/proc/self/fd"));
    for (const QString& Name : Fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString Target = QFile::symLinkTarget(Fds.filePath(Name));
        if (Target.startsWith(QDir::tempPath() + QLatin1Char('/')) || ProcessMemory.match(Target).hasMatch())
            Open << Target;
    }
    Open.sort();
    return Open;
}

bool LockIsFree(const QString& Path)
{
    return LockIsFree(QFile::encodeName(Path).toStdString());
}

QString SystemText(int Error)
{
    QString Text = QString::fromLocal8Bit(std::strerror(Error));
    while (Text.endsWith(QLatin1Char('.')) || Text.endsWith(QLatin1Char('\n')))
        Text.chop(1);
    return Text;
}
