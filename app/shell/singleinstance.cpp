#include "app/shell/singleinstance.h"

#include "app/shell/openrequest.h"

#include "platform/folders.h"
#include "platform/hostservices.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace {

constexpr QByteArrayView kAnswer = "OK\n";

// The longest path of a local socket the system takes, with room to spare.
constexpr qsizetype kLongestSocketPath = 100;

// Where the lock of a data folder lies that cannot be written into (the
// lock then cannot be there): the temporary folder, as the name of the data
// folder is in its name.
QString lockBesideTemporaryFiles()
{
    return QDir::tempPath() + u'/' + SingleInstance::serverName() + QStringLiteral(".lock");
}

} // namespace

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance()
{
    delete m_server;
}

QString SingleInstance::serverName()
{
    QByteArray user = qgetenv("USER");
    if (user.isEmpty())
        user = qgetenv("USERNAME");
    const QByteArray key = user + '\n' + platform::dataFolder().toUtf8();
    return QStringLiteral("rodo-") + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
}

QString SingleInstance::lockPath()
{
    return platform::dataFolder() + QStringLiteral("Rodo.lock");
}

QStringList SingleInstance::serverAddresses()
{
    // Neither depends on the temporary folder of the copy that asks: two
    // copies started with different ones still find each other. The data
    // folder's own comes first; the fixed one serves where that path is too
    // long for a socket or its file system takes none.
    QStringList addresses;
    const QString own = platform::dataFolder() + QStringLiteral("Rodo.socket");
    if (QFile::encodeName(own).size() < kLongestSocketPath)
        addresses << own;
    addresses << QStringLiteral("/tmp/") + serverName();
    return addresses;
}

bool SingleInstance::claim(const QStringList& files)
{
    // The lock lies in the data folder: every copy of the program that works
    // on it meets the same lock, whatever its temporary folder. A lock left
    // by a copy that ended without taking it away (it was killed) is
    // stale: its process is gone, and the lock is taken over.
    m_lock = std::make_unique<QLockFile>(lockPath());
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(100) && m_lock->error() != QLockFile::LockFailedError) {
        // The data folder takes no file (read-only): the lock goes where
        // the temporary files go.
        m_lock = std::make_unique<QLockFile>(lockBesideTemporaryFiles());
        m_lock->setStaleLockTime(0);
        m_lock->tryLock(100);
    }
    if (m_lock->error() == QLockFile::NoError)
        return listen();
    const bool held = m_lock->error() == QLockFile::LockFailedError;
    if (held && takeOverUnnamedLock())
        return listen();
    m_lock.reset();
    if (held && handOver(files))
        return false;
    // Without any lock the program runs alone all the same.
    if (!held)
        return listen();
    platform::showMessage(QStringLiteral("Rodo表已在运行，但没有回应，不能把文件交给它打开。"),
                          platform::MessageIcon::Warning);
    return false;
}

// A lock that still names no process after a copy taking it has had time to
// write its name was left by a copy killed in between: nobody will ever
// answer for it, so it is taken over (left alone, it would keep every later
// start out).
bool SingleInstance::takeOverUnnamedLock()
{
    qint64 pid = 0;
    QString hostName;
    QString application;
    for (int look = 0; look < 5; ++look) {
        if (m_lock->getLockInfo(&pid, &hostName, &application))
            return false;
        QThread::msleep(100);
    }
    return m_lock->removeStaleLockFile() && m_lock->tryLock(100);
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer;
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
    // A socket left by a copy that ended abnormally is ours to replace: the
    // lock says no other copy runs. Without a socket the program still runs
    // alone (the lock says so); only a later copy cannot hand its files
    // over.
    for (const QString& address : serverAddresses()) {
        QLocalServer::removeServer(address);
        if (m_server->listen(address))
            break;
    }
    return true;
}

bool SingleInstance::handOver(const QStringList& files)
{
    // The running copy may still be starting: try until it listens.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kConnectTimeoutMs) {
        for (const QString& address : serverAddresses()) {
            QLocalSocket socket;
            socket.connectToServer(address);
            if (!socket.waitForConnected(500))
                continue;
            socket.write(encodeOpenRequest(files));
            socket.flush();
            QByteArray answer;
            while (!answer.endsWith('\n') && socket.waitForReadyRead(kConnectTimeoutMs))
                answer += socket.readAll();
            return answer == kAnswer;
        }
        QThread::msleep(100);
    }
    return false;
}

void SingleInstance::onConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadable(socket); });
    }
}

void SingleInstance::onReadable(QLocalSocket* socket)
{
    QByteArray message = socket->property("request").toByteArray() + socket->readAll();
    if (message.size() > kMaxOpenRequest) {
        socket->abort();
        return;
    }
    if (!message.endsWith("\n\n")) {
        socket->setProperty("request", message);
        return;
    }
    const std::optional<QStringList> files = decodeOpenRequest(message);
    if (!files) {
        socket->abort();
        return;
    }
    socket->write(kAnswer.data(), kAnswer.size());
    socket->flush();
    Q_EMIT filesReceived(*files);
}
