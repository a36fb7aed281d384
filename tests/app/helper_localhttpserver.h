#pragma once
// A minimal HTTP server on 127.0.0.1 for tests of the version check: answers
// every GET with a fixed status and body, or stays silent.

#include <QByteArray>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

class LocalHttpServer : public QTcpServer {
    Q_OBJECT
public:
    explicit LocalHttpServer(QObject* parent = nullptr);

    // Listens on 127.0.0.1 with a free port; false on failure.
    bool start();
    // http://127.0.0.1:<port>
    QUrl url() const;

    int status = 200;
    QByteArray body;
    bool silent = false;           // accept, read, never answer
    QStringList requestLines;      // "GET /path?query HTTP/1.1" of each request
    QList<QByteArray> requests;    // every request, headers included

private:
    void onNewConnection();
};

// A 127.0.0.1 address where nothing listens (a port that was just free).
QUrl unusedLocalUrl();
