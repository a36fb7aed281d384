/*
 * Answers HTTP requests on a loopback port from the test's own event loop. start() takes a free
 * port and url() reads it back. Each connection gathers bytes until the blank line that ends the
 * headers; the request is then recorded and, unless silent is set, answered with the status and
 * body that hold at that moment, so a test sets them before its request arrives.
 */
#include "helper_localhttpserver.h"

#include <QHostAddress>
#include <QTcpSocket>

LocalHttpServer::LocalHttpServer(QObject* parent) : QTcpServer(parent)
{
    connect(this, &QTcpServer::newConnection, this, &LocalHttpServer::onNewConnection);
}

bool LocalHttpServer::start()
{
    return listen(QHostAddress::LocalHost, 0);
}

QUrl LocalHttpServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(serverPort()));
}

void LocalHttpServer::onNewConnection()
{
    while (QTcpSocket* socket = nextPendingConnection()) {
        // Each socket has its own buffer, freed on disconnect, so the read handler must not touch
        // it after disconnectFromHost().
        auto* buffer = new QByteArray;
        connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
            delete buffer;
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            requests.append(buffer->left(end));
            requestLines.append(QString::fromLatin1(buffer->left(buffer->indexOf("\r\n"))));
            buffer->clear();
            if (silent)
                return;
            QByteArray reply = "HTTP/1.0 " + QByteArray::number(status) + " X\r\n"
                               "Content-Type: text/html\r\n"
                               "Content-Length: " + QByteArray::number(body.size()) + "\r\n"
                               "Connection: close\r\n\r\n" + body;
            socket->write(reply);
            socket->disconnectFromHost();
        });
    }
}

QUrl unusedLocalUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Read before close(), as serverPort() gives 0 once the server no longer listens.
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}
